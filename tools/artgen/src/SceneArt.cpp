// Menu backdrops, logos, the big hero of the menus and results, help pictures, and the
// repeating background strips.
#include "CritterArt.h"
#include "HeroArt.h"
#include "Painters.h"

#include <cmath>

namespace artgen {

// Declared at artgen scope, ahead of the unnamed namespace. Inside that namespace the same line
// would declare a different function, local to this source, and the calls from the help pages
// would not link. The parameter lists have to stay in step with the definitions.
void drawCoin(Canvas& c, double x, double y, double r, double turn);
void drawPowerUp(Canvas& c, int kind, double x, double y, double w, double h);

namespace {

// Fills the whole canvas with a vertical gradient, so it has to be the first thing painted in a
// backdrop.
void sky(Canvas& c, Rgb topC, Rgb bottomC) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height());
    cairo_pattern_add_color_stop_rgb(g, 0, topC.r, topC.g, topC.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottomC.r, bottomC.g, bottomC.b);
    cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
    cairo_set_source(c.cr(), g);
    cairo_fill(c.cr());
    // cairo_set_source took its own reference to the pattern, so this call only gives up ours and
    // the gradient is not leaked.
    cairo_pattern_destroy(g);
}

// A row of shapes that repeats every `period` pixels: each is drawn at x and x +- period.
template <typename F> void repeating(double period, int count, F&& shape) {
    // The index k is the same for all three copies, so anything the shape derives from it (size,
    // colour, hash) matches on both sides of the seam. The stacking order matches too. With period
    // 1024 and 16 shapes, number 15 is drawn at -64, 960 and 1984; the copy at -64 supplies
    // whatever part of it sticks out past the right edge.
    for (int k = 0; k < count; ++k) {
        double x = period * k / count;
        for (double off : {-period, 0.0, period}) {
            shape(k, x + off);
        }
    }
}

// Repeatable scatter in 0..0.999 from an integer, with no random state, so each run paints the
// same picture. Unsigned arithmetic lets the multiplication wrap without undefined behaviour.
// hash01(0) is 0, so item 0 gets the minimum of its range; callers add offsets such as k + 7 to
// get a second, unrelated value for the same item.
double hash01(int k) {
    unsigned v = unsigned(k) * 2654435761u;
    v ^= v >> 13;
    return double(v % 1000) / 1000.0;
}

// Height of the ridge at x, with y growing downwards. Two sine waves are taken off the base, the
// second with twice the bumps and half the height, each scaled to 0 or more. The result therefore
// lies between base - 1.5 * height and base: base 560 with height 60 gives 470..560. Both waves
// complete whole cycles over the period when bumps is an integer.
double hillY(double x, double base, double height, double period, int bumps) {
    double y = base;
    for (int b = 1; b <= 2; ++b) {
        y -= height / b * (0.5 + 0.5 * std::sin(2 * M_PI * x * bumps * b / period + b));
    }
    return y;
}

// Traces from the bottom left corner along hillY to the bottom right, so everything under the
// ridge is filled and covers what was painted before. Paint far hills before near ones. The step
// of 4 lands exactly on the right edge for the widths used here, 1136 and 1600.
void hills(Canvas& c, double base, double height, double period, int bumps, Rgb colour) {
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 0, c.height());
    for (int x = 0; x <= c.width(); x += 4) {
        cairo_line_to(c.cr(), x, hillY(x, base, height, period, bumps));
    }
    cairo_line_to(c.cr(), c.width(), c.height());
    cairo_close_path(c.cr());
    c.fillOutline(colour, 4);
}

