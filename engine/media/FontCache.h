#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open SDL_ttf fonts by file, size and outline width, shared by every label. Font files are
// found through FileUtils (asset fonts) or taken as absolute paths. Each open font holds a face
// and its glyphs (a few hundred KB), and shrink-to-fit tries many sizes, so only the most
// recently asked-for fonts stay open; a font is good until the next getFont call but one.
class FontCache {
public:
    // Sizes beyond these are a caller's mistake and would make huge glyph bitmaps.
    static constexpr int kMaxPointSize = 512; // points
    static constexpr int kMaxOutline = 64;    // pixels
    // More than any one screen's labels use at once (fill and outline of a few sizes).
    static constexpr size_t kMaxOpenFonts = 16;

    static FontCache* getInstance();
    static void destroyInstance();

    // Null, with one log line per file, when the font cannot be opened.
    TTF_Font* getFont(const std::string& file, int pointSize, int outline);
    // The full path a font name resolves to; empty when there is none.
    static std::string resolve(const std::string& file);
    // A font that is always there on the desktop, for the system-font path: DejaVu Sans, or
    // Amiri for Arabic text.
    static std::string systemFallback(bool arabic);

    void clear();
    size_t getOpenFontCount() const { return _fonts.size(); }
    ~FontCache();

private:
    struct OpenFont {
        TTF_Font* font;
        uint64_t lastUse;
    };
    void closeLeastRecentlyUsed();

    std::map<std::tuple<std::string, int, int>, OpenFont> _fonts;
    uint64_t _uses = 0;
    std::set<std::string> _reportedMissing; // files already logged as missing
};

} // namespace engine
