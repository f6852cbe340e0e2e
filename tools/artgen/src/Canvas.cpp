/*
 * Draws flat, outlined shapes with cairo into an off-screen picture. A shape call replaces the
 * current path and a painting call then uses it up, so each shape must be painted before the next
 * one is started. line and limb do both steps themselves. The finished pixels leave through take,
 * which copies them, so drawing may go on afterwards.
 */
#include "Canvas.h"

#include <cmath>
#include <cstring>

namespace artgen {

// Below 1 each channel is multiplied by f; above 1 it covers f - 1 of its distance to white, so
// 0.6 at f = 1.25 becomes 0.6 + 0.4 * 0.25 = 0.7.
Rgb shade(Rgb c, double f) {
    auto ch = [f](double v) {
        double r = f < 1 ? v * f : v + (1 - v) * (f - 1);
        return r < 0 ? 0 : (r > 1 ? 1 : r);
    };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::take() {
    // Cairo may still hold pending drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface_);
    Image img(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Row by row, since cairo's stride may be wider than width * 4.
        std::memcpy(&img.at(0, y), data + size_t(y) * size_t(stride), size_t(width_) * 4);
    }
    return img;
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // A zero scale would put the context into an error state and stop later drawing, hence the
    // floor.
    cairo_scale(cr_, rx > 0.01 ? rx : 0.01, ry > 0.01 ? ry : 0.01);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // Undoing the scale before painting keeps the outline evenly thick.
    cairo_restore(cr_);
    cairo_close_path(cr_);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    cairo_new_path(cr_);
    // Larger radii would make the corner arcs overlap.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::polygon(std::initializer_list<std::pair<double, double>> pts) {
    polygon(pts.begin(), int(pts.size()));
}

void Canvas::polygon(const std::pair<double, double>* pts, int n) {
    cairo_new_path(cr_);
    for (int i = 0; i < n; ++i) {
        cairo_line_to(cr_, pts[i].first, pts[i].second);
    }
    cairo_close_path(cr_);
}

void Canvas::fill(Rgb c, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill(cr_);
}

void Canvas::fillOutline(Rgb c, double outline, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgba(cr_, kInk.r, kInk.g, kInk.b, alpha);
    cairo_set_line_width(cr_, outline);
    cairo_stroke(cr_);
}

void Canvas::stroke(Rgb c, double width, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb c, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, width);
}

void Canvas::limb(double x0, double y0, double x1, double y1, Rgb c, double width) {
    line(x0, y0, x1, y1, kInk, width);
    // The core is 4 px narrower, which leaves 2 px of ink on either side.
    line(x0, y0, x1, y1, c, width - 4 > 1 ? width - 4 : 1);
}

void Canvas::star(double cx, double cy, double rOuter, double rInner, double turn) {
    std::pair<double, double> pts[10];
    for (int i = 0; i < 10; ++i) {
        double r = (i % 2 == 0) ? rOuter : rInner;
        // Starts at the top and steps 36 degrees, outer and inner points in turn.
        double a = -M_PI / 2 + turn + i * M_PI / 5;
        pts[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    polygon(pts, 10);
}

} // namespace artgen