// All parts scale with h and stand on base. The crown spans 0.35 h to 0.95 h above it while the
// trunk reaches 0.45 h, so the crown, painted second, hides the top of the trunk.
void tree(Canvas& c, double x, double base, double h, Rgb leaf) {
    c.roundRect(x - h * 0.06, base - h * 0.45, h * 0.12, h * 0.45, 3);
    c.fillOutline(hex(0x8a5a2b), 3);
    c.circle(x, base - h * 0.65, h * 0.3);
    c.fillOutline(leaf, 3.5);
    c.circle(x - h * 0.1, base - h * 0.75, h * 0.1);
    c.fill(shade(leaf, 1.25));
}

// The wall's top left is (x, base - h). The roof adds 0.45 w on top of h and overhangs 8 px on
// each side, which callers must allow for when spacing houses.
void house(Canvas& c, double x, double base, double w, double h, Rgb wall, Rgb roof) {
    c.roundRect(x, base - h, w, h, 3);
    c.fillOutline(wall, 3.5);
    c.polygon({{x - 8, base - h}, {x + w / 2, base - h - w * 0.45}, {x + w + 8, base - h}});
    c.fillOutline(roof, 3.5);
    // One row of windows per full 50 px of wall. With h = 120 there are two rows, 14 and 64 px
    // below the top of the wall, and the lower ends at 90. In general the last row ends at least
    // 10 px above the base.
    for (int r = 0; r < int(h / 50); ++r) {
        for (int k = 0; k < 2; ++k) {
            c.roundRect(x + w * (0.2 + 0.38 * k), base - h + 14 + r * 50, w * 0.22, 26, 3);
            c.fillOutline(hex(0xfff3a0), 2.5);
        }
    }
}

// Here x is the centre of the lettering and y is its baseline, not its top.
void text(Canvas& c, const char* s, double x, double y, double size, Rgb fillC, double outline) {
    cairo_select_font_face(c.cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(c.cr(), size);
    cairo_text_extents_t e;
    cairo_text_extents(c.cr(), s, &e);
    cairo_new_path(c.cr());
    // Centres the inked shape rather than the pen advance: x_bearing is the gap between the pen
    // position and the first ink, so it is subtracted along with half the width.
    cairo_move_to(c.cr(), x - e.width / 2 - e.x_bearing, y);
    cairo_text_path(c.cr(), s);
    c.save();
    cairo_set_source_rgb(c.cr(), kInk.r, kInk.g, kInk.b);
    cairo_set_line_width(c.cr(), outline);
    // The stroke is centred on the glyph edge and the fill then covers its inner half, so about
    // half of `outline` stays visible. Stroking after the fill would eat into the letters. The
    // preserve variant keeps the path for that fill.
    cairo_stroke_preserve(c.cr());
    cairo_set_source_rgb(c.cr(), fillC.r, fillC.g, fillC.b);
    cairo_fill(c.cr());
    c.restore();
}

// Sixteen wedges start every pi/8 and are pi/16 wide, so rays and gaps are equally broad. The
// radius is the full canvas width, which on the square 512 px pictures reaches well past the
// corners, about 362 px from the centre.
void sunburst(Canvas& c, Rgb a, Rgb b) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width();
    c.roundRect(0, 0, c.width(), c.height(), 0);
    c.fill(a);
    for (int k = 0; k < 16; ++k) {
        double a0 = k * M_PI / 8, a1 = a0 + M_PI / 16;
        c.polygon({{cx, cy},
                   {cx + std::cos(a0) * r, cy + std::sin(a0) * r},
                   {cx + std::cos(a1) * r, cy + std::sin(a1) * r}});
        c.fill(b);
    }
}

void frogAt(Canvas& c, double x0, double top, double x1, double feet, double walk) {
    CritterLook L;
    L.skin = hex(0x57c443);
    L.belly = hex(0xd9f7a8);
    L.accent = hex(0x3e9a2e);
    L.legs = 4;
    L.bigEyes = true;
    CritterPose p;
    p.walk = walk;
    drawCritter(c, x0, top, x1, feet, L, p);
}

