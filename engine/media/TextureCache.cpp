/*
 * Hands out textures keyed by the name they were asked for, creating each from its file's first
 * bytes while the pixels stay in a PendingImage to be decoded later. A request goes through
 * addImage, which returns a cached entry or has addPending check the header and store a new one.
 * That pending image reaches the shared decode queue at once when decoding ahead is on, or when a
 * head start asks for it. The set of head starts runs alongside the map: it shields entries from
 * removeUnusedTextures until addImage is called for that name.
 */
#include "engine/media/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/media/DecodedImageCache.h"
#include "engine/media/ImageDecodeQueue.h"
#include "engine/media/ImageDecoder.h"
#include "engine/media/PendingImage.h"
#include "engine/system/FileUtils.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace engine {

namespace {
// Holds the one cache in a function-local static, built on first use. After destroyInstance the
// next getInstance makes a new, empty cache, so pointers to the old one must not be kept.
std::unique_ptr<TextureCache>& instance() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}
} // namespace

TextureCache* TextureCache::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<TextureCache>();
    }
    return instance().get();
}

void TextureCache::destroyInstance() {
    instance().reset();
}

namespace {

// Enough of a file for its picture header: the size of a PNG or any WebP is in its first
// 30 bytes.
constexpr size_t kHeaderBytes = 32;

std::vector<char> readHead(const std::string& fullPath) {
    std::vector<char> head(kHeaderBytes);
    std::ifstream in(fullPath, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // gcount is what was really read: a 10-byte file gives 10 chars, and a file that did not open
    // gives an empty vector, which addPending treats as missing.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

} // namespace

Texture2D* TextureCache::addPending(const std::string& path, const std::string& fullPath) {
    const std::vector<char> head = fullPath.empty() ? std::vector<char>() : readHead(fullPath);
    if (head.empty()) {
        log("texture: %s is missing or empty", path.c_str());
        return nullptr;
    }
    int width = 0;
    int height = 0;
    if (ImageDecoder::sniff(head.data(), head.size()) == ImageDecoder::Format::UNKNOWN) {
        log("texture: %s: neither a PNG nor a WebP picture", path.c_str());
        return nullptr;
    }
    if (!ImageDecoder::announcedSize(head.data(), head.size(), width, height) || width <= 0 ||
        height <= 0) {
        log("texture: %s: cannot decode: no readable picture header", path.c_str());
        return nullptr;
    }
    // The limit itself is allowed. The check uses the announced size, so an oversized picture is
    // refused before a pending image exists for it.
    if (width > ImageDecoder::kMaxSide || height > ImageDecoder::kMaxSide) {
        log("texture: %s: announces %d x %d pixels, more than %d a side", path.c_str(), width,
            height, ImageDecoder::kMaxSide);
        return nullptr;
    }
    auto image = std::make_shared<PendingImage>(fullPath, DecodedImageCache::folder());
    Texture2D* texture = Texture2D::createPending(width, height, image, path);
    // emplace would leave an existing entry in place, so addImage erases a failed one before
    // coming here.
    textures_.emplace(path, RefPtr<Texture2D>(texture));
    if (decodeAhead_) {
        ImageDecodeQueue::shared().push(image);
    }
    return texture;
}

void TextureCache::decodeInBackground(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path.empty() || textures_.count(path) != 0) {
            continue;
        }
        Texture2D* texture = addImage(path);
        if (!texture) {
            continue;
        }
        // Must follow addImage, which erases the name from this set.
        headStarts_.insert(path);
        // With decoding ahead on, addPending has already queued the image; pushing here as well
        // would queue it twice.
        if (auto image = texture->getPendingImage(); image && !decodeAhead_) {
            ImageDecodeQueue::shared().push(image);
        }
    }
}

bool TextureCache::isBackgroundDecodingDone() const {
    return std::all_of(headStarts_.begin(), headStarts_.end(), [this](const std::string& path) {
        const auto found = textures_.find(path);
        // A name with no texture, or a texture with no pending image, counts as done; with no head
        // starts the answer is true.
        const auto image = found == textures_.end() ? nullptr : found->second->getPendingImage();
        return !image || image->isDone();
    });
}

void TextureCache::setDecodeAhead(bool ahead) {
    if (ahead == decodeAhead_) {
        return;
    }
    decodeAhead_ = ahead;
    if (!ahead) {
        ImageDecodeQueue::shared().dropWaiting();
        return;
    }
    for (const auto& [path, texture] : textures_) {
        if (auto image = texture->getPendingImage()) {
            ImageDecodeQueue::shared().push(image);
        }
    }
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    headStarts_.erase(path);
    auto found = textures_.find(path);
    // A failed texture is not handed out again: its entry is dropped and the file is read afresh.
    if (found != textures_.end() && !found->second->hasFailed()) {
        return found->second.get();
    }
    if (found != textures_.end()) {
        textures_.erase(found);
    }
    FileUtils* files = FileUtils::getInstance();
    // Resolved here: the file lookup belongs to the main thread.
    return addPending(path,
                      FileUtils::isAbsolutePath(path) ? path : files->fullPathForFilename(path));
}

// A plain lookup: it loads nothing, leaves a head start untaken, and may return a texture whose
// decoding failed.
Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) {
            headStarts_.erase(it->first);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    headStarts_.erase(path);
    textures_.erase(path);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the map's own reference is the last one.
        if (it->second->getReferenceCount() == 1 && headStarts_.count(it->first) == 0) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    headStarts_.clear();
    textures_.clear();
}

} // namespace engine
