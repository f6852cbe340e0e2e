/*
 * Builds a texture sheet's property list as text and saves it in one go. The constructor takes the
 * sheet's name and size, each addFrame appends a finished entry to the body, and write wraps that
 * body in the header and metadata. Frames therefore have to be added before write, and they appear
 * in the order they were added.
 */
#include "PlistWriter.h"

#include <cstdio>

namespace artgen {

namespace {

// %g prints whole numbers without a decimal point and keeps halves, as in 12 and -3.5. It has six
// significant digits, so a value from 1000000 up would turn into exponent form.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Dividing by 2.0 keeps half pixels. For a 100 x 80 source and a 40 x 30 trim at (10, 20), ox is
// 30 - 50 = -20 and oy is 40 - 35 = 5.
void trimOffset(const PixelRect& trim, int sourceW, int sourceH, double& ox, double& oy) {
    ox = (trim.x + trim.w / 2.0) - sourceW / 2.0;
    oy = sourceH / 2.0 - (trim.y + trim.h / 2.0);
}

PlistWriter::PlistWriter(std::string textureFile, int width, int height)
    : texture_(std::move(textureFile)), width_(width), height_(height) {}

// Names are not checked for duplicates; a repeated one yields a second entry with the same key.
void PlistWriter::addFrame(const std::string& name, const PixelRect& frame, const PixelRect& trim,
                           int sourceW, int sourceH) {
    double ox = 0, oy = 0;
    trimOffset(trim, sourceW, sourceH, ox, oy);
    body_ += "        <key>" + xmlEscape(name) + "</key>\n        <dict>\n";
    body_ += "            <key>frame</key>\n            <string>{{" + num(frame.x) + "," +
             num(frame.y) + "},{" + num(frame.w) + "," + num(frame.h) + "}}</string>\n";
    body_ += "            <key>offset</key>\n            <string>{" + num(ox) + "," + num(oy) +
             "}</string>\n";
    body_ += "            <key>rotated</key>\n            <false/>\n";
    body_ += "            <key>sourceColorRect</key>\n            <string>{{" + num(trim.x) + "," +
             num(trim.y) + "},{" + num(trim.w) + "," + num(trim.h) + "}}</string>\n";
    body_ += "            <key>sourceSize</key>\n            <string>{" + num(sourceW) + "," +
             num(sourceH) + "}</string>\n";
    body_ += "        </dict>\n";
}

bool PlistWriter::write(const std::string& path) const {
    std::string size = "{" + num(width_) + "," + num(height_) + "}";
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                      "    <dict>\n        <key>frames</key>\n        <dict>\n";
    doc += body_;
    doc += "        </dict>\n        <key>metadata</key>\n        <dict>\n"
           "            <key>format</key>\n            <integer>2</integer>\n"
           "            <key>realTextureFileName</key>\n            <string>" +
           texture_ + "</string>\n            <key>size</key>\n            <string>" + size +
           "</string>\n            <key>textureFileName</key>\n            <string>" + texture_ +
           "</string>\n        </dict>\n    </dict>\n</plist>\n";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(doc.data(), 1, doc.size(), f) == doc.size();
    // fclose runs first so the file is closed even after a short write. Its result counts because
    // buffered data may fail to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace artgen
