/*
 * Copies, converts, hashes and saves pictures held as premultiplied ARGB words. The webp path goes
 * through toStraightRgba() because the encoder is given straight RGBA bytes, while the png path
 * hands cairo the pixels in its own layout.
 */
#include "Image.h"

#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <webp/encode.h>

namespace artgen {

// Copies row by row with no bounds checks, so the rectangle must lie inside src.
Image crop(const Image& src, const PixelRect& r) {
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y) {
        std::memcpy(&out.at(0, y),
                    src.pixels.data() + size_t(r.y + y) * size_t(src.width) + size_t(r.x),
                    size_t(r.w) * 4);
    }
    return out;
}

// Nothing is clipped: src must fit into dst at (x, y), or the copy runs into other rows or past
// the buffer.
void blit(Image& dst, const Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        std::memcpy(&dst.at(x, y + row), src.pixels.data() + size_t(row) * size_t(src.width),
                    size_t(src.width) * 4);
    }
}

std::vector<uint8_t> toStraightRgba(const Image& img) {
    std::vector<uint8_t> out(img.pixels.size() * 4);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        uint32_t p = img.pixels[i];
        uint32_t a = p >> 24;
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a != 0 && a != 255) {
            // Divides the alpha back out, rounding to nearest by adding a / 2: alpha 128 and red
            // 64 give (16320 + 64) / 128 = 128.
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        if (a == 0) {
            r = g = b = 0;
        }
        out[i * 4 + 0] = uint8_t(r > 255 ? 255 : r);
        out[i * 4 + 1] = uint8_t(g > 255 ? 255 : g);
        out[i * 4 + 2] = uint8_t(b > 255 ? 255 : b);
        out[i * 4 + 3] = uint8_t(a);
    }
    return out;
}

bool writeWebp(const Image& img, const std::string& path) {
    std::vector<uint8_t> rgba = toStraightRgba(img);
    WebPConfig config;
    WebPPicture pic;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&pic)) {
        return false;
    }
    config.lossless = 1;
    config.quality = 60; // effort of the lossless coder: a fair size for the time
    config.method = 2;
    config.exact = 0;
    config.thread_level = 0;
    // Must be set before the import, so that the pixels are stored as ARGB, the form the lossless
    // coder works on.
    pic.use_argb = 1;
    pic.width = img.width;
    pic.height = img.height;
    if (!WebPPictureImportRGBA(&pic, rgba.data(), img.width * 4)) {
        WebPPictureFree(&pic);
        return false;
    }
    // Encodes into memory first, so a failed encode never creates or truncates the file.
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    bool ok = WebPEncode(&config, &pic) != 0;
    WebPPictureFree(&pic);
    if (ok) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ok = f && std::fwrite(writer.mem, 1, writer.size, f) == writer.size;
        if (f) {
            // fclose comes first so that it runs even after a short write, and its own failure
            // counts too, since buffered data may be written only then.
            ok = std::fclose(f) == 0 && ok;
        }
    }
    WebPMemoryWriterClear(&writer);
    if (!ok) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    }
    return ok;
}

bool writePng(const Image& img, const std::string& path) {
    // cairo wants a writable buffer and does not own it, so the copy has to outlive the surface.
    Image copy = img;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(copy.pixels.data()), CAIRO_FORMAT_ARGB32, copy.width,
        copy.height, copy.width * 4);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    }
    return ok;
}

uint64_t imageHash(const Image& img) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The size goes in first, so a 2 x 3 and a 3 x 2 picture with the same pixel sequence are told
    // apart.
    mix(uint64_t(img.width));
    mix(uint64_t(img.height));
    for (uint32_t p : img.pixels) {
        mix(p);
    }
    return h;
}

} // namespace artgen
