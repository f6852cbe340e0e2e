#pragma once

#include "engine/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One frame of a sprite sheet as the sheet describes it, before any texture is attached.
struct PlistFrame {
    std::string name;
    // Where the trimmed image lies in the texture, in texels from the top-left corner. The size is
    // the unrotated one: a rotated frame covers rect.size.height x rect.size.width texels.
    Rect rect;
    bool rotated = false;
    // Centre of the trimmed image relative to the centre of the original frame, y upwards.
    Vec2 offset;
    // The untrimmed size of the original image.
    Size originalSize;
};

struct PlistSheet {
    int format = 0;
    std::string textureFileName;
    std::vector<PlistFrame> frames;
};

struct PlistResult {
    bool ok = false;
    std::string error;
    PlistSheet sheet;
};

// Reads an XML property-list sprite sheet (formats 0 to 3). Never throws; a malformed sheet
// gives ok = false and a reason in error.
PlistResult parsePlistSheet(std::string_view xml);

// "{{x,y},{w,h}}" and "{x,y}" as the sheets write them; false when the text is not of that shape.
bool parsePlistRect(std::string_view text, Rect& out);
bool parsePlistPoint(std::string_view text, Vec2& out);
bool parsePlistSize(std::string_view text, Size& out);

} // namespace engine
