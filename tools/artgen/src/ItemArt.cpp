// Items and power-ups. A record puts an item's centre on the bottom edge of its line: 72 px
// above a low floor's surface below it. Boxes follow the record formulas (README.md).
#include "HeroArt.h"
#include "Painters.h"

#include <cmath>

namespace artgen {

namespace {

// Fakes the spin by squeezing the width; turn counts whole turns. At 0 the coin is at full width,
// at 0.25 only 0.15 of it is left (about 4 px of a 27 px radius), so it never vanishes edge-on.
// The absolute value makes it face the viewer twice per turn.
void coin(Canvas& c, double x, double y, double r, double turn) {
    double sx = std::fabs(std::cos(turn * 2 * M_PI));
    sx = 0.15 + 0.85 * sx;
    c.ellipse(x, y, r * sx, r);
    // The outline grows with the coin but not below 2 px: radius 27 gives 2.7, radius 11 gives 2.
    c.fillOutline(hex(0xffc21f), std::fmax(2, r / 10));
    c.ellipse(x, y, r * 0.7 * sx, r * 0.7);
    c.stroke(hex(0xe89a0c), std::fmax(1.5, r / 12));
    // The highlight's offset is squeezed along with the face, so it stays on the coin as it turns.
    c.ellipse(x - r * 0.3 * sx, y - r * 0.35, r * 0.15 * sx, r * 0.22);
    c.fill(hex(0xffffff), 0.8);
}

// The four wearable power-ups, drawn in a box of (x, y, w, h) canvas pixels.
void powerUp(Canvas& c, int kind, double x, double y, double w, double h) {
    // The kind numbers are the ones in the wears table of paintItemFrames(); anything other than
    // 0, 1 or 2 draws the trousers.
    switch (kind) {
    case 0: { // star
        // Both radii come from the width alone, so the star only fills its box when the box is
        // about square.
        c.star(x + w / 2, y + h / 2, w / 2, w / 4.4, 0);
        c.fillOutline(hex(0xfff05a), 3.5);
        c.circle(x + w * 0.42, y + h * 0.45, w * 0.05);
        c.fill(kInk);
        c.circle(x + w * 0.58, y + h * 0.45, w * 0.05);
        c.fill(kInk);
        break;
    }
    case 1: { // viking helmet
        // Horns first, so that the dome drawn next covers their roots.
        c.polygon({{x + w * 0.18, y + h * 0.55}, {x, y}, {x + w * 0.3, y + h * 0.4}});
        c.fillOutline(hex(0xfffbe8), 3);
        c.polygon({{x + w * 0.82, y + h * 0.55}, {x + w, y}, {x + w * 0.7, y + h * 0.4}});
        c.fillOutline(hex(0xfffbe8), 3);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), x + w / 2, y + h * 0.85, w * 0.38, M_PI, 2 * M_PI);
        cairo_close_path(c.cr());
        c.fillOutline(hex(0xc9ced6), 3);
        // The rim runs from 0.8 to 0.94 of the height and so hides the dome's flat edge at 0.85.
        c.roundRect(x + w * 0.1, y + h * 0.8, w * 0.8, h * 0.14, 4);
        c.fillOutline(hex(0xa07a2a), 3);
        break;
    }
    case 2: { // sport outfit: a green shirt
        c.polygon({{x + w * 0.3, y},
                   {x + w * 0.7, y},
                   {x + w, y + h * 0.25},
                   {x + w * 0.85, y + h * 0.45},
                   {x + w * 0.75, y + h * 0.35},
                   {x + w * 0.75, y + h},
                   {x + w * 0.25, y + h},
                   {x + w * 0.25, y + h * 0.35},
                   {x + w * 0.15, y + h * 0.45},
                   {x, y + h * 0.25}});
        c.fillOutline(hex(0x2fb45a), 3);
        c.line(x + w * 0.4, y + h * 0.15, x + w * 0.4, y + h * 0.95, hex(0xffffff), 3);
        c.line(x + w * 0.6, y + h * 0.15, x + w * 0.6, y + h * 0.95, hex(0xffffff), 3);
        break;
    }
    default: { // trendy trousers, flared
        // The point at 0.4 of the height is where the legs part. The hems reach the full width
        // against 0.6 of it at the waist, which gives the flare.
        c.polygon({{x + w * 0.2, y},
                   {x + w * 0.8, y},
                   {x + w, y + h},
                   {x + w * 0.58, y + h},
                   {x + w * 0.5, y + h * 0.4},
                   {x + w * 0.42, y + h},
                   {x, y + h}});
        c.fillOutline(hex(0xffc21f), 3);
        c.line(x + w * 0.2, y + h * 0.12, x + w * 0.8, y + h * 0.12, hex(0xc13cd8), 4);
        c.circle(x + w * 0.25, y + h * 0.7, 3.5);
        c.fill(hex(0xc13cd8));
        c.circle(x + w * 0.78, y + h * 0.6, 3.5);
        c.fill(hex(0xc13cd8));
        break;
    }
    }
}

