#pragma once

#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// Everything that decides how a text looks.
struct TextStyle {
    std::string fontFile;
    float fontSize = 12.0f;
    // The system-font path: a font that is not found falls back to one the desktop has.
    bool systemFont = false;
    Color4B textColor = Color4B(255, 255, 255, 255);
    Color4B outlineColor = Color4B(0, 0, 0, 255);
    int outlineSize = 0;
    // Zero width: no wrapping. Zero height: as tall as the text.
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    // Reduce the size until the wrapped text fits the box.
    bool shrinkToFit = false;
    // With shrinkToFit: the text counts as fitting while its last line starts inside the box
    // (its block overhangs the box's height by less than one line), as a box drawn for the
    // English text is used by that text.
    bool overhangLastLine = false;

    bool operator==(const TextStyle& o) const;
    bool operator!=(const TextStyle& o) const { return !(*this == o); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Lines and sizes of a text in a style, without any pixels.
struct TextLayout {
    bool ok = false; // false when the font cannot be opened
    std::vector<std::string> lines;
    int fontSize = 0; // the size used, after shrinking
    bool rightToLeft = false;
    std::string fontPath;
    int lineHeight = 0;
    std::vector<int> lineWidths;
    Size blockSize;   // all lines, outline included
    Size contentSize; // the box where given, else the block
};

// A piece of a line shaped in one direction.
struct TextRun {
    std::string text;
    bool rtl = false;
};

// Text through SDL_ttf: wrapping at spaces (and inside words too long for the box), alignment,
// outline, shrink-to-fit, and HarfBuzz shaping with the direction and script taken from the
// text, so that Arabic comes out joined and right to left.
class FontRenderer {
public:
    static TextLayout layout(const std::string& text, const TextStyle& style);
    // The picture of a layout: a surface covering the box and any text that overflows it,
    // and where it lies in the label's space (origin bottom-left, y up). Null surface for an
    // empty text.
    struct Picture {
        SurfacePtr surface;
        Rect rect;
    };
    static Picture render(const TextLayout& layout, const TextStyle& style);

    // True when the text holds letters of a right-to-left script.
    static bool isRightToLeft(const std::string& text);
    // A line's runs from left to right as drawn: one run for left-to-right text; numbers and
    // Latin words inside a right-to-left line keep their own order.
    static std::vector<TextRun> visualRuns(const std::string& line);
};

} // namespace engine
