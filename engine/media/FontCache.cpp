/*
 * Keeps a small set of open SDL_ttf fonts, keyed by file name, size and outline. getFont answers
 * from the map when it can; otherwise it starts SDL_ttf if needed, resolves the path, opens the
 * font and, when the map is full, closes the one unused for longest. A running counter stamps each
 * request, which gives the order of use.
 */
#include "engine/media/FontCache.h"

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

#include <SDL_ttf.h>
#include <memory>
#include <unistd.h>

namespace engine {

namespace {
std::unique_ptr<FontCache>& instance() {
    static std::unique_ptr<FontCache> cache;
    return cache;
}

constexpr const char* kLatinFallbacks[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr const char* kArabicFallbacks[] = {
    "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
} // namespace

FontCache* FontCache::getInstance() {
    if (!instance()) {
        instance() = std::make_unique<FontCache>();
    }
    return instance().get();
}

void FontCache::destroyInstance() {
    instance().reset();
}

FontCache::~FontCache() {
    clear();
}

void FontCache::clear() {
    // Once SDL_ttf has shut down its fonts must not be closed any more, so the entries are then
    // just dropped.
    if (TTF_WasInit()) {
        for (auto& entry : _fonts) {
            TTF_CloseFont(entry.second.font);
        }
    }
    _fonts.clear();
    _reportedMissing.clear();
}

std::string FontCache::resolve(const std::string& file) {
    if (file.empty()) {
        return {};
    }
    if (FileUtils::isAbsolutePath(file)) {
        return access(file.c_str(), R_OK) == 0 ? file : std::string();
    }
    return FileUtils::getInstance()->fullPathForFilename(file);
}

std::string FontCache::systemFallback(bool arabic) {
    // If none of the Arabic fonts is readable, the Latin list is tried next.
    if (arabic) {
        for (const char* path : kArabicFallbacks) {
            if (access(path, R_OK) == 0) {
                return path;
            }
        }
    }
    for (const char* path : kLatinFallbacks) {
        if (access(path, R_OK) == 0) {
            return path;
        }
    }
    return {};
}

TTF_Font* FontCache::getFont(const std::string& file, int pointSize, int outline) {
    if (pointSize < 1 || pointSize > kMaxPointSize || outline < 0 || outline > kMaxOutline) {
        return nullptr;
    }
    auto key = std::make_tuple(file, pointSize, outline);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) {
        // A hit must renew the stamp, or a font in constant use would look old and be closed.
        found->second.lastUse = ++_uses;
        return found->second.font;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("fonts: SDL_ttf cannot start: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = resolve(file);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        // insert reports true just the first time, so a missing file is logged once whatever sizes
        // are asked for, until clear.
        if (_reportedMissing.insert(file).second) {
            log("fonts: cannot open %s: %s", file.c_str(),
                path.empty() ? "not found" : TTF_GetError());
        }
        return nullptr;
    }
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    // Room is made before the new font goes in, so it cannot be picked for closing itself.
    if (_fonts.size() >= kMaxOpenFonts) {
        closeLeastRecentlyUsed();
    }
    _fonts.emplace(key, OpenFont{font, ++_uses});
    return font;
}

void FontCache::closeLeastRecentlyUsed() {
    auto oldest = _fonts.begin();
    for (auto it = _fonts.begin(); it != _fonts.end(); ++it) {
        if (it->second.lastUse < oldest->second.lastUse) {
            oldest = it;
        }
    }
    if (oldest != _fonts.end()) {
        TTF_CloseFont(oldest->second.font);
        _fonts.erase(oldest);
    }
}

} // namespace engine
