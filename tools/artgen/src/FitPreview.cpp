/*
 * Draws three check sheets from the finished frames: each listed frame with its collision outline
 * and ground line, a plain grid of named frames, and a mock-up of a level. Each function fetches
 * pictures by name from the FrameSet, wraps their pixels in a cairo surface, paints them on a
 * Canvas and returns the result of writePng. Positions are given y up, around a frame's centre or
 * from the bottom of the level, and are flipped when drawn. The sizes and offsets listed here
 * repeat those the painters work to, so the two have to be changed together.
 */
#include "FitPreview.h"

#include "Canvas.h"
#include "PlistWriter.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

enum class Shape { Box, Hero, Circle };

// A positive absW switches to the four pixel values as a set; the fractions and the trim offset
// are then ignored.
struct Subject {
    const char* frame;
    Shape shape;
    double bw, bh, bx, by; // box size and centre as fractions of the frame (circle: bw)
    double ground;         // y of the ground below the node, y up; NAN when none
    double absX = 0, absY = 0, absW = 0, absH = 0; // boxes given in pixels instead
};

// NaN compares unequal even to itself, so the test for it must be std::isnan and not ==.
const double kNone = NAN;

std::vector<Subject> subjects() {
    // Distances from a node to the surface it stands on, the same as in writeLevelMock: the
    // surface is at 248 and the line's edge at 320, so an item placed on the edge is 72 above it,
    // an enemy 40 lower is 32 above, a low item 52 and the flag 92.
    const double enemy = -32, item = -72, low = -52, flag = -92;
    return {
        {"tolvane_stand_01.png", Shape::Hero, 0, 0, 0, 0, -32},
        {"tolvane_viking_walk_01.png", Shape::Hero, 0, 0, 0, 0, -32},
        {"tolvane_trendy_jump_09.png", Shape::Hero, 0, 0, 0, 0, -32},
        {"frog_walk_01.png", Shape::Box, 1, .6, -.3, -.1, enemy},
        {"goose_walk_01.png", Shape::Box, 1, .6, 0, -.1, enemy},
        {"pomfo_shoot_01.png", Shape::Box, 1, 1, 0, 0, enemy},
        {"tuffle_walk_01.png", Shape::Box, 1, .6, 0, -.1, enemy},
        {"harrek_stand_01.png", Shape::Box, .4, .8, -.3, -.1, enemy},
        {"policeman_walk_01.png", Shape::Box, .4, .8, -.3, -.1, enemy},
        {"wyssa_walk_01.png", Shape::Box, .6, 1, -.2, 0, enemy},
        {"balance_walk_sx_01.png", Shape::Box, .4, .8, -.3, -.1, enemy},
        {"mebbin_stand_01.png", Shape::Box, .6, .6, -.3, -.1, enemy},
        {"korrel_walk_01.png", Shape::Box, .6, 1, -.2, 0, enemy},
        {"dulvo_walk_01.png", Shape::Box, .4, .8, -.3, -.1, enemy},
        {"plinna_walk_01.png", Shape::Box, .6, .8, -.2, -.1, enemy},
        {"brakk_stand_01.png", Shape::Box, .4, .8, -.3, -.1, enemy},
        {"chest_stand_01.png", Shape::Box, .9, .6, 0, -.2, item},
        {"bag_stand_01.png", Shape::Box, 1, 1, 0, 0, item},
        {"coin_stand_01.png", Shape::Box, 1, 1, 0, 0, item},
        {"burger_stand_01.png", Shape::Box, .9, .8, 0, 0, item},
        {"star_stand_01.png", Shape::Box, .4, .4, -.35, -.3, item},
        {"viking_stand_01.png", Shape::Box, .45, .4, -.3, -.35, item},
        {"sport_stand_01.png", Shape::Box, .45, .4, -.3, -.35, item},
        {"trendy_stand_01.png", Shape::Box, .45, .4, -.3, -.35, item},
        {"superjump_stand_01.png", Shape::Box, .8, .6, -.1, -.1, low},
        {"fries_stand_01.png", Shape::Box, .6, .6, -.25, -.1, item},
        {"flag_stand_01.png", Shape::Box, 1, 1, 0, 0, flag},
        {"spikes_stand_10.png", Shape::Box, 1, 1, 0, 0, low},
        {"wall_bamboo.png", Shape::Box, 1, 1, 0, 0, item},
        {"platform_on.png", Shape::Box, .9, .2, 0, 0, kNone},
        {"fragile_die_01.png", Shape::Box, .7, .1, -.2, -.3, kNone},
        {"spiked_ball.png", Shape::Box, .6, .6, 0, 0, kNone},
        {"falling.png", Shape::Box, 1, 1, 0, 0, kNone},
        {"jumping.png", Shape::Box, 1, 1, 0, 0, kNone},
        {"tapis_dx_01.png", Shape::Box, 0, 0, 0, 0, kNone, 0, 32, 160, 32},
        {"hole.png", Shape::Box, 0, 0, 0, 0, kNone, 0, -31, 160, 32},
        {"pomfo_shot_01.png", Shape::Circle, .5, 0, 0, 0, kNone},
        {"balance_ball_01.png", Shape::Circle, 1, 0, 0, 0, kNone},
        {"korrel_shot_01.png", Shape::Circle, .6, 0, 0, 0, kNone},
        {"dulvo_smoke_04.png", Shape::Circle, .8, 0, 0, 0, kNone},
        {"harrek_cookie_01.png", Shape::Circle, 1, 0, 0, 0, kNone},
        {"brakk_warning_15.png", Shape::Circle, .5, 0, 0, 0, kNone},
    };
}

} // namespace

