/*
 * Turns styled text into a picture in two stages. layout finds a font file, wraps the text to the
 * box and, if asked, searches for a size that fits; render then draws those lines with the path
 * and size stored in the layout, so both stages need the same style. In a text containing Arabic
 * or Hebrew, each line is cut into runs of one direction, which are measured and drawn separately
 * and set side by side. Fonts belong to the shared FontCache, where later requests may close them,
 * so each stage fetches its own and keeps none.
 */
#include "engine/media/FontRenderer.h"

#include "engine/core/Log.h"
#include "engine/media/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// A text picture larger than this on either side is refused rather than allocated.
constexpr int kMaxPictureSide = 8192; // pixels

// Decodes one UTF-8 sequence at text[pos]; a malformed byte counts as one character.
uint32_t decodeUtf8(const std::string& text, size_t pos, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    // The high bits of the lead byte tell how many continuation bytes follow. -1 marks a byte that
    // cannot start a sequence, such as a stray continuation byte.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // A bad lead byte, or a sequence cut off by the end of the text, gives back the raw byte with
    // length 1. The length is thus at least 1 on each path, and loops that add it to their
    // position come to an end.
    if (extra < 0 || pos + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        length = 1;
        return c;
    }
    // The mask keeps the payload bits of the lead byte. For 0xD8 0xA7, extra is 1 and 0xD8 & 0x1F
    // is 0x18; the loop then makes (0x18 << 6) | 0x27 = 0x627, the Arabic letter alef.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = byte(pos + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return c;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

// Presentation forms are included beside the basic blocks, so letters stored already shaped are
// recognised too.
bool isArabic(uint32_t cp) {
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
           (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF);
}

bool isHebrew(uint32_t cp) {
    return cp >= 0x0590 && cp <= 0x05FF;
}

// The dominant right-to-left script of a text: "Arab", "Hebr" or null.
const char* rtlScript(const std::string& text) {
    // The first Arabic or Hebrew character found decides for the whole text, even if the other
    // script follows later.
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        uint32_t cp = decodeUtf8(text, pos, length);
        if (isArabic(cp)) {
            return "Arab";
        }
        if (isHebrew(cp)) {
            return "Hebr";
        }
        pos += length;
    }
    return nullptr;
}

// Fonts are shared between labels, so the shaping direction is set before every use.
void setDirection(TTF_Font* font, const char* script) {
    if (script) {
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, script);
    } else {
        // Both settings stay on the font, so this branch has to overwrite the script as well as
        // the direction.
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, "Zzzz"); // unknown: let the shaper decide
    }
}

// Neutral is just an intermediate state: computeRuns turns each neutral into Left or Right before
// it builds runs.
enum class Strength { Left, Right, Neutral };

bool isDigit(uint32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 0x0660 && cp <= 0x0669) ||
           (cp >= 0x06F0 && cp <= 0x06F9);
}

Strength strengthOf(uint32_t cp) {
    // Must come before the Arabic test: the digits U+0660 to U+0669 and U+06F0 to U+06F9 lie
    // inside the Arabic block and would otherwise come out as Right.
    if (isDigit(cp)) {
        return Strength::Left; // numbers read left to right in every script
    }
    if (isArabic(cp) || isHebrew(cp)) {
        return Strength::Right;
    }
    // The range from 0xC0 takes in accented Latin, Greek and Cyrillic letters. 0xD7 and 0xF7 are
    // the multiplication and division signs, which have no direction of their own.
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
        (cp >= 0xC0 && cp < 0x0590 && cp != 0xD7 && cp != 0xF7)) {
        return Strength::Left;
    }
    return Strength::Neutral;
}

