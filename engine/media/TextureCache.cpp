/*
 * Keeps one texture per image name and can decode images ahead of time on worker threads.
 * decodeInBackground resolves the names and starts one job each; addImage looks first among the
 * finished textures, then takes over a pending job through takeDecoded, and only then reads the
 * file itself. Workers produce nothing but a surface or an error text, and the texture object is
 * made by the thread that calls addImage. Both maps use the name exactly as the caller wrote it.
 */
#include "engine/media/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/media/ImageDecoder.h"
#include "engine/system/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {

namespace {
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

TextureCache::~TextureCache() {
    for (auto& [path, job] : decoding_) {
        if (job.valid()) {
            // Waits for a running job. A surface that was never turned into a texture has no other
            // owner, so it is freed here.
            Decoded decoded = job.get();
            if (decoded.surface) {
                SDL_FreeSurface(decoded.surface);
            }
        }
    }
}

// Runs on a worker thread, so it touches no member of the cache and returns its error as text
// instead of logging it. A file that cannot be opened yields no bytes and is reported like an
// empty one.
TextureCache::Decoded TextureCache::decodeFile(const std::string& fullPath) {
    Decoded out;
    std::ifstream in(fullPath, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) {
        out.error = "missing or empty";
        return out;
    }
    SDL_Surface* surface = ImageDecoder::decode(data.data(), data.size(), out.error);
    if (!surface) {
        return out;
    }
    // The conversion the texture would make is done here too, off the main thread.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            // The text is copied now because the main thread could not read this thread's SDL
            // error later.
            out.error = std::string("cannot convert: ") + SDL_GetError();
            return out;
        }
    }
    out.surface = surface;
    return out;
}

void TextureCache::decodeInBackground(const std::vector<std::string>& paths) {
    // The decoders' one-time set-up is not thread-safe; do it here, once.
    static const bool decodersReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP), true);
    (void)decodersReady;
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& path : paths) {
        // The check on decoding_ also catches a name listed twice in the same call, since the
        // first one has been added by then.
        if (path.empty() || textures_.count(path) != 0 || decoding_.count(path) != 0) {
            continue;
        }
        // Resolved here: the file lookup belongs to the main thread.
        std::string fullPath = path.front() == '/' ? path : files->fullPathForFilename(path);
        if (fullPath.empty()) {
            continue; // addImage reports it as usual
        }
        // The async policy matters: a deferred job would never be reported as ready by wait_for,
        // and isBackgroundDecodingDone would stay false.
        decoding_.emplace(path, std::async(std::launch::async, [fullPath = std::move(fullPath)] {
                              Decoded decoded = decodeFile(fullPath);
                              // SDL keeps its error text per thread; this thread is not SDL's.
                              SDL_TLSCleanup();
                              return decoded;
                          }));
    }
}

bool TextureCache::isBackgroundDecodingDone() const {
    for (const auto& [path, job] : decoding_) {
        // A wait of zero seconds only asks for the state and does not block. With no jobs at all
        // the answer is true.
        if (job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
    }
    return true;
}

// The name must be in decoding_; addImage checks that before calling.
Texture2D* TextureCache::takeDecoded(const std::string& path) {
    auto job = decoding_.find(path);
    Decoded decoded = job->second.get();
    // A future gives its result only once, so the entry goes whether decoding worked or not. After
    // a failure the next addImage of this name reads the file afresh.
    decoding_.erase(job);
    if (!decoded.surface) {
        log("texture: %s: %s", path.c_str(), decoded.error.c_str());
        return nullptr;
    }
    return Texture2D::createWithSurface(decoded.surface);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = textures_.find(path);
    if (found != textures_.end()) {
        return found->second.get();
    }
    if (decoding_.count(path) != 0) {
        Texture2D* texture = takeDecoded(path);
        if (texture) {
            // The map takes its own reference; the caller gets a borrowed pointer.
            textures_.emplace(path, RefPtr<Texture2D>(texture));
        }
        return texture;
    }
    FileUtils* files = FileUtils::getInstance();
    std::vector<uint8_t> data = files->getDataFromFile(path);
    Texture2D* texture = Texture2D::createWithImageData(data, path);
    if (!texture) {
        return nullptr;
    }
    textures_.emplace(path, RefPtr<Texture2D>(texture));
    return texture;
}

// Looks only at finished textures: it neither loads a file nor takes a background job.
Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The map is keyed by name, so finding a texture by its pointer means walking through the
    // entries.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(path);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference, so nobody else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Textures referenced elsewhere live on, and pending background jobs are untouched.
    textures_.clear();
}

} // namespace engine