// Help pictures, 400 x 260: a small scene for each page of the book.
void helpPicture(Canvas& c, int page) {
    c.roundRect(4, 4, 392, 252, 20);
    c.fillOutline(hex(0xc5f9f5), 5);
    // The frame is painted before the clip is set, and the scene is then confined to its inside.
    // That also cuts off the left, right and bottom outline of the ground, leaving only its top
    // edge at y 200, the level the standing figures share. The restore at the end lifts the clip
    // again.
    c.save();
    c.roundRect(8, 8, 384, 244, 16);
    cairo_clip(c.cr());
    c.roundRect(0, 200, 400, 60, 0);
    c.fillOutline(hex(0x6fcf3a), 4);
    HeroPose run;
    run.legSwing = 0.5;
    run.armSwing = -0.5;
    switch (page) {
    case 0: // get to the exit
        drawHero(c, 80, 200, 1.1, HeroLook::Plain, run);
        frogAt(c, 200, 160, 260, 200, 0.2);
        c.roundRect(330, 60, 8, 140, 3);
        c.fillOutline(hex(0xd8dde6), 3);
        c.polygon({{338, 64}, {380, 80}, {338, 100}});
        c.fillOutline(hex(0x2fb45a), 3);
        break;
    case 1: // treasure chest
        drawHero(c, 90, 200, 1.1, HeroLook::Plain, HeroPose{});
        c.roundRect(200, 140, 110, 60, 8);
        c.fillOutline(hex(0xa8652a), 4);
        c.roundRect(200, 110, 110, 34, 12);
        c.fillOutline(hex(0xc07a36), 4);
        c.star(340, 70, 30, 13, 0);
        c.fillOutline(hex(0xffd21f), 4);
        break;
    case 2: // quickly
        drawHero(c, 90, 200, 1.1, HeroLook::Sport, run);
        c.circle(280, 100, 60);
        c.fillOutline(hex(0xffffff), 5);
        c.line(280, 100, 280, 55, kInk, 6);
        c.line(280, 100, 312, 100, kInk, 6);
        break;
    // Both pages draw the same three steps, with tops at y 170, 130 and 90; only the lamps differ.
    // Page 3 has all of them green, page 4 runs green, yellow, red. The hero is placed at y 90 to
    // match the top of the last step, so moving the steps means moving him too.
    case 3:
    case 4: { // platforms
        for (int k = 0; k < 3; ++k) {
            double x = 40 + k * 120, y = 170 - k * 40;
            Rgb lamp = page == 3 ? hex(0x4cff6a)
                                 : (k == 0   ? hex(0x4cff6a)
                                    : k == 1 ? hex(0xffd21f)
                                             : hex(0xff3b30));
            c.roundRect(x, y, 100, 20, 7);
            c.fillOutline(hex(0x8a93a3), 3.5);
            c.circle(x + 50, y + 10, 5);
            c.fillOutline(lamp, 2);
        }
        drawHero(c, 290, 90, 0.8, HeroLook::Plain, HeroPose{});
        break;
    }
    case 5: { // stomp
        HeroPose jump;
        jump.crouch = 0.4;
        jump.armsUp = 0.6;
        // The hero is anchored at y 120, 30 px above the top of the frog's box at 150, and
        // overlaps it horizontally, which reads as landing on it.
        drawHero(c, 130, 120, 1.0, HeroLook::Plain, jump);
        frogAt(c, 100, 150, 190, 200, 0);
        CritterLook W;
        W.body = CritterLook::Body::Tall;
        W.skin = hex(0x3bb8a8);
        W.belly = hex(0xc8f2ea);
        W.accent = hex(0x4a2a6e);
        W.witchHat = true;
        drawCritter(c, 270, 90, 340, 200, W, CritterPose{});
        break;
    }
    case 6: { // throwers
        CritterLook K;
        K.body = CritterLook::Body::Tall;
        K.skin = hex(0x2aa6c4);
        K.belly = hex(0xbdf0ff);
        K.accent = hex(0xffe14a);
        K.antennae = true;
        K.arms = true;
        CritterPose p;
        p.arm = 1;
        drawCritter(c, 270, 80, 350, 200, K, p);
        c.star(200, 110, 16, 7, 0);
        c.fillOutline(hex(0xffe14a), 3);
        drawHero(c, 80, 200, 1.1, HeroLook::Viking, HeroPose{});
        break;
    }
    case 7: // falling
        c.roundRect(170, 20, 90, 80, 12);
        c.fillOutline(hex(0x8a93a3), 5);
        drawHero(c, 200, 200, 1.0, HeroLook::Plain, run);
        break;
    case 8: // rising
        c.circle(220, 120, 34);
        c.fillOutline(hex(0xff5a1f), 4);
        drawHero(c, 90, 200, 1.0, HeroLook::Plain, HeroPose{});
        break;
    case 9: // bonuses
        drawPowerUp(c, 0, 30, 40, 90, 90);
        drawPowerUp(c, 3, 150, 50, 90, 100);
        c.roundRect(280, 110, 70, 80, 12);
        c.fillOutline(hex(0xe8413c), 4);
        break;
    // Five coins 55 px apart, alternating between y 110 and 140, each turned 0.1 further than the
    // one before.
    case 10: // coins
        for (int k = 0; k < 5; ++k) {
            drawCoin(c, 90 + k * 55, 110 + (k % 2) * 30, 26, 0.1 * k);
        }
        break;
    // Reached by page 11, the last one requested below, and by any other number without a case of
    // its own.
    default: // fries
        c.polygon({{170, 120}, {250, 120}, {240, 200}, {180, 200}});
        c.fillOutline(hex(0xe8413c), 4);
        for (int k = 0; k < 6; ++k) {
            c.roundRect(176 + k * 11, 70 + (k % 2) * 10, 10, 60, 3);
            c.fillOutline(hex(0xffd84a), 2);
        }
        drawHero(c, 90, 200, 1.1, HeroLook::Star, HeroPose{});
        break;
    }
    c.restore();
}

} // namespace

