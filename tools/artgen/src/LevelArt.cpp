// Platforms, hazards, conveyors and pits, and the level tile sets. Tiles are 160 x 160.
#include "Painters.h"

#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

// Side of one tile in px. The tile code derives cell corners from it, but many inner offsets (80
// for the middle, 32 px courses) are plain numbers that assume 160 and would have to change with
// it.
constexpr int kTile = 160;

// The lamp colour is the one thing that varies between the platform pictures, so they can replace
// each other without the outline moving. The middle lamp sits at x 47, the centre line.
void platform(Canvas& c, Rgb lamp) {
    // 94 x 58, centre (47, 29) where the ring's spoke is pinned; the box is 0.9w x 0.2h
    // centred, so the walkable top is 5.8 px above the centre: canvas y 23.
    c.roundRect(4, 23, 86, 20, 7);
    c.fillOutline(hex(0x8a93a3), 3.5);
    c.roundRect(4, 23, 86, 7, 4);
    c.fillOutline(hex(0xc4ccd8), 3);
    c.polygon({{30, 43}, {64, 43}, {54, 54}, {40, 54}});
    c.fillOutline(hex(0x6a7383), 3);
    for (int k = 0; k < 3; ++k) {
        c.circle(27 + k * 20, 36, 4.5);
        c.fillOutline(lamp, 2);
    }
}

// out is the fraction of full height. At 1 the tips reach y 6 (104 - 92 - 6). At 0.05 they stand
// at y 93.4, just below the base strip's top edge at 92, and the strip hides them.
void spikes(Canvas& c, double out) {
    // 160 x 104, box = the frame; the base sits on the ground at the bottom edge.
    double h = 92 * out;
    // The clip keeps outlines from spilling over the frame edge. cairo can only shrink a clip, so
    // the save and restore pair is what removes it again.
    c.save();
    c.roundRect(0, 0, 160, 104, 0);
    cairo_clip(c.cr());
    for (int k = 0; k < 5; ++k) {
        double x = 16 + k * 32;
        c.polygon({{x - 15, 104}, {x, 104 - h - 6}, {x + 15, 104}});
        c.fillOutline(hex(0xd8dde6), 3.5);
        c.polygon({{x - 4, 104 - h * 0.2}, {x, 104 - h - 2}, {x + 3, 104 - h * 0.2}});
        c.fill(hex(0xffffff), 0.7);
    }
    // Painted last so that it covers the feet of the spikes; they seem to rise out of it.
    c.roundRect(0, 92, 160, 12, 4);
    c.fillOutline(hex(0x5a5f6a), 3);
    c.restore();
}

// Draws one moment of a running belt; t is the part of the cycle already done and left flips the
// direction. The translation below stays in force after the return, so the canvas must arrive
// untransformed.
void belt(Canvas& c, double t, bool left) {
    // 160 x 160 centred on the cell's middle: the belt's top is 128 px up the cell, where the
    // conveyor body's top lies (0.8 of the tile), and the housing stands on the cell's bottom.
    c.translate(0, 32);
    c.roundRect(2, 2, 156, 34, 16);
    c.fillOutline(hex(0x3a3f4a), 4);
    // One cycle moves the stripes by 32 px, exactly their spacing, so t = 1 looks the same as t =
    // 0 and the loop has no jump. A different spacing needs the same number here.
    double shift = (left ? -t : t) * 32;
    c.save();
    c.roundRect(6, 5, 148, 8, 4);
    cairo_clip(c.cr());
    // The range runs past both ends so that no gap opens while the stripes move. Shifted fully
    // right, the first one starts at x -32; shifted fully left, the last starts at 192, beyond the
    // clip's 6 to 154.
    for (int k = -2; k < 8; ++k) {
        double x = k * 32 + shift;
        c.polygon({{x, 5}, {x + 14, 5}, {x + 20, 13}, {x + 6, 13}});
        c.fill(hex(0xffc21f));
    }
    c.restore();
    for (int k = 0; k < 5; ++k) {
        double x = 20 + k * 30;
        c.circle(x, 22, 9);
        c.fillOutline(hex(0x8a93a3), 3);
        c.save();
        c.translate(x, 22);
        // A positive angle turns clockwise because y points down, so the top of a roller moves the
        // same way as the stripes. A whole turn per cycle brings the spoke back to its start.
        c.rotate((left ? -t : t) * 2 * M_PI);
        c.line(-7, 0, 7, 0, hex(0x3a3f4a), 2.5);
        c.restore();
    }
    c.roundRect(14, 36, 132, 90, 6);
    c.fillOutline(hex(0x6a7383), 3.5);
    // The foot ends at 114 + 12 = 126, which the 32 px translation puts at canvas y 158, leaving
    // room for half the outline.
    c.roundRect(4, 114, 152, 12, 4);
    c.fillOutline(hex(0x4a4f5a), 3);
    // The arrow points along the travel: its tip is at x 60 for left and at 100 for right, with
    // the back edge on the other side.
    c.polygon({{left ? 60.0 : 100.0, 78}, {left ? 100.0 : 60.0, 64}, {left ? 100.0 : 60.0, 92}});
    c.fillOutline(hex(0xffc21f), 2.5);
}

} // namespace