// A small part of the bidirectional algorithm, enough for right-to-left texts with numbers
// and Latin words in them: strong runs keep their own direction, signs next to a digit go
// with the number, other neutrals take the direction of the text around them (or the
// paragraph's, right to left), and the runs are laid out from right to left. HarfBuzz alone
// would turn "12" into "21" inside an Arabic line.
std::vector<TextRun> computeRuns(const std::string& line) {
    // The byte position and length are kept beside the code point, so the runs can be cut from the
    // original bytes, malformed ones included.
    struct Char {
        size_t pos, length;
        uint32_t cp;
        Strength strength;
    };
    std::vector<Char> chars;
    for (size_t pos = 0; pos < line.size();) {
        size_t length = 1;
        uint32_t cp = decodeUtf8(line, pos, length);
        chars.push_back({pos, length, cp, strengthOf(cp)});
        pos += length;
    }
    const std::string numberSigns = "+-%.,:/#$";
    for (size_t i = 0; i < chars.size(); ++i) {
        // The limit of 0x80 guards the cast: U+012B cut down to a char would be 0x2B and pass for
        // a plus sign.
        bool sign = chars[i].cp < 0x80 &&
                    numberSigns.find(static_cast<char>(chars[i].cp)) != std::string::npos;
        // Looks at the neighbours' code points, not at their strengths, so a sign already joined
        // to a number does not pull in the next one: in "--5" just the second minus becomes Left.
        bool nextToDigit = (i > 0 && isDigit(chars[i - 1].cp)) ||
                           (i + 1 < chars.size() && isDigit(chars[i + 1].cp));
        if (sign && nextToDigit) {
            chars[i].strength = Strength::Left;
        }
    }
    for (size_t i = 0; i < chars.size();) {
        if (chars[i].strength != Strength::Neutral) {
            ++i;
            continue;
        }
        // A whole stretch of neutrals is resolved at once, so the characters on both sides already
        // have a direction; the ends of the line count as Right. A space between two Latin words
        // becomes Left, one between an Arabic word and "12" becomes Right.
        size_t end = i;
        while (end < chars.size() && chars[end].strength == Strength::Neutral) {
            ++end;
        }
        Strength before = i > 0 ? chars[i - 1].strength : Strength::Right;
        Strength after = end < chars.size() ? chars[end].strength : Strength::Right;
        Strength resolved = before == after ? before : Strength::Right;
        for (size_t k = i; k < end; ++k) {
            chars[k].strength = resolved;
        }
        i = end;
    }
    std::vector<TextRun> runs;
    for (const Char& c : chars) {
        bool rtl = c.strength == Strength::Right;
        if (runs.empty() || runs.back().rtl != rtl) {
            runs.push_back({std::string(), rtl});
        }
        runs.back().text.append(line, c.pos, c.length);
    }
    // Runs were gathered in reading order and are now put in screen order. An Arabic word, a space
    // and "12" give the word with its space as one run and "12" as the next; reversed, "12" stands
    // at the left. Inside a run the text keeps its reading order, as the shaper expects.
    std::reverse(runs.begin(), runs.end());
    return runs;
}