// Paints each picture through the Studio, which calls the painter before still() or anim()
// returns. Failures are not reported here; they collect in the Studio's ok flag, which the caller
// has to read.
void paintSceneFrames(Studio& s) {
    s.still("logo.png", 560, 170, TrimMode::Full, [](Canvas& c) {
        c.roundRect(20, 20, 520, 130, 40);
        c.fillOutline(hex(0xffc21f), 7);
        text(c, "TOLVANE", 280, 120, 104, hex(0xe8413c), 10);
        c.star(42, 36, 22, 9, 0.2);
        c.fillOutline(hex(0xfff05a), 4);
        c.star(520, 140, 22, 9, 0.1);
        c.fillOutline(hex(0xfff05a), 4);
    });
    s.still("title.png", 440, 90, TrimMode::Full, [](Canvas& c) {
        c.polygon({{10, 20}, {430, 20}, {410, 50}, {430, 80}, {10, 80}, {30, 50}});
        c.fillOutline(hex(0x3a8ae8), 5);
        for (int k = 0; k < 5; ++k) {
            c.star(100 + k * 60, 50, 18, 8, 0);
            c.fillOutline(hex(0xfff05a), 3);
        }
    });
    s.still("cave.png", 1136, 640, TrimMode::Full, [](Canvas& c) {
        sky(c, hex(0x3a3150), hex(0x6a5a7a));
        // The polygons start at y -10, so their flat top edge and its outline fall outside the
        // canvas and the rock seems to grow from the ceiling. Tips hang between y 80 and 200.
        for (int k = 0; k < 14; ++k) { // stalactites
            double x = 40 + k * 80 + hash01(k) * 30, len = 80 + hash01(k + 7) * 120;
            c.polygon({{x - 36, -10}, {x, len}, {x + 36, -10}});
            c.fillOutline(hex(0x5a4c6a), 4);
        }
        hills(c, 560, 60, 1136, 3, hex(0x4a3f5a));
        // Uses the same hillY arguments as the hills call above it, because that is what puts each
        // crystal on the ridge; change both together. The extra 6 px sinks the base slightly into
        // the ground.
        for (int k = 0; k < 9; ++k) { // crystals growing out of the cave floor
            double x = 70 + k * 125, y = hillY(x, 560, 60, 1136, 3) + 6;
            c.polygon({{x - 20, y}, {x, y - 50}, {x + 20, y}, {x, y + 14}});
            c.fillOutline(k % 2 ? hex(0x7ae0ff) : hex(0xf07aff), 3);
        }
    });
    s.still("forest.png", 1600, 400, TrimMode::Full, [](Canvas& c) {
        sky(c, hex(0x9ee7ff), hex(0xe0fbf7));
        hills(c, 250, 60, 1600, 3, hex(0x9bd86a));
        // The bases lie at y 300 to 330, always below the far ridge (160 to 250), so the trunks
        // stand on green and not on sky. The near hills follow afterwards, with their ridge at 360
        // to 390.
        for (int k = 0; k < 26; ++k) {
            tree(c, 20 + k * 62 + hash01(k) * 20, 300 + hash01(k + 5) * 30,
                 110 + hash01(k + 9) * 60, k % 3 ? hex(0x3e9a2e) : hex(0x57c443));
        }
        hills(c, 390, 20, 1600, 5, hex(0x6fcf3a));
    });
    s.still("city.png", 852, 480, TrimMode::Full, [](Canvas& c) {
        sky(c, hex(0xffb38a), hex(0xffe8c4));
        // Twelve blocks at 72 px cover 864 px, a little more than the canvas. Each is 10 px taller
        // than needed so that its bottom outline lies below the picture. Window rows are 36 px
        // apart and the last ends at least 4 px above the ground.
        for (int k = 0; k < 12; ++k) {
            double h = 140 + hash01(k) * 200;
            c.roundRect(k * 72, 480 - h, 66, h + 10, 4);
            c.fillOutline(hex(0x8a7aa8), 3);
            for (int r = 0; r < int(h / 36); ++r) {
                c.roundRect(k * 72 + 12, 480 - h + 14 + r * 36, 14, 18, 2);
                c.fill(hex(0xfff3a0));
                c.roundRect(k * 72 + 40, 480 - h + 14 + r * 36, 14, 18, 2);
                c.fill(hex(0xfff3a0));
            }
        }
        for (int k = 0; k < 6; ++k) {
            house(c, 20 + k * 145, 480, 90, 120, k % 2 ? hex(0xffd8a0) : hex(0xffb0b0),
                  hex(0xc0503a));
        }
    });
    s.still("win.png", 512, 512, TrimMode::Full,
            [](Canvas& c) { sunburst(c, hex(0xffc21f), hex(0xffe27a)); });
    s.still("gameover.png", 512, 512, TrimMode::Full,
            [](Canvas& c) { sunburst(c, hex(0x4a5a7a), hex(0x6a7a9a)); });

    // The hero of the main menu: waving and bouncing, 94 frames of a loop.
    s.anim(
        "tolvane_main_%02d.png", 1, 94, 260, 300, TrimMode::Full, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 94, 24); },
        [](Canvas& c, double t) {
            HeroPose p;
            // The arm wave and the bounce both run through two full cycles while t goes from 0 to
            // 1, so the pose after the last frame is the first one again and the loop does not
            // jump.
            double w = std::sin(t * 4 * M_PI);
            p.armsUp = 0;
            p.frontArmUp = 0.85;
            p.armSwing = 0.3 * w;
            p.bob = std::fabs(std::sin(t * 2 * M_PI)) * 6;
            p.crouch = 0.1;
            p.mouth = 1;
            // With 24 poses t takes the values k/24, and only 23/24 (0.958) exceeds 0.92; 22/24 is
            // 0.917. The blink is thus a single pose, held for frames 92 to 94. A different pose
            // count would change its length.
            p.eyesClosed = t > 0.92;
            drawHero(c, 110, 290, 2.4, HeroLook::Plain, p);
        });
    // Results: a cheering jump, and a sad hero under a rain cloud.
    s.anim(
        "tolvane_win_%02d.png", 1, 20, 260, 300, TrimMode::Full, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 20, 10); },
        [](Canvas& c, double t) {
            HeroPose p;
            // One sine drives the whole jump: its positive half lifts the hero, its negative half
            // bends the knees. At t = 0.2, j is 0.95 and bob about 22.8; at t = 0.7, j is -0.95
            // and crouch about 0.48.
            double j = std::sin(t * 2 * M_PI);
            p.armsUp = 0.9;
            p.bob = std::fmax(0, j) * 24;
            p.crouch = j < 0 ? -j * 0.5 : 0;
            p.legSwing = 0.2 * j;
            p.mouth = 1;
            drawHero(c, 110, 290, 2.2, HeroLook::Plain, p);
            c.star(210, 60 - j * 8, 18, 8, t * 2);
            c.fillOutline(hex(0xfff05a), 3);
        });
    s.anim(
        "lose_%03d.png", 1, 126, 260, 300, TrimMode::Full, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 126, 18); },
        [](Canvas& c, double t) {
            HeroPose p;
            p.mouth = -1;
            p.lean = 0.12;
            p.crouch = 0.2 + 0.05 * std::sin(t * 2 * M_PI);
            p.armSwing = -0.2;
            drawHero(c, 120, 290, 2.2, HeroLook::Plain, p);
            for (int k = 0; k < 3; ++k) {
                c.circle(70 + k * 45, 26, 26);
                c.fillOutline(hex(0x8a93a3), 4);
            }
            for (int k = 0; k < 6; ++k) {
                // The drops fall through y 60 to 160 and wrap by fmod. The 37 px offset staggers
                // them: at t = 0 they are at 60, 97, 134, 71, 108 and 145.
                double y = 60 + std::fmod(t * 120 + k * 37, 100);
                c.line(60 + k * 24, y, 56 + k * 24, y + 12, hex(0x3a8ae8), 4);
            }
        });
    // The count has to match the cases of helpPicture, whose default draws page 11. The names run
    // from help00.png to help11.png, ten characters plus the terminator, which fits the buffer.
    for (int page = 0; page < 12; ++page) {
        char name[16];
        std::snprintf(name, sizeof name, "help%02d.png", page);
        s.still(name, 400, 260, TrimMode::Full, [page](Canvas& c) { helpPicture(c, page); });
    }
}

