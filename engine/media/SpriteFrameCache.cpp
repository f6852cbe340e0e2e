/*
 * Turns sprite sheets into frames that are looked up by name. The file overloads all go through
 * loadSheet, which reads and parses the sheet, settles on a texture, has addFrames store the
 * frames and last of all records the sheet as loaded. Sheet text from memory shares only the
 * parser and addFrames with that path. The state lives in one lazily made instance, and a frame
 * stored under a name already in use replaces the earlier one.
 */
#include "engine/media/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/media/PlistParser.h"
#include "engine/media/TextureCache.h"
#include "engine/system/FileUtils.h"

#include <memory>

namespace engine {

namespace {
std::unique_ptr<SpriteFrameCache>& instance() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

std::string directoryOf(const std::string& path) {
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and a bare "menu.plist" gives an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".png";
    }
    return path.substr(0, dot) + ".png";
}

// A frame must lie inside its texture, or drawing it would sample outside the image.
bool fitsTexture(const PlistFrame& frame, const Texture2D& texture) {
    // A rotated frame lies on its side in the texture, so its width and height trade places. A
    // 30x50 frame at x = 90 ends at 120 when upright and fits a 128 pixel wide texture; rotated it
    // ends at 140 and does not.
    float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    return frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 &&
           frame.rect.origin.x + w <= static_cast<float>(texture.getPixelsWide()) &&
           frame.rect.origin.y + h <= static_cast<float>(texture.getPixelsHigh());
}
} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<SpriteFrameCache>();
    }
    return instance().get();
}

// Pointers from getInstance dangle after this; the next getInstance starts an empty cache.
void SpriteFrameCache::destroyInstance() {
    instance().reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return loadSheet(plist, std::string(), nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return loadSheet(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    return loadSheet(plist, std::string(), texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return loadedFiles_.count(plist) != 0;
}

bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile,
                                 Texture2D* texture) {
    // The main menu loads every sheet each time it is built; the frames are already here.
    if (loadedFiles_.count(plist) != 0) {
        return true;
    }
    std::string xml = FileUtils::getInstance()->getStringFromFile(plist);
    if (xml.empty()) {
        log("sprite sheet %s: missing or empty", plist.c_str());
        return false;
    }
    PlistResult parsed = parsePlistSheet(xml);
    if (!parsed.ok) {
        log("sprite sheet %s: %s", plist.c_str(), parsed.error.c_str());
        return false;
    }
    if (!texture) {
        // A name given by the caller is used as it stands; only the name found inside the sheet is
        // taken relative to the sheet's folder.
        std::string name = textureFile;
        if (name.empty()) {
            name = parsed.sheet.textureFileName.empty()
                       ? withPngExtension(plist)
                       : directoryOf(plist) + parsed.sheet.textureFileName;
        }
        texture = TextureCache::getInstance()->addImage(name);
        if (!texture) {
            log("sprite sheet %s: texture %s cannot be loaded", plist.c_str(), name.c_str());
            return false;
        }
    }
    addFrames(parsed.sheet, *texture, plist);
    // Recorded only after every step that can fail, so a sheet that failed is tried again on the
    // next call. Frames skipped by addFrames do not count as a failure.
    loadedFiles_.insert(plist);
    return true;
}

// Leaves loadedFiles_ alone, so each call parses the text again and replaces frames of the same
// name.
bool SpriteFrameCache::addSpriteFramesWithString(const std::string& xml, Texture2D* texture,
                                                 const std::string& nameForLog) {
    PlistResult parsed = parsePlistSheet(xml);
    if (!parsed.ok) {
        log("sprite sheet %s: %s", nameForLog.c_str(), parsed.error.c_str());
        return false;
    }
    if (!texture) {
        log("sprite sheet %s: no texture", nameForLog.c_str());
        return false;
    }
    addFrames(parsed.sheet, *texture, nameForLog);
    return true;
}

void SpriteFrameCache::addFrames(const PlistSheet& sheet, Texture2D& texture,
                                 const std::string& nameForLog) {
    int outside = 0;
    for (const PlistFrame& frame : sheet.frames) {
        if (!fitsTexture(frame, texture)) {
            ++outside;
            continue;
        }
        frames_[frame.name] = SpriteFrame::createWithTexture(&texture, frame.rect, frame.rotated,
                                                             frame.offset, frame.originalSize);
    }
    if (outside > 0) {
        log("sprite sheet %s: %d frames lie outside the %dx%d texture and were skipped",
            nameForLog.c_str(), outside, texture.getPixelsWide(), texture.getPixelsHigh());
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        frames_[name] = frame;
    }
}

// The caller borrows the pointer from the map and must hold its own reference to keep the frame
// past a removal.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        log("sprite frame cache: no frame named '%s'", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both go together: with the file names left behind, loadSheet would report a sheet as loaded
    // while its frames were gone.
    frames_.clear();
    loadedFiles_.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

} // namespace engine