int measure(TTF_Font* font, const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    // A failed measurement counts as zero width, so wrapping carries on with the rest of the text.
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// The width of a line as drawn: in runs of each direction for a right-to-left script.
int measureLine(TTF_Font* font, const char* script, const std::string& text) {
    if (!script) {
        setDirection(font, nullptr);
        return measure(font, text);
    }
    int width = 0;
    // Adds up the same per-run widths that renderLine uses as advances, so a measured line agrees
    // with the placement of its parts.
    for (const TextRun& run : computeRuns(text)) {
        setDirection(font, run.rtl ? script : nullptr);
        width += measure(font, run.text);
    }
    return width;
}

// Yields one piece more than there are newlines: "a\n" gives "a" and an empty line, and an empty
// text gives one empty line. A carriage return at the end of a piece is removed.
std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(std::move(line));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

// Splits at spaces and drops empty pieces, so several spaces in a row shrink to one when wrap
// joins the words again. Tabs remain part of a word.
std::vector<std::string> splitWords(const std::string& paragraph) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) {
            end = paragraph.size();
        }
        if (end > start) {
            words.push_back(paragraph.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// Breaks a word that is wider than the box at character boundaries.
void breakWord(TTF_Font* font, const char* script, const std::string& word, int maxWidth,
               std::vector<std::string>& lines, std::string& rest) {
    std::string remaining = word;
    // Each round moves the longest fitting prefix into lines and takes at least one character off
    // the word, so the loop ends even in a box narrower than a glyph. The tail that fits goes back
    // through rest.
    while (measureLine(font, script, remaining) > maxWidth) {
        size_t cut = 0;
        size_t pos = 0;
        while (pos < remaining.size()) {
            size_t length = 1;
            decodeUtf8(remaining, pos, length);
            // The prefix is measured as a whole, not by adding up characters, because kerning and
            // joined letters change the width.
            if (measureLine(font, script, remaining.substr(0, pos + length)) > maxWidth) {
                break;
            }
            pos += length;
            cut = pos;
        }
        if (cut == 0) {
            // Not even one character fits: it gets a line of its own.
            decodeUtf8(remaining, 0, cut);
        }
        lines.push_back(remaining.substr(0, cut));
        remaining.erase(0, cut);
    }
    rest = remaining;
}

struct Wrapped {
    std::vector<std::string> lines;
    // Set when a word had to be split. layoutAt then reports the size as not fitting, so shrinking
    // prefers a size that keeps words whole.
    bool brokeWord = false;
};

// Fills lines greedily: a word joins the current line as long as the joined text stays within
// maxWidth. A maxWidth of zero or less turns wrapping off, and paragraphs then keep their spacing
// as written.
Wrapped wrap(TTF_Font* font, const char* script, const std::string& text, int maxWidth) {
    Wrapped out;
    for (const std::string& paragraph : splitParagraphs(text)) {
        if (maxWidth <= 0) {
            out.lines.push_back(paragraph);
            continue;
        }
        std::string current;
        for (const std::string& word : splitWords(paragraph)) {
            std::string candidate = current.empty() ? word : current + " " + word;
            if (measureLine(font, script, candidate) <= maxWidth) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty()) {
                out.lines.push_back(current);
            }
            current = word;
            if (measureLine(font, script, word) > maxWidth) {
                out.brokeWord = true;
                // The tail becomes the current line, so the words that follow can still join it.
                breakWord(font, script, word, maxWidth, out.lines, current);
            }
        }
        // Also reached by a paragraph without words, which is how blank lines survive wrapping.
        out.lines.push_back(current);
    }
    return out;
}

struct Attempt {
    TextLayout layout;
    bool fits = false;
};

// Lays the text out at one given size and tells whether it fits the box. ok is set once the font
// is open; without a font the layout stays at its defaults.
Attempt layoutAt(const std::string& text, const std::string& path, int size, const TextStyle& style,
                 const char* script) {
    Attempt attempt;
    TextLayout& out = attempt.layout;
    FontCache* fonts = FontCache::getInstance();
    // The pointer is used to the end of this function. Nothing called from here asks the cache for
    // another font, which could close this one; keep it that way.
    TTF_Font* font = fonts->getFont(path, size, 0);
    if (!font) {
        return attempt;
    }
    setDirection(font, script);
    out.ok = true;
    out.fontSize = size;
    out.fontPath = path;
    out.rightToLeft = script != nullptr;
    const int outline = std::max(0, style.outlineSize);
    // The outline takes room on both sides: a box 200 wide with an outline of 3 wraps at 194. The
    // result is held at 1 or more because wrap reads 0 as no wrapping.
    int wrapWidth = style.dimensions.width > 0
                        ? std::max(1, static_cast<int>(style.dimensions.width) - 2 * outline)
                        : 0;
    Wrapped wrapped;
    // Empty text gets no lines at all, where splitParagraphs would give one. Its block has zero
    // size, but line height and font size are still filled in.
    if (!text.empty()) {
        wrapped = wrap(font, script, text, wrapWidth);
    }
    out.lines = std::move(wrapped.lines);
    out.lineHeight = TTF_FontLineSkip(font);
    int widest = 0;
    for (const std::string& line : out.lines) {
        int w = measureLine(font, script, line) + (line.empty() ? 0 : 2 * outline);
        out.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    // The outline counts once above and once below the whole block, not per line: three lines of
    // 30 with an outline of 2 give 3 * 30 + 4 = 94.
    float blockHeight =
        out.lines.empty()
            ? 0.0f
            : static_cast<float>(out.lineHeight * static_cast<int>(out.lines.size()) + 2 * outline);
    out.blockSize = Size(static_cast<float>(widest), blockHeight);
    // A side of the box that is zero or less is open and takes the size of the text.
    out.contentSize =
        Size(style.dimensions.width > 0 ? style.dimensions.width : out.blockSize.width,
             style.dimensions.height > 0 ? style.dimensions.height : out.blockSize.height);
    const float overhang =
        style.overhangLastLine && !out.lines.empty() ? static_cast<float>(out.lineHeight) : 0.0f;
    // With overhangLastLine the last line may stick out below if it starts inside the box. Without
    // an outline, four lines of 30 in a box 100 high give 120 - 30 = 90, which fits; five give 150
    // - 30 = 120, which does not.
    attempt.fits =
        !wrapped.brokeWord &&
        (style.dimensions.width <= 0 || out.blockSize.width <= style.dimensions.width) &&
        (style.dimensions.height <= 0 || out.blockSize.height <= style.dimensions.height ||
         out.blockSize.height - overhang < style.dimensions.height);
    return attempt;
}

// "Over" for straight (non-premultiplied) ARGB pixels; SDL's blit gets partly transparent
// destinations wrong, which shows as dark fringes around outlined text.
void composeOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    // Both surfaces must be ARGB8888, since rows are read as 32-bit pixels. Pixels landing outside
    // dst are skipped, so a part may hang over the edge.
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) {
            continue;
        }
        // Rows are reached through the pitch, counted in bytes, because a row may be padded beyond
        // its visible pixels.
        const auto* srow = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        auto* drow =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) {
                continue;
            }
            uint32_t s = srow[x];
            uint32_t sa = s >> 24;
            // Skipping clear pixels also keeps outA, the divisor further down, above zero.
            if (sa == 0) {
                continue;
            }
            uint32_t d = drow[tx];
            uint32_t da = d >> 24;
            if (sa == 255 || da == 0) {
                drow[tx] = s;
                continue;
            }
            // All in 0..255 fixed point.
            uint32_t outA = sa + da * (255 - sa) / 255;
            auto channel = [&](int shift) {
                uint32_t sc = (s >> shift) & 0xFF;
                uint32_t dc = (d >> shift) & 0xFF;
                return (sc * sa + dc * da * (255 - sa) / 255) / outA;
            };
            drow[tx] = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

