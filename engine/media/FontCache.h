#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open SDL_ttf fonts by file, size and outline width, shared by every label. Font files are
// found through FileUtils (asset fonts) or taken as absolute paths.
class FontCache {
public:
    // Sizes beyond these are a caller's mistake and would make huge glyph bitmaps.
    static constexpr int kMaxPointSize = 512; // points
    static constexpr int kMaxOutline = 64;    // pixels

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
    ~FontCache();

private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
    std::set<std::string> _reportedMissing; // files already logged as missing
};

} // namespace engine