void paintLevelFrames(Studio& s) {
    s.still("platform_on.png", 94, 58, TrimMode::Centred,
            [](Canvas& c) { platform(c, hex(0x4cff6a)); });
    s.still("platform_off.png", 94, 58, TrimMode::Centred,
            [](Canvas& c) { platform(c, hex(0x4a4f5a)); });
    s.still("platform_yellow.png", 94, 58, TrimMode::Centred,
            [](Canvas& c) { platform(c, hex(0xffd21f)); });
    s.still("platform_red.png", 94, 58, TrimMode::Centred,
            [](Canvas& c) { platform(c, hex(0xff3b30)); });
    // Fragile: box 0.7w x 0.1h at (-0.2w, -0.3h) in 120 x 100: the rock's top at canvas 75,
    // from x 0 to 84.
    s.anim(
        "fragile_die_%02d.png", 1, 30, 120, 100, TrimMode::Centred, TrimMode::Full,
        [](int i) { return oncePhase(i, 1, 30, 10); },
        [](Canvas& c, double t) {
            // Four pieces, 21 px wide and 20.5 px apart, overlap slightly and look like one slab
            // from x 1.5 to 84 at t = 0. Changing the width or the step opens cracks before the
            // break.
            for (int k = 0; k < 4; ++k) {
                double x = 2 + k * 20.5;
                // The square of t makes the pieces speed up as they drop. Odd ones fall 1.7 times
                // as far, 42.5 px against 25 at t = 1, so the slab breaks up unevenly.
                double fall = t * t * 25 * (1 + (k % 2) * 0.7);
                c.save();
                // Moving the origin to the piece's centre before rotating makes it tumble in
                // place; the rectangle is then drawn around (0, 0). With y 85 and half height 10
                // its top starts at 75.
                c.translate(x + 10, 85 + fall);
                c.rotate(t * (k % 2 ? 0.6 : -0.5));
                c.roundRect(-10.5, -10, 21, 20, 5);
                c.fillOutline(hex(0xc89560), 3);
                c.line(-5, -4, 3, 2, hex(0x8a5a2b), 2);
                c.restore();
            }
        });
    // Spikes: frames 1..10 come out, 11..36 stay out, 37..43 draw in.
    s.anim(
        "spikes_stand_%02d.png", 1, 43, 160, 104, TrimMode::Centred, TrimMode::Centred,
        [](int i) {
            // Frame 1 gives 0 and frame 10 gives 1. The floating divisor matters: with integers,
            // frames 2 to 9 would all give 0.
            if (i <= 10) {
                return (i - 1) / 9.0;
            }
            if (i <= 36) {
                return 1.0;
            }
            // Frame 37 is still fully out (1 - 0) and frame 43 is back at 0, the value of frame 1,
            // so the sequence can repeat without a jump.
            return 1 - (i - 37) / 6.0;
        },
        [](Canvas& c, double out) { spikes(c, 0.05 + 0.95 * out); });
    s.anim(
        "tapis_sx_%02d.png", 1, 10, 160, 160, TrimMode::Centred, TrimMode::Centred,
        [](int i) { return loopPhase(i, 1, 10, 10); },
        [](Canvas& c, double t) { belt(c, t, true); });
    s.anim(
        "tapis_dx_%02d.png", 1, 10, 160, 160, TrimMode::Centred, TrimMode::Centred,
        [](int i) { return loopPhase(i, 1, 10, 10); },
        [](Canvas& c, double t) { belt(c, t, false); });
    // The track pipe is 137 px long; it is scaled along its length.
    s.still("pipe.png", 137, 14, TrimMode::Centred, [](Canvas& c) {
        c.roundRect(1, 2, 135, 10, 5);
        c.fillOutline(hex(0x9aa3b3), 2.5);
        c.line(4, 5, 133, 5, hex(0xdfe5ee), 2);
    });
    // Spiked ball: box 0.6w x 0.6h centred.
    s.still("spiked_ball.png", 120, 120, TrimMode::Centred, [](Canvas& c) {
        for (int k = 0; k < 10; ++k) {
            // Ten spikes, 36 degrees apart. Each has its tip at radius 58, inside the 60 px half
            // frame, and its roots at radius 34, where the ball of radius 36 drawn afterwards
            // covers them.
            double a = k * M_PI / 5;
            c.polygon({{60 + std::cos(a - 0.25) * 34, 60 + std::sin(a - 0.25) * 34},
                       {60 + std::cos(a) * 58, 60 + std::sin(a) * 58},
                       {60 + std::cos(a + 0.25) * 34, 60 + std::sin(a + 0.25) * 34}});
            c.fillOutline(hex(0xe6e9ef), 3);
        }
        c.circle(60, 60, 36);
        c.fillOutline(hex(0x4a4f5a), 4);
        c.circle(50, 50, 10);
        c.fill(hex(0xffffff), 0.3);
    });
    // Falling block: box = frame; an angry stone.
    s.still("falling.png", 120, 110, TrimMode::Centred, [](Canvas& c) {
        c.roundRect(3, 3, 114, 104, 14);
        c.fillOutline(hex(0x8a93a3), 5);
        c.roundRect(12, 10, 96, 14, 6);
        c.fill(hex(0xb8c0cc));
        c.line(28, 44, 50, 52, kInk, 6);
        c.line(92, 44, 70, 52, kInk, 6);
        c.circle(42, 60, 7);
        c.fill(kInk);
        c.circle(78, 60, 7);
        c.fill(kInk);
        c.roundRect(38, 80, 44, 10, 4);
        c.fillOutline(hex(0xffffff), 3);
    });
    // Jumping hazard: box = frame; a lava blob.
    s.still("jumping.png", 80, 80, TrimMode::Centred, [](Canvas& c) {
        c.polygon({{40, 2}, {52, 20}, {66, 10}, {64, 30}, {40, 30}});
        c.fillOutline(hex(0xffb02e), 3);
        // Drawn over the flame, so the flame's lower edge disappears behind the body and its
        // points stand out above.
        c.circle(40, 46, 32);
        c.fillOutline(hex(0xff5a1f), 4);
        c.circle(40, 50, 20);
        c.fill(hex(0xffb02e));
        c.circle(31, 42, 5);
        c.fill(kInk);
        c.circle(49, 42, 5);
        c.fill(kInk);
    });
    // Bamboo wall: box = frame, standing on the ground (144 high).
    s.still("wall_bamboo.png", 60, 144, TrimMode::Centred, [](Canvas& c) {
        for (int k = 0; k < 3; ++k) {
            double x = 3 + k * 18;
            // The middle stalk starts 6 px lower and is 6 px shorter, so all three end at y 142
            // and stand level on the ground.
            c.roundRect(x, 2 + (k % 2) * 6, 18, 140 - (k % 2) * 6, 6);
            c.fillOutline(hex(0x7ccf4a), 3);
            for (int j = 1; j < 4; ++j) {
                c.line(x + 2, 2 + j * 35, x + 16, 2 + j * 35, hex(0x3e8a2a), 3);
            }
        }
    });
    // Pit: centred 47 px above the line's bottom: the hole reaches up to the floor surface.
    s.still("hole.png", 160, 94, TrimMode::Centred, [](Canvas& c) {
        c.roundRect(0, 8, 160, 86, 0);
        // The same grey fills the pit tile in tileSet; the two have to change together or the hole
        // and the fill below it will no longer match.
        c.fill(hex(0x49494d));
        // The jagged rim overlaps the top of the grey, down to y 18, and hides its straight edge
        // at y 8.
        c.polygon({{0, 0},
                   {22, 10},
                   {46, 4},
                   {80, 12},
                   {112, 4},
                   {140, 11},
                   {160, 2},
                   {160, 18},
                   {0, 18}});
        c.fill(hex(0x2e2e33));
    });
}