// Takes over the surface: it is either returned or freed after conversion, so callers must not use
// it again. Null passes through, so the result of a failed render call can be handed in directly.
SurfacePtr toArgb(SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return SurfacePtr(surface);
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return SurfacePtr(converted);
}

// A fully transparent ARGB picture; null when it cannot be made.
SurfacePtr blankCanvas(int width, int height) {
    SurfacePtr canvas(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (canvas) {
        SDL_memset(canvas->pixels, 0, static_cast<size_t>(canvas->pitch) * canvas->h);
    }
    return canvas;
}

SDL_Color sdlColor(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// One run in one direction: the fill over its outline.
SurfacePtr renderRun(TTF_Font* fill, TTF_Font* stroke, int outline, const char* script,
                     const std::string& text, const TextStyle& style) {
    setDirection(fill, script);
    SurfacePtr body = toArgb(TTF_RenderUTF8_Blended(fill, text.c_str(), sdlColor(style.textColor)));
    if (!body) {
        return nullptr;
    }
    // If the outline cannot be rendered, the fill alone is returned.
    if (stroke) {
        setDirection(stroke, script);
        SurfacePtr ring =
            toArgb(TTF_RenderUTF8_Blended(stroke, text.c_str(), sdlColor(style.outlineColor)));
        if (ring) {
            // An outlined surface has the outline's width added on each side, hence the offset.
            // The fill goes on top, so the outline shows just around the letters.
            composeOver(ring.get(), body.get(), outline, outline);
            body = std::move(ring);
        }
    }
    return body;
}

// A line; in a right-to-left script, its runs side by side in visual order.
SurfacePtr renderLine(TTF_Font* fill, TTF_Font* stroke, int outline, const char* script,
                      const std::string& line, const TextStyle& style) {
    // No picture for an empty line; render still leaves its line height free.
    if (line.empty()) {
        return nullptr;
    }
    std::vector<TextRun> runs = script ? computeRuns(line) : std::vector<TextRun>{{line, false}};
    // A single run holds the whole line, so it needs no canvas to join parts on.
    if (runs.size() == 1) {
        SurfacePtr single =
            renderRun(fill, stroke, outline, runs[0].rtl ? script : nullptr, line, style);
        if (!single) {
            log("label: cannot render text: %s", TTF_GetError());
        }
        return single;
    }
    std::vector<SurfacePtr> parts;
    std::vector<int> advances;
    // Room for the outline is added once, since neighbouring parts overlap by it. With an outline
    // of 2 and advances of 30 and 50 the canvas is 84 wide, and the parts start at 0 and 30.
    int width = 2 * outline;
    int height = 0;
    for (const TextRun& run : runs) {
        const char* runScript = run.rtl ? script : nullptr;
        // renderRun sets the direction too, but the measurement comes before it and needs it
        // already.
        setDirection(fill, runScript);
        int advance = measure(fill, run.text);
        SurfacePtr part = renderRun(fill, stroke, outline, runScript, run.text, style);
        if (part) {
            height = std::max(height, part->h);
        }
        width += advance;
        advances.push_back(advance);
        parts.push_back(std::move(part));
    }
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SurfacePtr canvas = blankCanvas(width, height);
    if (!canvas) {
        return nullptr;
    }
    int x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // A part that failed to render is left out, but its advance still counts, so the others
        // keep their places.
        if (parts[i]) {
            composeOver(canvas.get(), parts[i].get(), x, 0);
        }
        x += advances[i];
    }
    return canvas;
}

} // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