bool writeFitPreview(const FrameSet& frames, const std::string& path) {
    const int cols = 8, cellW = 250, cellH = 420;
    std::vector<Subject> list = subjects();
    // Rounds up so that a partly filled row still gets its space: 42 subjects give 49 / 8 = 6
    // rows.
    int rows = int(list.size() + cols - 1) / cols;
    Canvas c(cols * cellW, rows * cellH);
    c.roundRect(0, 0, c.width(), c.height(), 0);
    c.fill(hex(0xf4f4f8));
    for (size_t i = 0; i < list.size(); ++i) {
        const Subject& s = list[i];
        // The cairo surface made below uses these pixels in place and does not copy them, so img
        // has to stay alive until the painting is done.
        Image img = frames.source(s.frame);
        double ox = 0, oy = 0;
        auto it = frames.entries().find(s.frame);
        // A frame with no entry keeps a zero offset, and its body is drawn as if nothing had been
        // trimmed.
        if (it != frames.entries().end()) {
            trimOffset(it->second.trim, it->second.sourceW, it->second.sourceH, ox, oy);
        }
        double w = img.width, h = img.height;
        // Shrinks to fit but does not enlarge. A 240 x 400 frame gets min(230 / 240, 360 / 400) =
        // 0.9. The 60 px kept free in height leaves space for the caption.
        double scale = std::fmin(1.0, std::fmin((cellW - 20) / w, (cellH - 60) / h));
        double cx = (double(i % cols) + 0.5) * cellW, cy = (double(i / cols) + 0.5) * cellH;
        c.save();
        // From here to the restore the origin is the frame's centre and the unit is one frame
        // pixel, so body, ground and node need no scaling of their own.
        c.translate(cx, cy);
        c.scale(scale, scale);
        c.roundRect(-w / 2, -h / 2, w, h, 0);
        c.stroke(hex(0x9aa0ab), 1);
        cairo_surface_t* surf = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(img.pixels.data()), CAIRO_FORMAT_ARGB32, img.width,
            img.height, img.width * 4);
        cairo_set_source_surface(c.cr(), surf, -w / 2, -h / 2);
        cairo_paint(c.cr());
        cairo_surface_destroy(surf);
        // Body, y up around the node at the frame's centre.
        switch (s.shape) {
        case Shape::Box: {
            double bw = s.absW > 0 ? s.absW : s.bw * w, bh = s.absW > 0 ? s.absH : s.bh * h;
            double bx = s.absW > 0 ? s.absX : s.bx * w + ox;
            double by = s.absW > 0 ? s.absY : s.by * h + oy;
            // The rectangle starts at its top edge, which is by + bh / 2 with the sign turned. For
            // the frog with no trim offset, by is -8 and bh 48, so it spans -16 to 32 on the
            // canvas and its bottom meets the ground line.
            c.roundRect(bx - bw / 2, -(by + bh / 2), bw, bh, 0);
            break;
        }
        case Shape::Hero: {
            const double v[6][2] = {{0.15, 0.05},  {0.225, 0.3},  {0.125, 0.75},
                                    {-0.05, 0.75}, {-0.125, 0.3}, {-0.025, 0.05}};
            std::pair<double, double> pts[6];
            for (int k = 0; k < 6; ++k) {
                // The corners are fractions of the frame, moved by -0.35 w and -0.25 h to be
                // relative to its centre. The lowest ones, at 0.05, come out 0.2 h below the
                // centre, which is 32 px in a frame 160 px high.
                double x = v[k][0] * w + ox - 0.35 * w, y = v[k][1] * h - 0.25 * h - oy;
                pts[k] = {x, -y};
            }
            c.polygon(pts, 6);
            break;
        }
        case Shape::Circle:
            // bw is a diameter: 0.5 of the 48 px pomfo shot gives radius 12.
            c.circle(0, 0, s.bw * w * 0.5);
            break;
        }
        // Each case above only lays down a path; this one stroke draws it, so a new shape must
        // also leave its path open for it.
        c.stroke(hex(0xff2020), 2);
        if (!std::isnan(s.ground)) {
            c.line(-w / 2 - 6, -s.ground, w / 2 + 6, -s.ground, hex(0x20b020), 3);
        }
        c.circle(0, 0, 3);
        c.fill(hex(0x2020ff));
        // Back to sheet coordinates before the caption, or the text would be scaled and placed
        // with the frame.
        c.restore();
        cairo_select_font_face(c.cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(c.cr(), 13);
        cairo_set_source_rgb(c.cr(), 0.1, 0.1, 0.1);
        cairo_move_to(c.cr(), cx - cellW / 2 + 8, cy + cellH / 2 - 10);
        cairo_show_text(c.cr(), s.frame);
    }
    return writePng(c.take(), path);
}

} // namespace artgen

