#pragma once

#include "Image.h"

#include <cairo.h>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t v) {
    return {double((v >> 16) & 0xff) / 255.0, double((v >> 8) & 0xff) / 255.0,
            double(v & 0xff) / 255.0};
}
Rgb shade(Rgb c, double f); // f < 1 darker, f > 1 lighter
Rgb mix(Rgb a, Rgb b, double t);

// The one outline colour of the whole pack, so that every sheet looks the same.
constexpr Rgb kInk = hex(0x2a2233);

// A transparent picture to draw on with cairo, in pixels, y down. Helpers fill a path with a
// flat colour and outline it with the ink colour.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Image take();

    // Paths (they replace the current path).
    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    void roundRect(double x, double y, double w, double h, double r);
    void polygon(std::initializer_list<std::pair<double, double>> pts);
    void polygon(const std::pair<double, double>* pts, int n);

    // Painting the current path.
    void fill(Rgb c, double alpha = 1.0);
    void fillOutline(Rgb c, double outline, double alpha = 1.0);
    void stroke(Rgb c, double width, double alpha = 1.0);

    // A line segment with round caps.
    void line(double x0, double y0, double x1, double y1, Rgb c, double width);
    // A limb: a thick ink line with a coloured core.
    void limb(double x0, double y0, double x1, double y1, Rgb c, double width);
    // A five-pointed star.
    void star(double cx, double cy, double rOuter, double rInner, double turn);

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double radians) { cairo_rotate(cr_, radians); }
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace artgen