bool TextStyle::operator==(const TextStyle& o) const {
    // A field added to TextStyle has to be compared here as well, or styles differing in that
    // field alone would count as equal.
    return fontFile == o.fontFile && fontSize == o.fontSize && systemFont == o.systemFont &&
           textColor == o.textColor && outlineColor == o.outlineColor &&
           outlineSize == o.outlineSize && dimensions == o.dimensions && hAlign == o.hAlign &&
           vAlign == o.vAlign && shrinkToFit == o.shrinkToFit &&
           overhangLastLine == o.overhangLastLine;
}

bool FontRenderer::isRightToLeft(const std::string& text) {
    return rtlScript(text) != nullptr;
}

// Judges this line alone, whereas renderLine goes by the script of the whole text. "Hello." is one
// run here, but inside an Arabic text its full stop becomes a separate right-to-left run.
std::vector<TextRun> FontRenderer::visualRuns(const std::string& line) {
    if (!rtlScript(line)) {
        return {{line, false}};
    }
    return computeRuns(line);
}

TextLayout FontRenderer::layout(const std::string& text, const TextStyle& style) {
    const char* script = rtlScript(text);
    std::string path = FontCache::resolve(style.fontFile);
    if (path.empty() && style.systemFont) {
        path = FontCache::systemFallback(script != nullptr);
    }
    if (path.empty()) {
        // The cache logs the missing file once.
        FontCache::getInstance()->getFont(style.fontFile, 1, 0);
        return {};
    }
    // NaN and infinity become 1, as they cannot be rounded to a size. Otherwise 0.4 gives 1, 12.5
    // gives 13 and 900 gives 512.
    const float requested = std::isfinite(style.fontSize) ? style.fontSize : 1.0f;
    int size = static_cast<int>(
        std::lround(std::clamp(requested, 1.0f, static_cast<float>(FontCache::kMaxPointSize))));
    Attempt attempt = layoutAt(text, path, size, style, script);
    bool boxed = style.dimensions.width > 0 || style.dimensions.height > 0;
    // The first attempt stands if it fits, or if shrinking is off or has no box to aim for.
    if (!attempt.layout.ok || !style.shrinkToFit || !boxed || attempt.fits || text.empty()) {
        return attempt.layout;
    }
    // The largest size below the requested one at which the text fits; 1 if none does.
    int lo = 1;
    int hi = size - 1;
    std::optional<Attempt> best;
    // Binary search, which relies on smaller sizes fitting whenever a larger one does. From a
    // requested 40 it tries (1 + 39) / 2 = 20; if that fits, (21 + 39) / 2 = 30. Even from 512 it
    // takes at most nine attempts, each of which may open a font.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        Attempt a = layoutAt(text, path, mid, style, script);
        if (a.fits) {
            best = std::move(a);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best ? best->layout : layoutAt(text, path, 1, style, script).layout;
}

FontRenderer::Picture FontRenderer::render(const TextLayout& layout, const TextStyle& style) {
    Picture picture;
    if (!layout.ok || layout.lines.empty()) {
        return picture;
    }
    FontCache* fonts = FontCache::getInstance();
    const int outline = std::max(0, style.outlineSize);
    TTF_Font* fill = fonts->getFont(layout.fontPath, layout.fontSize, 0);
    // This second request may make the cache close a font, but not fill, which was used last.
    TTF_Font* stroke =
        outline > 0 ? fonts->getFont(layout.fontPath, layout.fontSize, outline) : nullptr;
    if (!fill || (outline > 0 && !stroke)) {
        return picture;
    }
    const char* script = layout.rightToLeft ? rtlScript(layout.lines.front()) : nullptr;
    // The first line with Arabic or Hebrew sets the script for all lines, matching the choice
    // layout made for the whole text.
    for (const std::string& line : layout.lines) {
        if (const char* s = rtlScript(line)) {
            script = s;
            break;
        }
    }
    std::vector<SurfacePtr> rendered;
    for (const std::string& line : layout.lines) {
        // Null entries are kept, so indexes still match the lines and their vertical positions.
        rendered.push_back(renderLine(fill, stroke, outline, script, line, style));
    }

    const float boxW = layout.contentSize.width;
    const float boxH = layout.contentSize.height;
    float blockTop = 0; // y down from the top of the box
    switch (style.vAlign) {
    case TextVAlignment::TOP:
        blockTop = 0;
        break;
    case TextVAlignment::CENTER:
        blockTop = std::floor((boxH - layout.blockSize.height) * 0.5f);
        break;
    case TextVAlignment::BOTTOM:
        blockTop = boxH - layout.blockSize.height;
        break;
    }
    std::vector<int> xs(rendered.size(), 0);
    float minX = 0;
    float maxX = boxW;
    for (size_t i = 0; i < rendered.size(); ++i) {
        float w = rendered[i] ? static_cast<float>(rendered[i]->w) : 0.0f;
        float x = 0;
        switch (style.hAlign) {
        case TextHAlignment::LEFT:
            x = 0;
            break;
        case TextHAlignment::CENTER:
            // Rounded down to whole pixels, also below zero: a line of 131 in a box of 100 starts
            // at floor(-15.5) = -16, and minX follows it.
            x = std::floor((boxW - w) * 0.5f);
            break;
        case TextHAlignment::RIGHT:
            x = boxW - w;
            break;
        }
        xs[i] = static_cast<int>(x);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + w);
    }
    float lastBottom = blockTop;
    for (size_t i = 0; i < rendered.size(); ++i) {
        float top = blockTop + static_cast<float>(i * static_cast<size_t>(layout.lineHeight));
        float h = rendered[i] ? static_cast<float>(rendered[i]->h) : 0.0f;
        // A surface may reach below the block computed from line heights, so real bottoms are
        // tracked to avoid cutting it off.
        lastBottom = std::max(lastBottom, top + h);
    }
    // The canvas covers the box and whatever sticks out of it. A block of 140 centred in a box of
    // 100 has blockTop -20, so minY is -20, maxY at least 120 and the height at least 140; the
    // first line then lands at row -20 - -20 = 0.
    float minY = std::min(0.0f, blockTop);
    float maxY = std::max({boxH, lastBottom, blockTop + layout.blockSize.height});
    int width = static_cast<int>(std::ceil(maxX - minX));
    int height = static_cast<int>(std::ceil(maxY - minY));
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return picture;
    }
    SurfacePtr canvas = blankCanvas(width, height);
    if (!canvas) {
        return picture;
    }
    for (size_t i = 0; i < rendered.size(); ++i) {
        if (!rendered[i]) {
            continue;
        }
        int top = static_cast<int>(blockTop - minY) + static_cast<int>(i) * layout.lineHeight;
        composeOver(canvas.get(), rendered[i].get(), xs[i] - static_cast<int>(minX), top);
    }
    picture.surface = std::move(canvas);
    // The rectangle is relative to the box with y pointing up, so the bottom edge is boxH - maxY:
    // with a box of 100 and maxY 120 it lies at -20.
    picture.rect = Rect(minX, boxH - maxY, static_cast<float>(width), static_cast<float>(height));
    return picture;
}

} // namespace engine
