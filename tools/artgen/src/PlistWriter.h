#pragma once

#include "Image.h"

#include <string>

namespace artgen {

// Writes one sheet's XML property list (format 2): every frame's place in the texture, its
// trim offset and original size, and the texture's name and size.
class PlistWriter {
public:
    PlistWriter(std::string textureFile, int width, int height);

    // frame: where the trimmed picture lies in the texture; trim: where it lay in its
    // original frame of sourceW x sourceH.
    void addFrame(const std::string& name, const PixelRect& frame, const PixelRect& trim,
                  int sourceW, int sourceH);
    bool write(const std::string& path) const;
    const std::string& text() const { return body_; }

private:
    std::string texture_;
    int width_;
    int height_;
    std::string body_;
};

// The centre of the trimmed rectangle minus the centre of the source, y upwards.
void trimOffset(const PixelRect& trim, int sourceW, int sourceH, double& ox, double& oy);

} // namespace artgen