// ---- Tile sets -------------------------------------------------------------------------

namespace {

// Palette and file name of one tile set. writeTileSets fills it by position, so the order of the
// fields matters; bricks stays last because entries that leave it out rely on its default.
struct Theme {
    const char* file;
    Rgb top, topDark, earth, earthDark, stone, water, accent;
    bool bricks = false; // city ground: brick courses instead of pebbles
};

// Pebbles, or brick courses whose joints repeat every tile so that tiles join up.
void earthPattern(Canvas& c, const Theme& th, double x0, double y0, double from, double to) {
    if (!th.bricks) {
        for (int k = 0; k < 5; ++k) {
            // The modulo scatters the pebbles without random numbers, so every run gives the same
            // picture. The heights are 22, 75, 128, 61 and 114 below the tile's top.
            double px = x0 + 16 + k * 31, py = y0 + 22 + (k * 53) % 120;
            // A pebble too near a limit is left out whole instead of being cut. For the 40 px
            // underside only the one at 22 passes; under a floor surface at 88 px, those at 128
            // and 114 do.
            if (py > from + 10 && py < to - 8) {
                c.ellipse(px, py, 8, 5);
                c.fill(th.earthDark);
            }
        }
        return;
    }
    // Five courses of 32 px fill the 160 px tile. Bed lines run 2 px past both sides so that they
    // meet those of the next tile.
    for (int r = 0; r < 5; ++r) {
        double y = y0 + r * 32;
        if (y > from + 4 && y < to - 2) {
            c.line(x0 - 2, y, x0 + kTile + 2, y, th.earthDark, 3);
        }
        for (int k = 0; k < 2; ++k) {
            // Joints are 80 px apart and odd courses shift by 40. A joint on the tile's left edge
            // is half cut by the clip; the neighbour on the left has no joint there.
            double x = x0 + k * 80 + (r % 2) * 40;
            // Joints are shortened to the allowed band. With to at y0 + 40, the second course
            // keeps a stub from 32 to 38 and the third gets yb below ya, so nothing is drawn.
            double ya = std::fmax(y, from + 4), yb = std::fmin(y + 32, to - 2);
            if (yb > ya) {
                c.line(x, ya, x, yb, th.earthDark, 3);
            }
        }
    }
}

// surface is the floor's height above the tile's bottom, so 88 puts the top edge 72 px down and
// 128 puts it 32 px down. Earth is painted first, then the pattern, then the top strip over both.
void grassTile(Canvas& c, const Theme& th, int col, int row, double surface, int part) {
    // part: 0 left end, 1 middle, 2 right end, 3 single.
    double x0 = col * kTile, y0 = row * kTile;
    double top = y0 + kTile - surface;
    bool leftEnd = part == 0 || part == 3, rightEnd = part == 2 || part == 3;
    // A free end is pulled in 6 px so its outline shows. A joined side runs 4 px past the tile,
    // where the clip removes the outline and no seam appears between neighbours.
    double l = x0 + (leftEnd ? 6 : -4), r = x0 + kTile + (rightEnd ? -6 : 4);
    c.save();
    c.roundRect(x0, y0, kTile, kTile, 0);
    cairo_clip(c.cr());
    c.roundRect(l, top, r - l, y0 + kTile - top + 8, leftEnd || rightEnd ? 14 : 0);
    c.fillOutline(th.earth, 4);
    c.save();
    // This second clip lies 2 px inside the earth's sides, half the outline width, so the pattern
    // does not paint over the side outlines. It narrows the tile clip and is undone before the
    // strip is drawn.
    c.roundRect(l + 2, top, r - l - 4, y0 + kTile - top + 8, leftEnd || rightEnd ? 14 : 0);
    cairo_clip(c.cr());
    earthPattern(c, th, x0, y0, top + 18, y0 + kTile + 4);
    c.restore();
    c.roundRect(l, top - 2, r - l, 22, 10);
    c.fillOutline(th.top, 4);
    for (int k = 0; k < 8; ++k) {
        double bx = x0 + 10 + k * 20;
        // Blades too close to a free end are dropped: with l at x0 + 6 the one at x0 + 10 fails
        // the test. A middle tile gets eight, an end tile seven, a single tile six.
        if (bx > l + 4 && bx < r - 4) {
            if (th.bricks) { // a kerb with a painted edge
                c.line(bx - 5, top + 8, bx + 3, top + 8, th.accent, 4);
            } else {
                c.polygon({{bx - 5, top + 18}, {bx, top + 26}, {bx + 5, top + 18}});
                c.fill(th.topDark);
            }
        }
    }
    c.restore();
}

// Continues the earth below a grass tile, with the same insets so the sides line up. It starts 8
// px above the tile so that the upper outline is clipped away.
void groundTile(Canvas& c, const Theme& th, int col, int row, int part, bool underside) {
    double x0 = col * kTile, y0 = row * kTile;
    bool leftEnd = part == 0 || part == 3, rightEnd = part == 2 || part == 3;
    double l = x0 + (leftEnd ? 6 : -4), r = x0 + kTile + (rightEnd ? -6 : 4);
    c.save();
    c.roundRect(x0, y0, kTile, kTile, 0);
    cairo_clip(c.cr());
    // An underside stops 40 px down with its outline in view; otherwise the earth runs 8 px past
    // the bottom so that another tile can follow without a line.
    double bottom = underside ? y0 + 40 : y0 + kTile + 8;
    c.roundRect(l, y0 - 8, r - l, bottom - y0 + 8, underside ? 18 : 0);
    c.fillOutline(th.earth, 4);
    c.save();
    c.roundRect(l + 2, y0 - 8, r - l - 4, bottom - y0 + 6, underside ? 18 : 0);
    cairo_clip(c.cr());
    earthPattern(c, th, x0, y0, y0 - 4, bottom);
    c.restore();
    c.restore();
}

// ground is the floor's height above the cell's bottom, and base is the canvas y of that floor.
// Nothing clips here, so a picture must fit the space above base: 72 px for ground 88, of which
// the tallest, the sign, takes 64 plus its outline. An unknown kind draws nothing.
void decoration(Canvas& c, const Theme& theme, int col, int row, double ground, int kind) {
    // A copy, because the greens are replaced below and the caller's theme must keep its own
    // colours.
    Theme th = theme;
    if (th.bricks) { // city plants are green all the same
        th.top = hex(0x6fcf3a);
        th.topDark = hex(0x3e9a2e);
    }
    double x0 = col * kTile, base = row * kTile + kTile - ground;
    double cx = x0 + 80;
    switch (kind) {
    case 0: // bush
        for (int k = 0; k < 3; ++k) {
            c.circle(cx - 26 + k * 26, base - 24 - (k == 1) * 10, 24);
            c.fillOutline(th.topDark, 3.5);
        }
        break;
    case 1: // flowers
        for (int k = 0; k < 3; ++k) {
            double fx = cx - 30 + k * 30;
            c.line(fx, base, fx, base - 36 - k * 6, hex(0x3e8a2a), 3);
            c.circle(fx, base - 40 - k * 6, 8);
            c.fillOutline(k == 1 ? hex(0xffd21f) : th.accent, 2.5);
        }
        break;
    case 2: // rock
        c.ellipse(cx, base - 20, 36, 22);
        c.fillOutline(th.stone, 3.5);
        break;
    case 3: // mushroom
        c.roundRect(cx - 8, base - 36, 16, 36, 6);
        c.fillOutline(hex(0xfff4d6), 3);
        // Starting a new path keeps cairo from joining an old point to the arc. With y downwards,
        // pi to 2 pi is the upper half, and closing it gives the cap its flat underside.
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), cx, base - 34, 26, M_PI, 2 * M_PI);
        cairo_close_path(c.cr());
        c.fillOutline(hex(0xe8413c), 3);
        c.circle(cx - 10, base - 46, 4);
        c.fill(hex(0xffffff));
        break;
    case 4: // fence
        for (int k = 0; k < 4; ++k) {
            c.roundRect(x0 + 14 + k * 38, base - 60, 14, 60, 4);
            c.fillOutline(hex(0xc89560), 3);
        }
        c.roundRect(x0 + 4, base - 44, 152, 10, 3);
        c.fillOutline(hex(0xb07a3c), 3);
        break;
    case 5: // grass tuft
        for (int k = 0; k < 5; ++k) {
            double gx = cx - 24 + k * 12;
            c.polygon(
                {{gx - 5, base}, {gx + (k - 2) * 3, base - 24 - (k % 2) * 8}, {gx + 5, base}});
            c.fillOutline(th.top, 2);
        }
        break;
    case 6: // crate
        c.roundRect(cx - 32, base - 62, 64, 62, 4);
        c.fillOutline(hex(0xc89560), 3.5);
        c.line(cx - 28, base - 58, cx + 28, base - 4, hex(0x8a5a2b), 4);
        break;
    case 7: // arrow sign
        c.roundRect(cx - 5, base - 64, 10, 64, 3);
        c.fillOutline(hex(0xb07a3c), 3);
        c.polygon({{cx - 36, base - 64},
                   {cx + 26, base - 64},
                   {cx + 42, base - 52},
                   {cx + 26, base - 40},
                   {cx - 36, base - 40}});
        c.fillOutline(hex(0xe8c890), 3);
        break;
    default:
        break;
    }
}