namespace artgen {

// The cells take the size of the largest known source frame plus 8 px, which gives a 4 px margin
// on each side. Names without an entry do not count towards the size but are still drawn. cols
// must be above zero, as the row count is divided by it.
bool writeMontage(const FrameSet& frames, const std::vector<std::string>& names, int cols,
                  const std::string& path) {
    int cellW = 1, cellH = 1;
    for (const std::string& n : names) {
        auto it = frames.entries().find(n);
        if (it != frames.entries().end()) {
            cellW = std::max(cellW, it->second.sourceW + 8);
            cellH = std::max(cellH, it->second.sourceH + 8);
        }
    }
    int rows = (int(names.size()) + cols - 1) / cols;
    Canvas c(cols * cellW, rows * cellH);
    c.roundRect(0, 0, c.width(), c.height(), 0);
    c.fill(hex(0xc5f9f5));
    for (size_t i = 0; i < names.size(); ++i) {
        Image img = frames.source(names[i]);
        cairo_surface_t* surf = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(img.pixels.data()), CAIRO_FORMAT_ARGB32, img.width,
            img.height, img.width * 4);
        double x = double(i % size_t(cols)) * cellW + 4, y = double(i / size_t(cols)) * cellH + 4;
        cairo_set_source_surface(c.cr(), surf, x, y);
        cairo_paint(c.cr());
        cairo_surface_destroy(surf);
    }
    return writePng(c.take(), path);
}

} // namespace artgen

namespace artgen {

namespace {

constexpr int kMockTile = 160;

// x and y give the frame's centre in level pixels, counted up from the bottom of the map.
// Mirroring comes after the translate, so the picture flips about its own centre and stays in
// place.
void drawFrameAt(Canvas& c, const FrameSet& frames, const std::string& name, double x, double y,
                 double mapH, bool mirror = false) {
    Image img = frames.source(name);
    cairo_surface_t* surf = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(img.pixels.data()), CAIRO_FORMAT_ARGB32, img.width,
        img.height, img.width * 4);
    c.save();
    c.translate(x, mapH - y);
    if (mirror) {
        c.scale(-1, 1);
    }
    cairo_set_source_surface(c.cr(), surf, -img.width / 2.0, -img.height / 2.0);
    cairo_paint(c.cr());
    c.restore();
    cairo_surface_destroy(surf);
}

} // namespace