// These images go straight to files in dir and bypass the Studio. Each write stands to the left of
// `&& ok`, so it still runs after an earlier failure; the result is true only if all of them
// succeeded.
bool writeWholeImages(const std::string& dir) {
    bool ok = true;
    // Strips repeat across their width: every shape is drawn a period left and right too.
    {
        // The ridge stays inside the canvas (a clipped peak shows as a flat cut) and only the
        // ridge is inked: an outline down the sides would mark every seam of the repeat.
        constexpr int kW = 1024, kH = 300;
        constexpr double kSnowLine = 95; // px from the top; higher ground is snow-capped
        // The waves have whole numbers of cycles over kW (3, 5, 11 and 4), so the height at x = 0
        // equals that at x = 1024 and the strip joins up. The amplitudes bound y to 15..245,
        // inside the 300 px canvas; raising one means checking that range again.
        auto ridgeY = [](int x) {
            const double ph = 2 * M_PI * x / kW;
            return 165 + 45 * std::sin(ph * 3) + 25 * std::sin(ph * 5 + 1) +
                   10 * std::sin(ph * 11) - 70 * std::fabs(std::sin(ph * 4 + 0.3));
        };
        // The closed form, down to the bottom corners, serves for filling and clipping; the open
        // one holds just the ridge line for the ink. The path is rebuilt for each use because
        // cairo drops it after a fill or a clip.
        auto ridge = [&](Canvas& c, bool closed) {
            cairo_new_path(c.cr());
            if (closed) {
                cairo_move_to(c.cr(), 0, kH);
            }
            for (int x = 0; x <= kW; x += 2) {
                cairo_line_to(c.cr(), x, ridgeY(x));
            }
            if (closed) {
                cairo_line_to(c.cr(), kW, kH);
                cairo_close_path(c.cr());
            }
        };
        Canvas c(kW, kH);
        ridge(c, true);
        c.fill(hex(0x9aa8d8));
        // Snow is a plain rectangle down to kSnowLine, clipped to the mountain, so only peaks with
        // ridgeY below 95 turn white. The clip must be gone before the ridge is inked, or it would
        // cut away the outer half of the line.
        c.save();
        ridge(c, true);
        cairo_clip(c.cr());
        c.roundRect(0, 0, kW, kSnowLine, 0);
        c.fill(hex(0xffffff), 0.9);
        c.restore();
        ridge(c, false);
        c.stroke(kInk, 4);
        ok = writeWebp(c.take(), dir + "/montagne.webp") && ok;
    }
    {
        Canvas c(1024, 260);
        // The tree count is even, so the two greens keep alternating across the seam as well:
        // number 15 is odd and its neighbour on the far side is number 0.
        repeating(1024, 16, [&](int k, double x) {
            tree(c, x + 20, 262, 150 + hash01(k) * 80, k % 2 ? hex(0x3e9a2e) : hex(0x2f7a24));
        });
        // Covers the feet of the trees with one unbroken band. It runs 10 px past both sides and
        // has no outline, so nothing marks the seam.
        c.roundRect(-10, 236, 1044, 40, 0);
        c.fill(hex(0x2f7a24));
        ok = writeWebp(c.take(), dir + "/bosco.webp") && ok;
    }
    {
        Canvas c(1024, 220);
        // Each bush is three overlapping circles with the middle one 20 px higher. Their lower
        // parts disappear behind the band painted from y 180 down.
        repeating(1024, 12, [&](int k, double x) {
            for (int b = 0; b < 3; ++b) {
                c.circle(x + b * 34, 170 - (b == 1) * 20 - hash01(k) * 20, 40);
                c.fillOutline(k % 2 ? hex(0x57c443) : hex(0x6fcf3a), 4);
            }
        });
        c.roundRect(-10, 180, 1044, 50, 0);
        c.fill(hex(0x57c443));
        ok = writeWebp(c.take(), dir + "/cespuglio.webp") && ok;
    }
    {
        Canvas c(1024, 260);
        // Eight houses get 128 px each. The widest is just under 110 px and has 8 px of eaves per
        // side, so neighbouring roofs do not overlap.
        repeating(1024, 8, [&](int k, double x) {
            house(c, x + 10, 262, 90 + hash01(k) * 20, 110 + hash01(k + 3) * 80,
                  k % 2 ? hex(0xffd8a0) : hex(0xb0d8ff), k % 3 ? hex(0xc0503a) : hex(0x5a6aa8));
        });
        ok = writeWebp(c.take(), dir + "/case.webp") && ok;
    }
    for (int k = 0; k < 2; ++k) {
        Canvas c(480, 240);
        c.roundRect(20, 20, 440, 200, 40);
        c.fillOutline(k ? hex(0x3a8ae8) : hex(0xe8413c), 8);
        text(c, k ? "QM" : "MW", 240, 156, 110, hex(0xffffff), 10);
        ok = writeWebp(c.take(), dir + (k ? "/qmlogo.webp" : "/mwlogo.webp")) && ok;
    }
    return ok;
}

} // namespace artgen