// Sparkles around a point: taking an item.
void burst(Canvas& c, double x, double y, double t, double reach, Rgb colour) {
    // Eight stars 45 degrees apart fly out from the centre to the full reach as t goes from 0 to
    // 1. On the way the outer radius shrinks from 9 to 2 and the opacity falls from 1 to 0.2, so
    // they are still faintly visible at the end.
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + 0.3;
        double d = reach * t;
        c.star(x + std::cos(a) * d, y + std::sin(a) * d, 7 * (1 - t) + 2, 3 * (1 - t) + 1, a);
        c.fillOutline(colour, 1.5, 1 - t * 0.8);
    }
}

} // namespace

// Lets other files draw the file-local coin, so that a coin elsewhere matches the frames made
// here.
void drawCoin(Canvas& c, double x, double y, double r, double turn) {
    coin(c, x, y, r, turn);
}
void drawPowerUp(Canvas& c, int kind, double x, double y, double w, double h) {
    powerUp(c, kind, x, y, w, h);
}

void paintItemFrames(Studio& s) {
    // Gives -4 to 4 px. The painters subtract it from y, so a positive value lifts the item.
    auto bobY = [](double t) { return std::sin(t * 2 * M_PI) * 4; };
    // Coin and big coin: box = the frame (60 x 60), spinning.
    s.anim(
        "coin_stand_%02d.png", 1, 49, 60, 60, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 49, 12); },
        [](Canvas& c, double t) { coin(c, 30, 30, 27, t); });
    // Coin bag: box = the frame.
    s.anim(
        "bag_stand_%02d.png", 1, 49, 72, 72, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 49, 8); },
        [=](Canvas& c, double t) {
            // At most 2.4 px either way. Each part below subtracts b, so bag, knot and coin move
            // as one; the coin gets a turn of 0 and stays face-on.
            double b = bobY(t) * 0.6;
            c.ellipse(36, 44 - b, 30, 25);
            c.fillOutline(hex(0xb07a3c), 3);
            c.polygon({{24, 22 - b}, {36, 12 - b}, {48, 22 - b}, {36, 26 - b}});
            c.fillOutline(hex(0x8a5a2b), 3);
            coin(c, 36, 46 - b, 11, 0);
        });
    // Treasure chest: box 0.9w x 0.6h at (0, -0.2h), standing on the ground (h = 144).
    s.anim(
        "chest_stand_%02d.png", 1, 49, 120, 144, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 49, 8); },
        [](Canvas& c, double t) {
            // Bottom of the box at canvas y 144, top at 57.6.
            double lid = std::fmax(0, std::sin(t * 2 * M_PI)) * 10;
            // The lid value is the positive half of a sine times 10, so the chest stays shut for
            // half the loop and opens during the other half.
            c.roundRect(8, 92, 104, 52, 8);
            c.fillOutline(hex(0xa8652a), 4);
            c.line(8, 118, 112, 118, hex(0xffc21f), 5);
            c.save();
            // Puts the origin at the lid's lower left corner, which acts as the hinge. At lid = 10
            // the angle is -0.2 radians, lifting the right end by about 20 px.
            c.translate(8, 92);
            c.rotate(-lid * 0.02);
            c.roundRect(0, -34, 104, 36, 14);
            c.fillOutline(hex(0xc07a36), 4);
            c.restore();
            // The light in the gap appears only once the lid has opened a little, and its opacity
            // follows the opening: lid 5 gives 0.5.
            if (lid > 1) {
                c.ellipse(60, 90, 40, 6);
                c.fill(hex(0xfff3a0), lid / 10);
            }
            c.roundRect(52, 100, 16, 20, 4);
            c.fillOutline(hex(0xffc21f), 3);
        });
    // Burger (extra life): box 0.9w x 0.8h centred.
    s.anim(
        "burger_stand_%02d.png", 1, 49, 70, 70, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 49, 8); },
        [=](Canvas& c, double t) {
            double b = bobY(t) * 0.5;
            cairo_new_path(c.cr());
            // The upper half of a circle, closed by a straight edge; the lettuce drawn next lies
            // over that edge.
            cairo_arc(c.cr(), 35, 34 - b, 29, M_PI, 2 * M_PI);
            cairo_close_path(c.cr());
            c.fillOutline(hex(0xf0a040), 3);
            c.roundRect(5, 34 - b, 60, 8, 4);
            c.fillOutline(hex(0x6fcf3a), 2.5);
            c.roundRect(7, 41 - b, 56, 9, 4);
            c.fillOutline(hex(0x7a3a1a), 2.5);
            c.roundRect(6, 50 - b, 58, 12, 6);
            c.fillOutline(hex(0xf0a040), 3);
            // Seeds at x = 18, 29, 40 and 51, moved by the same b as the bun so that they stay on
            // it.
            for (int k = 0; k < 4; ++k) {
                c.ellipse(18 + k * 11, 20 - b, 2, 1.3);
                c.fill(hex(0xfff3d0));
            }
        });
    // Star: box 0.4w x 0.4h at (-0.35w, -0.3h): the lower left of a 160 x 160 frame.
    // Viking, sport and trendy: box 0.45w x 0.4h at (-0.3w, -0.35h).
    struct Wear {
        const char* stand;
        const char* got;
        int kind;
        // The centre counts from the frame's middle with y up, so negative values mean left and
        // below.
        double cx, cy, bw, bh; // box centre and size in frame units (fractions of 160)
    };
    const Wear wears[] = {
        {"star_stand_%02d.png", "star_got_%02d.png", 0, -0.35, -0.3, 0.4, 0.4},
        {"viking_stand_%02d.png", "viking_got_%02d.png", 1, -0.3, -0.35, 0.45, 0.4},
        {"sport_stand_%02d.png", "sport_got_%02d.png", 2, -0.3, -0.35, 0.45, 0.4},
        {"trendy_stand_%02d.png", "trendy_got_%02d.png", 3, -0.3, -0.35, 0.45, 0.4}};
    for (const Wear& wr : wears) {
        const FrameGeom g{160, 160};
        double bw = wr.bw * 160, bh = wr.bh * 160;
        double x = g.x(wr.cx * 160) - bw / 2, y = g.y(wr.cy * 160) - bh / 2;
        // For the viking helmet the box centre lands on y = 136 and its top on 104, but 160 - 64 -
        // 4 = 92 wins, so it is drawn 12 px higher than its box.
        y = std::fmin(y, 160 - bh - 4); // the wearables' box reaches past the frame's bottom
        int kind = wr.kind;
        s.anim(
            wr.stand, 1, 50, 160, 160, TrimMode::Centred, TrimMode::Full,
            [](int i) { return loopPhase(i, 1, 50, 10); },
            [=](Canvas& c, double t) {
                // The 4 px kept free below the box absorb this swing: at the lowest point the
                // picture's box ends at 92 + 2 + 4 + 60 = 158, still inside the 160 px frame.
                double b = std::sin(t * 2 * M_PI) * 4;
                powerUp(c, kind, x + 2, y + 2 - b, bw - 4, bh - 4);
            });
        s.anim(
            wr.got, 1, 33, 160, 160, TrimMode::Centred, TrimMode::Full,
            [](int i) { return oncePhase(i, 1, 33, 8); },
            [=](Canvas& c, double t) {
                double rise = t * 60, sc = 1 + t * 0.5;
                // Draws the item into a group so that it fades as one picture; fading each shape
                // by itself would let the covered parts show through.
                cairo_push_group(c.cr());
                c.save();
                // The origin moves to the middle of the box, so the growth to 1.5 times the size
                // spreads evenly around it while the item rises 60 px.
                c.translate(x + bw / 2, y + bh / 2 - rise);
                c.scale(sc, sc);
                powerUp(c, kind, -bw / 2 + 2, -bh / 2 + 2, bw - 4, bh - 4);
                c.restore();
                cairo_pop_group_to_source(c.cr());
                cairo_paint_with_alpha(c.cr(), 1 - t);
                // Outside the group because the sparkles fade by themselves, and outside the
                // translation, so the rise has to be passed in again.
                burst(c, x + bw / 2, y + bh / 2 - rise, t, 60, hex(0xfff05a));
            });
    }
    // Superjump shoes: box 0.8w x 0.6h at (-0.1w, -0.1h), 20 px lower: standing (130 high).
    s.anim(
        "superjump_stand_%02d.png", 1, 20, 110, 130, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 20, 10); },
        [](Canvas& c, double t) {
            // Box: x 0..88, y 39..117 in canvas pixels.
            double flap = std::sin(t * 2 * M_PI);
            // Draws the pair 40 px apart, the right shoe over the left one. Within a shoe the wing
            // comes first, so the boot covers its root; its tip moves between y 46 and 66 with the
            // flap.
            for (int k = 0; k < 2; ++k) {
                double ox = k * 40;
                c.polygon({{ox + 30, 84}, {ox + 4 + 0, 56 - flap * 10}, {ox + 16, 82}});
                c.fillOutline(hex(0xffffff), 2.5);
                c.roundRect(ox + 12, 62, 22, 40, 6);
                c.fillOutline(hex(0xe8413c), 3);
                c.roundRect(ox + 4, 96, 40, 20, 8);
                c.fillOutline(hex(0xe8413c), 3);
                // The sole ends at y = 117, the bottom of the box, so the shoes stand on the
                // ground.
                c.roundRect(ox + 2, 110, 44, 7, 3);
                c.fillOutline(hex(0xffffff), 2.5);
            }
        });
    // Checkpoint fries: box 0.6w x 0.6h at (-0.25w, -0.1h); h = 180 stands them on the
    // ground.
    auto fries = [](Canvas& c, double taken, double shake, double glow) {
        // Box: x -66..6, y -72..36 around the centre (60, 90).
        double cx = 60 - 30 + shake, by = 90 + 72;
        c.save();
        // taken lifts carton and fries by 50 px per unit; fries_got goes up to 0.3, a rise of 15
        // px.
        c.translate(0, -taken * 50);
        // Six fries 9 px apart, every second one 8 px lower for an uneven top. They come before
        // the carton, whose front then hides their lower ends.
        for (int k = 0; k < 6; ++k) {
            double fx = cx - 24 + k * 9;
            c.roundRect(fx, by - 100 + (k % 2) * 8, 8, 60, 3);
            c.fillOutline(hex(0xffd84a), 2);
        }
        c.polygon({{cx - 34, by - 58}, {cx + 34, by - 58}, {cx + 26, by}, {cx - 26, by}});
        c.fillOutline(hex(0xe8413c), 3.5);
        c.star(cx, by - 30, 12, 5, 0);
        // glow works as a switch: any positive value turns the star yellow.
        c.fillOutline(glow > 0 ? hex(0xfff05a) : hex(0xffffff), 2);
        c.restore();
    };
    // The star lights up while the sine is above 0.6, which is about 30 percent of each loop.
    s.anim(
        "fries_stand_%02d.png", 1, 35, 120, 180, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 35, 7); },
        [=](Canvas& c, double t) { fries(c, 0, 0, std::sin(t * 2 * M_PI) > 0.6 ? 1 : 0); });
    // Shakes sideways by up to 3 px, twice per loop; whole swings let the last frame run on into
    // the first.
    s.anim(
        "fries_hit_%02d.png", 1, 35, 120, 180, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 35, 7); },
        [=](Canvas& c, double t) { fries(c, 0, std::sin(t * 4 * M_PI) * 3, 1); });
    s.anim(
        "fries_got_%02d.png", 1, 40, 120, 180, TrimMode::Centred, TrimMode::Full,
        [](int i) { return oncePhase(i, 1, 40, 10); },
        [=](Canvas& c, double t) {
            // Here t is the progress of the pick-up: the carton rises and stays opaque, while the
            // sparkles spread from a fixed point.
            fries(c, t * 0.3, 0, 1);
            burst(c, 30, 90, t, 50, hex(0xfff05a));
        });
    // Exit flag: box = the frame, 20 px higher: the pole stands on the ground (h = 184).
    s.anim(
        "flag_stand_%02d.png", 1, 24, 100, 184, TrimMode::Centred, TrimMode::Full,
        [](int i) { return loopPhase(i, 1, 24, 8); },
        [](Canvas& c, double t) {
            c.roundRect(16, 8, 9, 176, 4);
            c.fillOutline(hex(0xd8dde6), 3);
            c.circle(20.5, 8, 7);
            c.fillOutline(hex(0xffc21f), 3);
            cairo_new_path(c.cr());
            cairo_move_to(c.cr(), 25, 18);
            // Traces the top edge outwards; the next loop comes back along the bottom edge 50 px
            // lower, so the outline closes without crossing itself. The factor k / 10 holds the
            // cloth still at the pole and lets the free end swing by 5 px, and k * 0.6 delays the
            // wave along the cloth so that it ripples.
            for (int k = 0; k <= 10; ++k) {
                double x = 25 + k * 7;
                double y = 18 + std::sin(t * 2 * M_PI + k * 0.6) * 5 * k / 10;
                cairo_line_to(c.cr(), x, y);
            }
            for (int k = 10; k >= 0; --k) {
                double x = 25 + k * 7;
                double y = 68 + std::sin(t * 2 * M_PI + k * 0.6) * 5 * k / 10;
                cairo_line_to(c.cr(), x, y);
            }
            cairo_close_path(c.cr());
            c.fillOutline(hex(0x2fb45a), 3);
            // Rides on the same wave: x = 58 lies near k = 4.7, where the cloth's delay is about
            // 2.8 and its swing about 2.4 px, close to the 3 and 2.5 used here. If the wave
            // changes, these must follow.
            c.star(58, 43 + std::sin(t * 2 * M_PI + 3) * 2.5, 12, 5, 0);
            c.fillOutline(hex(0xfff05a), 2);
            // The foot covers the end of the pole and stops at y = 184, the bottom edge of the
            // frame.
            c.roundRect(8, 176, 26, 8, 3);
            c.fillOutline(hex(0x8a8f99), 2.5);
        });
    // Stars of the results, the level boxes and the ring hub.
    s.still("star_on.png", 200, 200, TrimMode::Full, [](Canvas& c) {
        // A smaller, paler star on the same centre gives the face a raised look.
        c.star(100, 104, 94, 42, 0);
        c.fillOutline(hex(0xffd21f), 7);
        c.star(100, 104, 60, 27, 0);
        c.fill(hex(0xfff29a));
    });
    // Same shapes and outline width as star_on, so that one can replace the other without a shift;
    // change both together.
    s.still("star_off.png", 200, 200, TrimMode::Full, [](Canvas& c) {
        c.star(100, 104, 94, 42, 0);
        c.fillOutline(hex(0x9aa0ab), 7);
        c.star(100, 104, 60, 27, 0);
        c.fill(hex(0xc0c5cf));
    });
    s.still("star.png", 44, 44, TrimMode::Full, [](Canvas& c) {
        c.star(22, 23, 20, 9, 0);
        c.fillOutline(hex(0xffd21f), 3);
    });
}

} // namespace artgen