bool writeLevelMock(const FrameSet& frames, const std::string& tilesPng, const std::string& path) {
    // Four lines of 18 columns; the floor is line 2 from the top (row 1 from the bottom), so
    // its surface is at 160 + 88 = 248 and the records on line 1 have row 2.
    const int cols = 18, rows = 4;
    const double T = kMockTile, mapH = rows * T;
    Canvas c(cols * kMockTile, rows * kMockTile);
    c.roundRect(0, 0, c.width(), c.height(), 0);
    c.fill(Rgb{197 / 255.0, 249 / 255.0, 245 / 255.0});
    cairo_surface_t* tiles = cairo_image_surface_create_from_png(tilesPng.c_str());
    auto tile = [&](int id, int col, int rowFromBottom) {
        // The tile set is 8 tiles wide: id 28 is column 4, row 3, at (640, 480). The whole picture
        // is shifted so that this tile falls on the target cell, and the clip hides the rest.
        int tx = (id % 8) * kMockTile, ty = (id / 8) * kMockTile;
        double dx = col * T, dy = mapH - (rowFromBottom + 1) * T;
        c.save();
        cairo_rectangle(c.cr(), dx, dy, T, T);
        // A clip can only shrink the one before it, so without the save and restore the second
        // tile would already have nothing left to draw on.
        cairo_clip(c.cr());
        cairo_set_source_surface(c.cr(), tiles, dx - tx, dy - ty);
        cairo_paint(c.cr());
        c.restore();
    };
    const int pitFrom = 8, pitTo = 9, beltFrom = 12, beltTo = 13, highFrom = 16;
    for (int col = 0; col < cols; ++col) {
        bool pit = col >= pitFrom && col <= pitTo;
        bool belt = col >= beltFrom && col <= beltTo;
        bool high = col >= highFrom;
        if (pit) {
            continue;
        }
        tile(9, col, 0);
        if (belt) {
            continue;
        }
        // Picks the tile by its place in a stretch of floor: 0 left end, 1 middle, 2 right end, 3
        // both ends at once. Column 10 follows the pit and gets 0, column 11 precedes the belt and
        // gets 2. High floors use the same order starting at 4.
        int part = 1;
        if (col == 0 || col == pitTo + 1 || col == beltTo + 1 || col == highFrom) {
            part = 0;
        }
        if (col == pitFrom - 1 || col == beltFrom - 1 || col == highFrom - 1 || col == cols - 1) {
            part = part == 0 ? 3 : 2;
        }
        tile((high ? 4 : 0) + part, col, 1);
    }
    tile(16, 1, 1);
    tile(28, 3, 1);
    tile(29, 3, 2);
    cairo_surface_destroy(tiles);

    auto cellX = [T](int col) { return T * col + T / 2; };
    const double line1 = 2 * T; // bottom edge of the line above the floor
    // Pit: hole pictures 47 px up, the dark filling below.
    c.roundRect(pitFrom * T, mapH - T, (pitTo - pitFrom + 1) * T, 400, 0);
    c.fill(hex(0x49494d));
    for (int col = pitFrom; col <= pitTo; ++col) {
        drawFrameAt(c, frames, "hole.png", cellX(col), std::floor(T + 47), mapH);
    }
    for (int col = beltFrom; col <= beltTo; ++col) {
        drawFrameAt(c, frames, "tapis_dx_01.png", cellX(col), T + T / 2, mapH);
    }
    // The hero at rest: his body's bottom (0.2h below his centre) on the surface.
    drawFrameAt(c, frames, "tolvane_stand_01.png", cellX(0), 248 + 0.2 * 160, mapH);
    // 320 - 40 = 280, and the feet 32 px lower are on the surface at 248.
    drawFrameAt(c, frames, "frog_walk_01.png", cellX(1), line1 - 40, mapH);
    drawFrameAt(c, frames, "policeman_walk_01.png", cellX(2), line1 - 40, mapH);
    drawFrameAt(c, frames, "coin_stand_01.png", cellX(4), line1, mapH);
    drawFrameAt(c, frames, "chest_stand_01.png", cellX(5), line1, mapH);
    drawFrameAt(c, frames, "superjump_stand_01.png", cellX(6), line1 - 20, mapH);
    drawFrameAt(c, frames, "spikes_stand_10.png", cellX(7), line1 - 20, mapH);
    drawFrameAt(c, frames, "platform_on.png", cellX(9), 3 * T, mapH);
    // Stands on the platform: 5.8 px above its centre for the top, plus the 32 px from the hero's
    // feet to his centre.
    drawFrameAt(c, frames, "tolvane_sport_stand_01.png", cellX(9) + 10, 3 * T + 5.8 + 32, mapH);
    drawFrameAt(c, frames, "fries_stand_01.png", cellX(10), line1, mapH);
    drawFrameAt(c, frames, "korrel_walk_01.png", cellX(11), line1 - 40, mapH);
    // On the belt: its centre is at 240 and its box is centred 32 px higher with a height of 32,
    // so the top is at 240 + 32 + 16 = 288.
    drawFrameAt(c, frames, "tolvane_viking_stand_01.png", cellX(12), 288 + 32, mapH);
    drawFrameAt(c, frames, "harrek_stand_01.png", cellX(14), line1 - 40, mapH);
    drawFrameAt(c, frames, "flag_stand_01.png", cellX(15), line1 + 20, mapH);
    // Column 17 is high floor with its surface at 288, so the item's 72 px put it at 360, which is
    // line1 + 40.
    drawFrameAt(c, frames, "burger_stand_01.png", cellX(17), line1 + 40, mapH);
    // High floors are 40 px higher than low ones, so an enemy there stands on 288: the
    // tile set's high grass is for the hero and items, enemies keep to low floors.
    return writePng(c.take(), path);
}

} // namespace artgen