// Paints a grid of 8 x 5 cells. Counted row by row from 0, grass is 0 to 7, earth 8 to 15,
// decorations 16 to 23, small decorations and tall objects 24 to 31, and walls, water, pit and
// cloud 32 to 39.
Image tileSet(const Theme& th) {
    Canvas c(8 * kTile, 5 * kTile);
    // p serves as both column and part, so each group of four runs left end, middle, right end,
    // single.
    for (int p = 0; p < 4; ++p) {
        grassTile(c, th, p, 0, 88, p);
        grassTile(c, th, 4 + p, 0, 128, p);
        groundTile(c, th, p, 1, p, false);
        groundTile(c, th, 4 + p, 1, p, true);
    }
    for (int k = 0; k < 8; ++k) {
        decoration(c, th, k, 2, 88, k);
    }
    // Kinds for decoration: tuft, flowers, rock and mushroom. At half size the tallest is about 30
    // px and fits the 32 px available; a taller kind might not.
    const int high[] = {5, 1, 2, 3};
    for (int k = 0; k < 4; ++k) { // small ones for high floors
        double x0 = k * kTile;
        Canvas small(kTile, kTile);
        decoration(small, th, 0, 0, 88, high[k]);
        Image img = small.take();
        // Shrink into the 32 px above a high floor's surface.
        cairo_surface_t* src =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.pixels.data()),
                                                CAIRO_FORMAT_ARGB32, kTile, kTile, kTile * 4);
        cairo_save(c.cr());
        // Read the transforms from the last to the first: the floor point (80, 72) of the small
        // picture moves to the origin, is halved there, then lands at the cell's middle, 32 px
        // down, where a 128 px floor has its surface.
        cairo_translate(c.cr(), x0 + 80, 3 * kTile + 32);
        cairo_scale(c.cr(), 0.5, 0.5);
        cairo_translate(c.cr(), -80, -72);
        cairo_set_source_surface(c.cr(), src, 0, 0);
        cairo_paint(c.cr());
        // Restoring also drops src as the context's source, before the surface is destroyed and
        // img goes out of scope.
        cairo_restore(c.cr());
        cairo_surface_destroy(src);
    }
    // Tall tree (28 trunk on the floor line, 29 crown on the line above) and lamp post.
    {
        double x = 4 * kTile + 80, base = 3 * kTile + kTile - 88;
        c.roundRect(x - 14, 3 * kTile, 28, base - 3 * kTile, 4);
        c.fillOutline(hex(0x8a5a2b), 3.5);
        double cx = 5 * kTile + 80;
        // This stub has the width and centre of the trunk in the cell before and runs to the
        // cell's bottom (100 + 60 = 160), so the two join when the crown is placed directly above.
        c.roundRect(cx - 14, 3 * kTile + 100, 28, 60, 4);
        c.fillOutline(hex(0x8a5a2b), 3.5);
        c.circle(cx, 3 * kTile + 70, 62);
        // The greens of decoration are repeated here because its override changed a local copy; th
        // still holds the brick theme's greys.
        c.fillOutline(th.bricks ? hex(0x3e9a2e) : th.topDark, 4);
        c.circle(cx - 20, 3 * kTile + 52, 22);
        c.fill(th.bricks ? hex(0x6fcf3a) : th.top);
    }
    {
        double x = 6 * kTile + 80, base = 3 * kTile + kTile - 88;
        c.roundRect(x - 6, 3 * kTile, 12, base - 3 * kTile, 3);
        c.fillOutline(hex(0x4a4f5a), 3);
        c.roundRect(x - 16, base - 12, 32, 12, 4);
        c.fillOutline(hex(0x4a4f5a), 3);
        double ux = 7 * kTile + 80;
        // Same width and centre as the lower post, and it reaches the cell's bottom so that the
        // halves meet. The lamp drawn next covers its upper end.
        c.roundRect(ux - 6, 3 * kTile + 60, 12, 100, 3);
        c.fillOutline(hex(0x4a4f5a), 3);
        c.circle(ux, 3 * kTile + 48, 20);
        c.fillOutline(hex(0xfff3a0), 3.5);
    }
    // Walls, water, pit fill, cloud.
    {
        double y0 = 4 * kTile;
        // x and w give the wall's left edge and width, so half and full walls share the code. Four
        // courses of 40 px fill the tile, with one joint each, at a quarter or half of w in turn;
        // for w 78 that is 19.5 or 39.
        auto bricks = [&](double x, double w) {
            c.roundRect(x, y0 - 2, w, kTile + 4, 0);
            c.fillOutline(th.stone, 4);
            for (int j = 0; j < 4; ++j) {
                c.line(x + 2, y0 + j * 40, x + w - 2, y0 + j * 40, shade(th.stone, 0.7), 3);
                double off = (j % 2) ? w / 2 : w / 4;
                c.line(x + off, y0 + j * 40, x + off, y0 + j * 40 + 40, shade(th.stone, 0.7), 3);
            }
        };
        bricks(0 * kTile + 2, 78);
        bricks(1 * kTile + 80, 78);
        bricks(2 * kTile + 2, kTile - 4);
        bricks(3 * kTile + 2, kTile - 4);
        // The lighter cap makes this the top piece of a wall; the tile before it is the same wall
        // without one.
        c.roundRect(3 * kTile, y0, kTile, 24, 6);
        c.fillOutline(shade(th.stone, 1.3), 4);
        // Water surface at 96 px.
        c.roundRect(4 * kTile, y0 + kTile - 96, kTile, 96, 0);
        c.fill(th.water);
        for (int k = 0; k < 4; ++k) {
            // The centres at 20, 60, 100 and 140 with a reach of 20 span the tile edge to edge, so
            // the ripples continue in the next water tile.
            c.ellipse(4 * kTile + 20 + k * 40, y0 + kTile - 96, 20, 6);
            c.fill(shade(th.water, 1.3));
        }
        c.roundRect(5 * kTile, y0, kTile, kTile, 0);
        c.fill(shade(th.water, 0.85));
        c.roundRect(6 * kTile, y0, kTile, kTile, 0);
        c.fill(hex(0x49494d));
        for (int k = 0; k < 3; ++k) {
            c.circle(7 * kTile + 45 + k * 35, y0 + 90 - (k == 1) * 18, 30);
            c.fill(hex(0xffffff), 0.9);
        }
    }
    return c.take();
}

} // namespace

bool writeTileSets(const std::string& dir) {
    const Theme themes[] = {
        {"tiles_forest.png", hex(0x6fcf3a), hex(0x3e9a2e), hex(0xb07a3c), hex(0x8a5a2b),
         hex(0xa8b0bd), hex(0x3aa8e8), hex(0xff7eb6)},
        {"tiles_cave.png", hex(0x8fb86a), hex(0x5a7a44), hex(0x7a6a5c), hex(0x5a4c40),
         hex(0x8a8f99), hex(0x3a7ac4), hex(0x9b6ad8)},
        {"tiles_city.png", hex(0x8a93a3), hex(0x5a6170), hex(0xc98a5a), hex(0xa06a44),
         hex(0xc4a08a), hex(0x2a8ac4), hex(0xffc21f), true},
    };
    bool ok = true;
    for (const Theme& th : themes) {
        // writePng comes before ok in the expression, so a failed file does not stop the later
        // ones from being written. The result is true only if all succeeded.
        ok = writePng(tileSet(th), dir + "/" + th.file) && ok;
    }
    return ok;
}

} // namespace artgen
