// The enemies. Every figure stands with its feet 32 px below its frame's centre: a record
// on the line above a floor places the enemy 40 px below that line's bottom edge, which is
// 72 px above a low floor's surface. Each frame size follows from the box formula of its
// record type so that the box covers the figure (see README.md).
#include "CritterArt.h"
#include "Painters.h"

#include <cmath>
#include <utility>

namespace artgen {

namespace {

// Drawing flips this to y down: in the frog's 80 px high frame the centre is at 40, so the feet
// land at 40 + 32 = 72, 8 px above the frame's bottom edge. Moving it shifts every figure drawn by
// drawFigure against its box and the floor.
constexpr double kFeet = -32; // y of the feet, frame centre origin, y up

// The extents are chosen to match the record's box. For the frog, a box 90 x 48 centred at (-27,
// -8) reaches 18 on the right and 16 at the top, which are its x1 and top; x0 stops at the frame's
// left edge, -45, though the box goes on to -72.
struct Figure {
    int w, h;      // frame
    double x0, x1; // figure's horizontal extent, centre origin
    double top;    // figure's top, centre origin, y up
};

using Pose = CritterPose;
using PoseFn = std::function<Pose(double)>;

// Converts the centre-origin, y-up figure into the canvas pixels drawCritter expects. The feet
// come from kFeet and not from the Figure, so one value sets the standing height for all enemies.
void drawFigure(Canvas& c, const Figure& f, const CritterLook& look, const Pose& pose) {
    FrameGeom g{f.w, f.h};
    drawCritter(c, g.x(f.x0), g.y(f.top), g.x(f.x1), g.y(kFeet), look, pose);
}

using PhaseFn = double (*)(int i, int first, int last, int poses);

// An animation of the creature: poses from the pose function over phases.
void figureAnim(Studio& s, PhaseFn phase, const std::string& pattern, int first, int last,
                int poses, const Figure& f, const CritterLook& look, const PoseFn& pose) {
    // The first lambda turns a frame number into a phase, the second paints that phase. Both
    // capture by value because f, look and pose are references to the caller's objects, and copies
    // stay valid however late the lambdas run.
    s.anim(
        pattern, first, last, f.w, f.h, TrimMode::Centred, TrimMode::Full,
        [=](int i) { return phase(i, first, last, poses); },
        [=](Canvas& c, double t) { drawFigure(c, f, look, pose(t)); });
}

// For motions that repeat, such as walking or standing: the last frame leads back to the first, so
// the pose function should give matching poses at phase 0 and 1.
void loopAnim(Studio& s, const std::string& pattern, int first, int last, int poses,
              const Figure& f, const CritterLook& look, const PoseFn& pose) {
    figureAnim(s, loopPhase, pattern, first, last, poses, f, look, pose);
}

// For actions with a start and an end, such as dying, shooting or being hit; pose functions used
// here may finish in a different pose from the one they start in.
void onceAnim(Studio& s, const std::string& pattern, int first, int last, int poses,
              const Figure& f, const CritterLook& look, const PoseFn& pose) {
    figureAnim(s, oncePhase, pattern, first, last, poses, f, look, pose);
}

Pose walkPose(double t) {
    Pose p;
    p.walk = t;
    return p;
}

// Flattens and fades together: at t = 1 the figure is fully squashed but still has alpha 0.4, so
// the last frame is not empty.
Pose diePose(double t) {
    Pose p;
    p.dead = true;
    p.squash = t;
    p.alpha = 1 - 0.6 * t;
    // A white-hot start that is gone after a fifth of the animation: t = 0.1 gives 0.5, and from
    // 0.2 on it is 0, as the line would go negative there.
    p.flash = t < 0.2 ? 1 - t * 5 : 0;
    return p;
}

// Base for the stunned and hit animations, whose lambdas add a flash or an open mouth to it. t
// must not be negative, because a negative stun means no stars.
Pose stunPose(double t) {
    Pose p;
    p.stun = t;
    p.squash = 0.12;
    return p;
}

Pose shootPose(double t, double aim) {
    Pose p;
    // The arm goes up over the first 60% and comes down over the remaining 40%: t = 0.3 gives 0.5,
    // 0.6 gives 1, 0.8 gives 0.5 and 1 gives 0. The mouth follows the arm, so both return to rest
    // together.
    double up = t < 0.6 ? t / 0.6 : 1 - (t - 0.6) / 0.4;
    p.arm = up;
    p.mouth = up * 0.7;
    p.aim = aim;
    return p;
}

// The three aimed throws of a shooter: prefix + "_shoot_right|up|down_%02d.png".
void aimedShots(Studio& s, const std::string& prefix, int last, int poses, const Figure& f,
                const CritterLook& look) {
    const std::pair<const char*, double> aims[] = {{"right", 0}, {"up", 1}, {"down", -1}};
    for (const auto& [direction, aim] : aims) {
        // With prefix "korrel" the first pass makes korrel_shoot_right_%02d.png. The lambda copies
        // aim through an init capture, since C++17 does not let a lambda capture a structured
        // binding by its plain name.
        onceAnim(s, prefix + "_shoot_" + direction + "_%02d.png", 1, last, poses, f, look,
                 [aim = aim](double t) { return shootPose(t, aim); });
    }
}

Pose alarmPose(double t) {
    Pose p;
    // The mark is complete at t = 0.25; fmin holds it at 1 for the rest of the animation.
    p.alarm = std::fmin(1, t * 4);
    p.mouth = 0.8;
    // The sine runs through three periods and its absolute value makes six hops of up to 6 px. It
    // is 0 at both ends, so the figure starts and finishes on the ground.
    p.jump = std::fabs(std::sin(t * 6 * M_PI)) * 6;
    return p;
}

enum class Shot { Seed, StripedBall };

// A round projectile centred in its frame (the body is a centred circle).
void projectile(Studio& s, const std::string& pattern, int first, int last, int poses, int size,
                double radius, Rgb colour, Shot shot) {
    s.anim(
        pattern, first, last, size, size, TrimMode::Centred, TrimMode::Centred,
        [=](int i) { return loopPhase(i, first, last, poses); },
        [=](Canvas& c, double t) {
            double m = size / 2.0;
            switch (shot) {
            case Shot::Seed:
                c.save();
                c.translate(m, m);
                // One whole turn per loop brings the seed back to its first angle. The turn is
                // about the frame's centre because the translate comes first; the darker line
                // across the seed makes the spin easier to see.
                c.rotate(t * 2 * M_PI);
                c.ellipse(0, 0, radius, radius * 0.75);
                c.fillOutline(colour, 2.5);
                c.line(-radius * 0.5, 0, radius * 0.5, 0, shade(colour, 0.6), 2.5);
                c.restore();
                break;
            case Shot::StripedBall:
                // The path is drawn in by half of the 3 px outline so that the outer edge falls on
                // radius: for balance_ball 16.5 + 1.5 = 18, half of its 36 px frame. Only the
                // stripe is rotated, as a turn does not change the disc.
                c.circle(m, m, radius - 1.5);
                c.fillOutline(colour, 3);
                c.save();
                c.translate(m, m);
                c.rotate(t * 2 * M_PI);
                c.line(-radius * 0.8, 0, radius * 0.8, 0, hex(0xffffff), radius * 0.3);
                c.restore();
                break;
            }
        });
}

} // namespace

// Each enemy has its own block with a Figure and a CritterLook; options not set there keep the
// defaults of CritterLook. The frame names are also looked up by the preview sheets, so renaming
// one here means changing it there too.
void paintEnemyFrames(Studio& s) {
    // Frog: box w x 0.6h at (-0.3w, -0.1h); h = 80 puts the box bottom on the feet.
    {
        Figure f{90, 80, -45, 18, 16};
        CritterLook L;
        L.body = CritterLook::Body::Blob;
        L.skin = hex(0x57c443);
        L.belly = hex(0xd9f7a8);
        L.accent = hex(0x3e9a2e);
        L.legs = 4;
        L.bigEyes = true;
        loopAnim(s, "frog_walk_%02d.png", 1, 15, 8, f, L, walkPose);
        onceAnim(s, "frog_die_%02d.png", 1, 13, 7, f, L, diePose);
    }
    // Goose: box w x 0.6h at (0, -0.1h).
    {
        Figure f{110, 120, -50, 40, 42};
        CritterLook L;
        L.body = CritterLook::Body::Bird;
        L.skin = hex(0xf6f6f0);
        L.belly = hex(0xffffff);
        L.accent = hex(0xff9a1f);
        L.beak = true;
        loopAnim(s, "goose_walk_%02d.png", 1, 12, 8, f, L, walkPose);
        onceAnim(s, "goose_die_%02d.png", 1, 17, 7, f, L, diePose);
        // The stars go round four times in one loop. fmod keeps the phase below 1: t = 0.3 becomes
        // 1.2 and then 0.2.
        loopAnim(s, "goose_stun_%02d.png", 1, 49, 12, f, L, [](double t) {
            Pose p = stunPose(std::fmod(t * 4, 1.0));
            p.mouth = 0.6;
            return p;
        });
    }
    // Pomfo: box = the frame; its shot leaves 65 px above its centre, at the top.
    {
        Figure f{96, 130, -48, 40, 62};
        CritterLook L;
        L.body = CritterLook::Body::Round;
        L.skin = hex(0xff7eb6);
        L.belly = hex(0xffd1e6);
        L.accent = hex(0x9b3fd6);
        L.legs = 2;
        L.ears = true;
        onceAnim(s, "pomfo_shoot_%02d.png", 1, 30, 10, f, L, [](double t) {
            Pose p;
            // Rises from 0 to 1 at the middle and falls back to 0: t = 0.25 and t = 0.75 both give
            // 0.5. The squash below goes down to -0.1, outside the 0..1 noted in CritterPose, so
            // drawCritter has to keep accepting small negative values.
            double open = t < 0.5 ? t * 2 : 2 - t * 2;
            p.mouth = open;
            p.squash = -0.1 * open;
            p.aim = 0.3;
            return p;
        });
        // The radius of 12 is a quarter of the 48 px frame, matching the circle that
        // FitPreview.cpp outlines for this frame.
        projectile(s, "pomfo_shot_%02d.png", 1, 30, 10, 48, 12, hex(0x9b3fd6), Shot::Seed);
    }
    // Tuffle: three stomps; box w x 0.6h at (0, -0.1h).
    {
        Figure f{120, 120, -58, 58, 30};
        CritterLook L;
        L.body = CritterLook::Body::Boar;
        L.skin = hex(0x9c6b3f);
        L.belly = hex(0xd9b28a);
        L.accent = hex(0x5a3a1f);
        L.legs = 4;
        L.snout = true;
        L.ears = true;
        loopAnim(s, "tuffle_walk_%02d.png", 1, 12, 6, f, L, walkPose);
        onceAnim(s, "tuffle_die_%02d.png", 1, 11, 6, f, L, diePose);
        s.anim(
            "tuffle_stun_%02d.png", 1, 65, f.w, f.h, TrimMode::Centred, TrimMode::Full,
            [](int i) {
                // Three stretches share one number and are told apart by range: the blow gives
                // 11..17, getting up gives 20..26 and the dizzy loop 0..0.9. Every return must be
                // a double, as the lambda's return type is deduced from all of them.
                if (i <= 7) {
                    return 10.0 + i; // the blow
                }
                if (i >= 59) {
                    return 20.0 + (i - 59); // getting up
                }
                // Frames 8..58 repeat ten phases: 8 gives 0, 17 gives 0.9 and 18 gives 0 again.
                // Frame 58 is back at 0, just before the getting-up frames begin.
                return double((i - 8) % 10) / 10.0; // dizzy loop
            },
            [=](Canvas& c, double v) {
                Pose p;
                // The highest range has to be tested first, since these values also pass the test
                // for 10. The squash starts at 0.12, the value stunPose uses, so getting up
                // follows the dizzy loop without a jump, and it reaches 0 at v = 26.
                if (v >= 20) {
                    p.squash = 0.12 * (1 - (v - 20) / 6);
                } else if (v >= 10) {
                    p.flash = 1 - (v - 11) / 7;
                    // Runs from 0.3 at v = 11 to 0.15 at v = 17, close to the 0.12 of the dizzy
                    // loop that comes next.
                    p.squash = 0.3 - 0.025 * (v - 11);
                    p.mouth = 1;
                } else {
                    p = stunPose(v);
                }
                drawFigure(c, f, L, p);
            });
    }
    // Harrek, boss: box 0.4w x 0.8h at (-0.3w, -0.1h); cookies leave at (-22, 86).
    {
        Figure f{200, 320, -105, -12, 100};
        CritterLook L;
        L.body = CritterLook::Body::Tall;
        L.skin = hex(0x8a55d8);
        L.belly = hex(0xd6c2ff);
        L.accent = hex(0xffb02e);
        L.horns = true;
        L.arms = true;
        L.legs = 2;
        loopAnim(s, "harrek_stand_%02d.png", 1, 21, 7, f, L, [](double t) {
            Pose p;
            p.walk = t * 0.5;
            // The offset equals the swing, so the mouth moves between 0 and 0.4 and does not drop
            // below closed.
            p.mouth = 0.2 + 0.2 * std::sin(t * 2 * M_PI);
            return p;
        });
        onceAnim(s, "harrek_die_%02d.png", 1, 11, 6, f, L, diePose);
        onceAnim(s, "harrek_shoot_%02d.png", 1, 21, 7, f, L,
                 [](double t) { return shootPose(t, 0.2); });
        onceAnim(s, "harrek_hit_%02d.png", 1, 24, 8, f, L, [](double t) {
            Pose p = stunPose(t);
            // The flash fades over the first 30% only: t = 0.15 gives 0.5. The stars and the
            // slight squash from stunPose last for the whole animation.
            p.flash = t < 0.3 ? 1 - t / 0.3 : 0;
            return p;
        });
        s.still("harrek_cookie_01.png", 40, 40, TrimMode::Centred, [](Canvas& c) {
            c.circle(20, 20, 18);
            c.fillOutline(hex(0xd9a05b), 3);
            // Only the first pair names its type; it fixes the element type of the list, and the
            // other braces are converted to it.
            for (auto [x, y] : {std::pair{13.0, 14.0}, {25.0, 12.0}, {18.0, 25.0}, {28.0, 24.0}}) {
                c.circle(x, y, 2.8);
                c.fill(hex(0x5a3213));
            }
        });
    }
    // Policeman: takes 999 stomps; box 0.4w x 0.8h at (-0.3w, -0.1h).
    {
        Figure f{110, 220, -55, -6, 70};
        CritterLook L;
        L.body = CritterLook::Body::Tall;
        L.skin = hex(0x2f5fc4);
        L.belly = hex(0xbcd0ff);
        L.accent = hex(0x1b2f66);
        L.hat = true;
        L.legs = 2;
        loopAnim(s, "policeman_walk_%02d.png", 1, 18, 9, f, L, walkPose);
        loopAnim(s, "policeman_stun_%02d.png", 1, 58, 12, f, L,
                 [](double t) { return stunPose(std::fmod(t * 3, 1.0)); });
    }
    // Wyssa: cannot be stomped; box 0.6w x h at (-0.2w, 0).
    {
        Figure f{120, 150, -60, 14, 45};
        CritterLook L;
        L.body = CritterLook::Body::Tall;
        L.skin = hex(0x3bb8a8);
        L.belly = hex(0xc8f2ea);
        L.accent = hex(0x4a2a6e);
        L.witchHat = true;
        L.legs = 2;
        loopAnim(s, "wyssa_walk_%02d.png", 1, 23, 8, f, L, walkPose);
        onceAnim(s, "wyssa_alarm_%02d.png", 1, 21, 7, f, L, alarmPose);
    }
    // Balance: a juggler on a ball; box 0.4w x 0.8h at (-0.3w, -0.1h); throws from
    // (-106, 66), (-66, 115) and (-92, 0).
    {
        // The frame is 212 px wide, so x = -106, where the low throw starts, is both the frame's
        // left edge and the figure's.
        Figure f{212, 320, -106, -18, 100};
        CritterLook L;
        L.body = CritterLook::Body::Rider;
        L.skin = hex(0xff8c2a);
        L.belly = hex(0xffe0b8);
        L.accent = hex(0x2a9df4);
        L.arms = true;
        L.ears = true;
        L.legs = 0;
        loopAnim(s, "balance_walk_sx_%02d.png", 1, 24, 8, f, L, walkPose);
        onceAnim(s, "balance_die_%02d.png", 1, 10, 5, f, L, diePose);
        // Makes three sets of 23 frames with 6 poses each, differing only in aim.
        aimedShots(s, "balance", 23, 6, f, L);
        onceAnim(s, "balance_warning_%02d.png", 1, 19, 6, f, L, alarmPose);
        projectile(s, "balance_ball_%02d.png", 1, 11, 6, 36, 18, hex(0x2a9df4), Shot::StripedBall);
    }
    // Mebbin, boss: box 0.6w x 0.6h at (-0.3w, -0.1h).
    {
        Figure f{240, 400, -128, 4, 82};
        CritterLook L;
        L.body = CritterLook::Body::Boar;
        L.skin = hex(0xd23c32);
        L.belly = hex(0xffb3a3);
        L.accent = hex(0x5c1a16);
        L.legs = 4;
        L.snout = true;
        L.tusks = true;
        L.horns = true;
        L.tail = true;
        loopAnim(s, "mebbin_stand_%02d.png", 1, 45, 9, f, L, [](double t) {
            Pose p;
            p.mouth = 0.15 + 0.15 * std::sin(t * 2 * M_PI);
            // Bobs between 0 and 4 px; the constant 2 keeps the feet from sinking below the floor
            // line.
            p.jump = 2 + 2 * std::sin(t * 2 * M_PI);
            return p;
        });
        onceAnim(s, "mebbin_die_%02d.png", 1, 12, 6, f, L, diePose);
        // 27 and 28 also serve as the take-off and the landing pose.
        s.anim(
            "mebbin_hit_%02d.png", 1, 28, f.w, f.h, TrimMode::Centred, TrimMode::Full,
            [](int i) { return i >= 27 ? double(i) : oncePhase(i, 1, 26, 8); },
            [=](Canvas& c, double v) {
                Pose p;
                // Frames 27 and 28 pass their own number as the phase, which keeps them apart from
                // the blow's phases. Small whole numbers are exact in a double, so comparing with
                // == works: 27 is a crouch and 28 is lifted by 14 px.
                if (v >= 27) {
                    p.squash = v == 27 ? 0.2 : 0;
                    p.jump = v == 28 ? 14 : 0;
                    p.mouth = 0.6;
                } else {
                    p = stunPose(v);
                    p.flash = v < 0.3 ? 1 - v / 0.3 : 0;
                }
                drawFigure(c, f, L, p);
            });
        loopAnim(s, "mebbin_run_%02d.png", 1, 8, 8, f, L, [](double t) {
            Pose p;
            p.walk = t;
            p.mouth = 0.5;
            return p;
        });
        loopAnim(s, "mebbin_special_%02d.png", 1, 35, 12, f, L, [](double t) {
            Pose p;
            // A full turn over the loop, so the last pose runs on into the first; the minus sign
            // sets the direction.
            p.spin = -t * 2 * M_PI;
            p.mouth = 0.8;
            return p;
        });
    }
    // Korrel: box 0.6w x h at (-0.2w, 0); aimed shots from about 100 px up.
    {
        Figure f{120, 180, -60, 14, 66};
        CritterLook L;
        L.body = CritterLook::Body::Tall;
        L.skin = hex(0x2aa6c4);
        L.belly = hex(0xbdf0ff);
        L.accent = hex(0xffe14a);
        L.antennae = true;
        L.arms = true;
        L.legs = 2;
        loopAnim(s, "korrel_walk_%02d.png", 1, 22, 11, f, L, walkPose);
        onceAnim(s, "korrel_die_%02d.png", 1, 13, 7, f, L, diePose);
        aimedShots(s, "korrel", 50, 10, f, L);
        // 1..10 the spark grows as it leaves the hand, 11..15 it flies.
        s.anim(
            "korrel_shot_%02d.png", 1, 15, 50, 50, TrimMode::Centred, TrimMode::Centred,
            [](int i) { return i <= 10 ? oncePhase(i, 1, 10, 5) : 2 + loopPhase(i, 11, 15, 5); },
            [](Canvas& c, double v) {
                // Phases up to 1 belong to the growing spark, which starts at 0.4 of its size; the
                // flying ones are moved up by 2 so that the two ranges cannot meet.
                double grow = v <= 1 ? 0.4 + 0.6 * v : 1;
                // The flying loop covers a fifth of a turn, after which a five-pointed star looks
                // the same, so the short loop closes without a visible step.
                double turn = v > 1 ? (v - 2) * 2 * M_PI / 5 : 0;
                // 15 is the radius of the circle outlined in FitPreview.cpp (0.6 of 50 px across).
                // The points reach 19.5 and the notches 9, so the star's outline runs both outside
                // and inside that circle.
                c.star(25, 25, 15 * 1.3 * grow, 15 * 0.6 * grow, turn);
                c.fillOutline(hex(0xffe14a), 2.5);
                c.circle(25, 25, 5 * grow);
                c.fill(hex(0xffffff));
            });
    }
    // Dulvo: a little smoke dragon; box 0.4w x 0.8h at (-0.3w, -0.1h); smoke from (-66, 92).
    {
        Figure f{160, 260, -86, -10, 84};
        CritterLook L;
        L.body = CritterLook::Body::Blob;
        L.skin = hex(0x8a8f99);
        L.belly = hex(0xdfe3ea);
        L.accent = hex(0xff6a2a);
        L.snout = true;
        L.tail = true;
        L.spikes = true;
        L.legs = 2;
        loopAnim(s, "dulvo_walk_%02d.png", 1, 22, 11, f, L, walkPose);
        onceAnim(s, "dulvo_die_%02d.png", 1, 12, 6, f, L, diePose);
        onceAnim(s, "dulvo_shoot_%02d.png", 1, 30, 10, f, L, [](double t) {
            Pose p;
            p.mouth = t < 0.5 ? t * 2 : 2 - t * 2;
            p.aim = 0.2;
            return p;
        });
        onceAnim(s, "dulvo_jump_%02d.png", 1, 23, 8, f, L, [](double t) {
            Pose p;
            // Half a sine: lifted 30 px at the middle and back on the floor at both ends. The
            // squash covers the first and last tenth, as crouch and landing.
            p.jump = std::sin(t * M_PI) * 30;
            p.squash = t < 0.1 || t > 0.9 ? 0.15 : 0;
            return p;
        });
        // 1..3 the puff forms, 4..8 it swirls.
        s.anim(
            "dulvo_smoke_%02d.png", 1, 8, 60, 60, TrimMode::Centred, TrimMode::Centred,
            [](int i) { return double(i); },
            [](Canvas& c, double v) {
                // Frames 1, 2 and 3 give 0.6, 0.8 and 1, so the puff is at full size before the
                // swirl begins at frame 4.
                double grow = v <= 3 ? 0.4 + 0.2 * v : 1;
                double turn = v > 3 ? (v - 4) * 0.25 : 0;
                for (int k = 0; k < 4; ++k) {
                    // Four puffs a quarter turn apart; from frame 4 on, each frame turns them by
                    // another 45 degrees. At full size they reach 10 + 15 = 25 px from the centre,
                    // which leaves room for the outline in the 60 px frame.
                    double a = k * M_PI / 2 + turn * M_PI;
                    c.circle(30 + std::cos(a) * 10 * grow, 30 + std::sin(a) * 10 * grow, 15 * grow);
                    c.fillOutline(hex(0xb9bec8), 2.5);
                }
                // Drawn last so that it covers the outlines of the four puffs where they cross in
                // the middle.
                c.circle(30, 30, 13 * grow);
                c.fill(hex(0xe3e6ec));
            });
    }
    // Plinna: a bee that calls for help; box 0.6w x 0.8h at (-0.2w, -0.1h).
    {
        Figure f{120, 160, -60, 14, 50};
        CritterLook L;
        L.body = CritterLook::Body::Round;
        L.skin = hex(0xffd21f);
        L.belly = hex(0xfff2a0);
        L.accent = hex(0x3a2a1a);
        L.antennae = true;
        L.stripes = true;
        L.legs = 2;
        loopAnim(s, "plinna_walk_%02d.png", 1, 11, 11, f, L, walkPose);
        onceAnim(s, "plinna_die_%02d.png", 1, 13, 7, f, L, diePose);
        onceAnim(s, "plinna_alarm_%02d.png", 1, 36, 12, f, L, alarmPose);
    }
    // Brakk, boss: as Harrek's box. Its warning frames are a swirl that turns into the
    // missile it throws (15..33, drawn at half size; body radius a quarter of the width).
    {
        Figure f{200, 320, -105, -12, 100};
        CritterLook L;
        L.body = CritterLook::Body::Tall;
        L.skin = hex(0x3f8a3a);
        L.belly = hex(0xc9f0a8);
        L.accent = hex(0xb02ad8);
        L.crown = true;
        L.spikes = true;
        L.arms = true;
        L.tail = true;
        L.legs = 2;
        loopAnim(s, "brakk_stand_%02d.png", 1, 25, 8, f, L, [](double t) {
            Pose p;
            p.mouth = 0.2 + 0.2 * std::sin(t * 2 * M_PI);
            return p;
        });
        loopAnim(s, "brakk_walk_%02d.png", 1, 23, 8, f, L, walkPose);
        onceAnim(s, "brakk_die_%02d.png", 1, 70, 14, f, L, diePose);
        onceAnim(s, "brakk_hit_%02d.png", 1, 19, 7, f, L, [](double t) {
            Pose p = stunPose(t);
            p.flash = t < 0.3 ? 1 - t / 0.3 : 0;
            return p;
        });
        onceAnim(s, "brakk_shoot_%02d.png", 1, 59, 12, f, L,
                 [](double t) { return shootPose(std::fmod(t * 2, 1.0), 0.3); });
        s.anim(
            "brakk_warning_%02d.png", 1, 33, 200, 200, TrimMode::Centred, TrimMode::Centred,
            [](int i) { return i <= 14 ? oncePhase(i, 1, 14, 7) : 2 + loopPhase(i, 15, 33, 6); },
            [](Canvas& c, double v) {
                if (v <= 1) { // a growing magic ring
                    // Grows from radius 20 to 90. With the stroke at 12 px by then, the ring ends
                    // at 96, inside the 100 px half width.
                    c.circle(100, 100, 20 + 70 * v);
                    c.stroke(hex(0xb02ad8), 6 + 6 * v, 0.9);
                    c.star(100, 100, 30 + 40 * v, 14 + 18 * v, v * 3);
                    c.fillOutline(hex(0xf0a8ff), 3, 0.8);
                } else {
                    double t = v - 2;
                    double pulse = 1 + 0.1 * std::sin(t * 2 * M_PI);
                    c.circle(100, 100, 68 * pulse);
                    c.fill(hex(0xf0a8ff), 0.45);
                    c.star(100, 100, 64 * pulse, 40, t * 2 * M_PI / 5);
                    c.fillOutline(hex(0xb02ad8), 5);
                    // This disc keeps radius 50, the body's quarter of the 200 px frame, while the
                    // glow and the star behind it pulse by 10%. The star turns a fifth of a circle
                    // per loop, as the korrel spark does.
                    c.circle(100, 100, 50);
                    c.fillOutline(hex(0xe070ff), 5);
                    c.circle(92, 90, 16);
                    c.fill(hex(0xffffff), 0.8);
                }
            });
    }
    // The classes no record places.
    {
        Figure f{100, 100, -40, 40, 30};
        CritterLook L;
        L.skin = hex(0x4f7dff);
        L.belly = hex(0xd0dcff);
        L.accent = hex(0x23357a);
        L.ears = true;
        loopAnim(s, "normal_walk_%02d.png", 1, 21, 7, f, L, walkPose);
        onceAnim(s, "normal_die_%02d.png", 1, 11, 6, f, L, diePose);
        // Starts as a copy, so the default Blob body and two legs are shared; grey colours, spikes
        // and horns in place of ears tell the two apart.
        CritterLook I = L;
        I.skin = hex(0xa8b0bd);
        I.belly = hex(0xe8ecf2);
        I.accent = hex(0x4a5260);
        I.spikes = true;
        I.ears = false;
        I.horns = true;
        loopAnim(s, "invincible_walk_%02d.png", 1, 21, 7, f, I, walkPose);
    }
    // The stamping ball and its shadow: the box on the clip node is 1.6 x the shadow's
    // width square, the ball's own size.
    s.still("ball.png", 160, 160, TrimMode::Centred, [](Canvas& c) {
        c.circle(80, 80, 62);
        c.fillOutline(hex(0x5a5f6a), 5);
        for (int k = 0; k < 8; ++k) {
            double a = k * M_PI / 4;
            // The base corners lie at 58, inside the ball's radius of 62, so no gap shows between
            // spike and ball. The tips reach 78 of the 80 px half width, leaving room for the
            // outline.
            c.polygon({{80 + std::cos(a - 0.2) * 58, 80 + std::sin(a - 0.2) * 58},
                       {80 + std::cos(a) * 78, 80 + std::sin(a) * 78},
                       {80 + std::cos(a + 0.2) * 58, 80 + std::sin(a + 0.2) * 58}});
            c.fillOutline(hex(0xd8dde6), 3);
        }
        c.circle(62, 62, 16);
        c.fill(hex(0xffffff), 0.35);
    });
    s.still("ball_shadow.png", 100, 30, TrimMode::Centred, [](Canvas& c) {
        c.ellipse(50, 15, 48, 13);
        c.fill(hex(0x000000), 0.35);
    });
    // Boss heads for the head-up display.
    auto head = [&s](const char* name, CritterLook L) {
        // The look is captured by value, so each head keeps its own even though H is changed
        // between the calls below.
        s.still(name, 80, 80, TrimMode::Full, [L](Canvas& c) {
            c.circle(40, 40, 36);
            c.fillOutline(hex(0xfff4d6), 3);
            CritterLook h = L;
            h.legs = 0;
            h.arms = false;
            h.tail = false;
            // A box 52 px wide and 58 px high inside the badge, with a default pose. Without legs,
            // arms and tail the round body reads as a head.
            drawCritter(c, 14, 14, 66, 72, h, CritterPose{});
        });
    };
    {
        CritterLook H;
        H.body = CritterLook::Body::Round;
        H.skin = hex(0x8a55d8);
        H.belly = hex(0xd6c2ff);
        H.horns = true;
        head("head_harrek.png", H);
        // H is carried on from head to head, so the order matters: the horns stay from Harrek to
        // Mebbin, and what Brakk does not have must be switched off again further down.
        H.skin = hex(0xd23c32);
        H.belly = hex(0xffb3a3);
        H.snout = true;
        H.tusks = true;
        head("head_mebbin.png", H);
        H.skin = hex(0x3f8a3a);
        H.belly = hex(0xc9f0a8);
        H.snout = false;
        H.tusks = false;
        H.horns = false;
        H.crown = true;
        head("head_brakk.png", H);
    }
}

} // namespace artgen
