/*
 * Draws a jointed cartoon hero from a pose and a look, and hands the stand, walk and jump frames
 * of each look to the Studio. drawHero() works in local pixels with the origin at the feet and y
 * pointing down, so the body lies at negative y. Hip, shoulder and head heights are derived from
 * one another, so a crouch carries the whole upper body along. Parts are painted back to front,
 * which makes the order of the calls part of the picture. paintHeroFrames() supplies lambdas that
 * turn a phase t into a HeroPose and call drawHero().
 */
#include "HeroArt.h"

#include <cmath>

namespace artgen {

namespace {

struct LookColours {
    // coloursOf() fills these by position, so the order here must match its lists.
    Rgb shirt, trousers, shoes, hair, skin, accent;
};

LookColours coloursOf(HeroLook look) {
    switch (look) {
    case HeroLook::Plain:
        return {hex(0xe8413c), hex(0x3a6fd8), hex(0xf4f4f4),
                hex(0x7a4a26), hex(0xffd2a6), hex(0xffffff)};
    case HeroLook::Sport:
        return {hex(0x2fb45a), hex(0x1f7a3c), hex(0xff8a1c),
                hex(0x7a4a26), hex(0xffd2a6), hex(0xffffff)};
    case HeroLook::Trendy:
        return {hex(0xc13cd8), hex(0xffc21f), hex(0x5a2a8a),
                hex(0x1a1a1a), hex(0xffd2a6), hex(0x38e0ff)};
    case HeroLook::Viking:
        return {hex(0x8a5a2b), hex(0x5c4326), hex(0x3d2a18),
                hex(0xf2b33a), hex(0xffd2a6), hex(0xc9ced6)};
    case HeroLook::Star:
        return {hex(0xfff05a), hex(0xffb81f), hex(0xffffff),
                hex(0xff8a1c), hex(0xffe3c4), hex(0xffffff)};
    }
    // Reached only for a value outside the enumerators; the colours are then value-initialised.
    return {};
}

// Works out knee and foot from two joint angles. Angles count from straight down, positive towards
// the right, which is forward. The bend is subtracted for the shin, so the foot trails behind the
// knee: with angle 0 and bend 0.25 the knee is 17 px below the hip, and the foot a further 16.5 px
// down and 4.2 px back.
void leg(Canvas& c, double hipX, double hipY, double angle, double bend, const LookColours& k,
         bool flared) {
    const double thigh = 17, shin = 17;
    double kneeX = hipX + std::sin(angle) * thigh;
    double kneeY = hipY + std::cos(angle) * thigh;
    double shinAngle = angle - bend;
    double footX = kneeX + std::sin(shinAngle) * shin;
    double footY = kneeY + std::cos(shinAngle) * shin;
    c.limb(hipX, hipY, kneeX, kneeY, k.trousers, 13);
    c.limb(kneeX, kneeY, footX, footY, k.trousers, flared ? 17 : 12);
    // The shoe starts 6 px behind the foot point and ends 11 px ahead of it, so it points the way
    // the hero faces.
    c.roundRect(footX - 6, footY - 4, 17, 9, 4);
    c.fillOutline(k.shoes, 2.5);
}

} // namespace

void drawHero(Canvas& c, double x, double y, double scale, HeroLook look, const HeroPose& p) {
    LookColours k = coloursOf(look);
    c.save();
    c.translate(x, y);
    c.scale(scale, scale);
    // Applied after the scale, so bob counts in the hero's own pixels and grows with him.
    c.translate(0, -p.bob);
    if (look == HeroLook::Star) { // the glow of the star's protection
        c.ellipse(4, -56, 30, 58);
        c.fill(hex(0xfff7a0), 0.45);
    }
    double crouch = p.crouch * 10;
    double hipY = -36 + crouch;
    // Moves the origin to the hip, turns and moves back, so that the lean pivots there. The legs
    // are drawn inside this rotation too.
    c.save();
    c.translate(0, hipY);
    c.rotate(p.lean);
    c.translate(0, -hipY);

    // Back limbs first, then the body, then the front limbs.
    double bend = 0.25 + p.crouch * 1.2;
    // The back leg takes the negated swing, so the two legs always move apart by equal angles.
    leg(c, -3, hipY, -p.legSwing, bend, k, look == HeroLook::Trendy);
    double shoulderY = hipY - 30;
    double armLen = 24 + 7 * p.armsUp;
    // Measured from straight down like the leg angles. Raising the arm fully adds 2.05 to the
    // resting 0.35, giving 2.4 radians, which puts the hand above the shoulder. The negated length
    // in the next call mirrors this arm to the left.
    double backArm = 0.35 - p.armSwing + p.armsUp * 2.05;
    c.limb(-4, shoulderY + 4, -4 + std::sin(backArm) * -armLen + 0,
           shoulderY + 4 + std::cos(backArm) * armLen, shade(k.shirt, 0.8), 10);

    // Torso.
    c.roundRect(-15, shoulderY - 4, 30, 38, 9);
    c.fillOutline(k.shirt, 3);
    switch (look) {
    case HeroLook::Sport:
        c.line(-9, shoulderY, -9, shoulderY + 30, k.accent, 3);
        c.line(9, shoulderY, 9, shoulderY + 30, k.accent, 3);
        break;
    case HeroLook::Viking:
        c.roundRect(-16, shoulderY - 6, 32, 10, 5); // fur collar
        c.fillOutline(hex(0xe8d6b0), 2.5);
        c.roundRect(-15, shoulderY + 22, 30, 6, 2); // belt
        c.fillOutline(hex(0x3d2a18), 2);
        break;
    case HeroLook::Star:
        c.star(0, shoulderY + 14, 10, 4.5, 0);
        c.fillOutline(hex(0xff8a1c), 2);
        break;
    case HeroLook::Trendy:
        c.circle(-5, shoulderY + 8, 3);
        c.fill(hex(0x38e0ff));
        c.circle(6, shoulderY + 18, 3);
        c.fill(hex(0x38e0ff));
        break;
    case HeroLook::Plain:
        c.roundRect(-6, shoulderY + 6, 12, 10, 3);
        c.fill(hex(0xffffff));
        break;
    }
    // Drawn after the torso so that the front thigh overlaps it, while the torso hides the top of
    // the back leg.
    leg(c, 4, hipY, p.legSwing, bend, k, look == HeroLook::Trendy);

    // Head.
    double headY = shoulderY - 22;
    c.circle(2, headY, 20);
    c.fillOutline(k.skin, 3);
    // The viking gets no cap of hair because the helmet covers that part; his hair colour is used
    // for the braid further down.
    if (look != HeroLook::Viking) { // hair: a cap of it with a fringe over the brow
        // Clears the path first, since cairo_arc would otherwise join the arc to the current point
        // with a line.
        cairo_new_path(c.cr());
        // With y down the angles run clockwise on screen: from the left, a little below the head's
        // centre, over the top to the upper right. The points after it zigzag back to the left as
        // the fringe.
        cairo_arc(c.cr(), 2, headY, 21, M_PI * 0.92, M_PI * 1.9);
        cairo_line_to(c.cr(), 20, headY - 8);
        cairo_line_to(c.cr(), 12, headY - 9);
        cairo_line_to(c.cr(), 7, headY - 4);
        cairo_line_to(c.cr(), 2, headY - 9);
        cairo_line_to(c.cr(), -8, headY - 2);
        cairo_line_to(c.cr(), -12, headY + 8);
        cairo_close_path(c.cr());
        c.fillOutline(k.hair, 3);
    }
    c.circle(-5, headY + 4, 4.5); // ear
    c.fillOutline(k.skin, 2);
    // Face: looking right.
    if (p.eyesClosed) {
        c.line(5, headY + 2, 10, headY + 2, kInk, 2.5);
        c.line(13, headY + 2, 18, headY + 2, kInk, 2.5);
    } else {
        c.ellipse(8, headY + 1, 3.6, 4.8);
        c.fillOutline(hex(0xffffff), 1.5);
        // The pupils sit a little right of the middle of the eyes (9.3 against 8, 16.6 against
        // 15.5), which turns the gaze forward.
        c.circle(9.3, headY + 1.5, 2);
        c.fill(kInk);
        c.ellipse(15.5, headY + 1, 3.2, 4.6);
        c.fillOutline(hex(0xffffff), 1.5);
        c.circle(16.6, headY + 1.5, 1.8);
        c.fill(kInk);
    }
    if (look == HeroLook::Trendy) { // sunglasses
        c.roundRect(4, headY - 3, 17, 8, 3);
        c.fillOutline(hex(0x1a1a1a), 1.5);
        c.line(4, headY, -5, headY - 1, kInk, 2);
    }
    // The mouth value picks one of three shapes and is not blended: above 0.5 open, below -0.5
    // sad, anything between a smile.
    if (p.mouth > 0.5) {
        c.ellipse(12, headY + 11, 3.6, 3.8);
        c.fillOutline(hex(0xa3202a), 1.5);
    } else {
        cairo_new_path(c.cr());
        if (p.mouth < -0.5) {
            // The upper part of a circle, so the corners hang down; the smile uses the lower part
            // of a circle placed 7 px higher.
            cairo_arc(c.cr(), 12, headY + 15, 4.5, M_PI * 1.15, M_PI * 1.85);
        } else {
            cairo_arc(c.cr(), 12, headY + 8, 4.5, M_PI * 0.15, M_PI * 0.85);
        }
        c.stroke(kInk, 2.2);
    }
    switch (look) {
    case HeroLook::Sport: // headband
        c.roundRect(-17, headY - 11, 38, 6, 3);
        c.fillOutline(hex(0xe8413c), 2);
        break;
    case HeroLook::Viking: { // helmet with horns and braids
        // The horns come before the dome, which then covers their roots; the rim line hides the
        // dome's flat lower edge.
        c.polygon({{-14, headY - 8}, {-24, headY - 24}, {-8, headY - 16}});
        c.fillOutline(hex(0xfffbe8), 2.5);
        c.polygon({{16, headY - 10}, {28, headY - 24}, {20, headY - 6}});
        c.fillOutline(hex(0xfffbe8), 2.5);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), 2, headY - 2, 21, M_PI, M_PI * 2);
        cairo_close_path(c.cr());
        c.fillOutline(k.accent, 3);
        c.line(-19, headY - 2, 23, headY - 2, hex(0xa07a2a), 4);
        c.roundRect(-20, headY - 2, 7, 22, 3);
        c.fillOutline(k.hair, 2);
        break;
    }
    case HeroLook::Star:
        c.star(-6, headY - 12, 7, 3, 0.3);
        c.fillOutline(hex(0xfff05a), 2);
        break;
    default:
        break;
    }
    // Front arm.
    double frontUp = p.frontArmUp >= 0 ? p.frontArmUp : p.armsUp;
    // A frontArmUp of 0 or more overrides armsUp for this arm only. With frontArmUp = 1 and no
    // swing the angle is 2.4 and the length 31, so the hand ends about 21 px right of the shoulder
    // joint and 23 px above it.
    double frontArm = 0.35 + p.armSwing + frontUp * 2.05;
    double frontLen = 24 + 7 * frontUp;
    double hx = 4 + std::sin(frontArm) * frontLen;
    double hy = shoulderY + 4 + std::cos(frontArm) * frontLen;
    c.limb(4, shoulderY + 4, hx, hy, k.shirt, 10);
    c.circle(hx, hy, 5);
    c.fillOutline(k.skin, 2);
    // The first restore undoes the lean, the second the position, scale and bob; they pair with
    // the two saves above.
    c.restore();
    c.restore();
}

void paintHeroFrames(Studio& studio) {
    // The body polygon puts the feet 32 px below the frame's centre and the hero's middle
    // 38 px left of it (128 x 160 frame): canvas (26, 112).
    constexpr int kW = 128, kH = 160;
    const FrameGeom g{kW, kH};
    // Offsets from the frame's centre with y up become canvas pixels with y down: 64 - 38 = 26 and
    // 80 + 32 = 112. Changing the frame size or these offsets moves the figure against its body.
    const double fx = g.x(-38), fy = g.y(-32);
    struct LookName {
        HeroLook look;
        const char* prefix;
    };
    const LookName looks[] = {{HeroLook::Plain, "tolvane"},
                              {HeroLook::Sport, "tolvane_sport"},
                              {HeroLook::Trendy, "tolvane_trendy"},
                              {HeroLook::Viking, "tolvane_viking"},
                              {HeroLook::Star, "tolvane_star"}};
    for (const LookName& ln : looks) {
        std::string prefix = ln.prefix;
        HeroLook look = ln.look;
        studio.anim(
            prefix + "_stand_%02d.png", 1, 27, kW, kH, TrimMode::Centred, TrimMode::Centred,
            [](int i) { return loopPhase(i, 1, 27, 9); },
            [=](Canvas& c, double t) {
                HeroPose p;
                double s = std::sin(t * 2 * M_PI);
                p.bob = 0;
                // Swings between 0 and 0.16 and so never goes negative; the hips sink by at most
                // 1.6 px, which reads as breathing.
                p.crouch = 0.08 + 0.08 * s;
                p.armSwing = 0.08 * s;
                p.eyesClosed = t > 0.85;
                drawHero(c, fx, fy, 1.0, look, p);
            });
        studio.anim(
            prefix + "_walk_%02d.png", 1, 22, kW, kH, TrimMode::Centred, TrimMode::Centred,
            [](int i) { return loopPhase(i, 1, 22, 11); },
            [=](Canvas& c, double t) {
                HeroPose p;
                double s = std::sin(t * 2 * M_PI);
                p.legSwing = 0.42 * s;
                // Opposite in sign to the leg swing, so the front arm goes back while the front
                // leg goes forward.
                p.armSwing = -0.7 * s;
                // The absolute cosine peaks twice a cycle, each time the legs pass each other, so
                // the hips dip once per step.
                p.crouch = 0.15 + 0.1 * std::fabs(std::cos(t * 2 * M_PI));
                p.lean = 0.08;
                p.mouth = 0;
                drawHero(c, fx, fy, 1.0, look, p);
            });
        // One parameter carries both halves of the jump: frames 9 to 14 have 1 added to their
        // phase, and the painter takes values above 1 as the fall and subtracts the 1 again.
        studio.anim(
            prefix + "_jump_%02d.png", 1, 14, kW, kH, TrimMode::Centred, TrimMode::Centred,
            [](int i) { return i <= 8 ? oncePhase(i, 1, 8, 4) : 1 + oncePhase(i, 9, 14, 3); },
            [=](Canvas& c, double t) {
                HeroPose p;
                if (t <= 1) { // going up: tuck, arms rise
                    // As t goes from 0 to 1 the crouch eases from 0.5 to 0.2 and the arms rise
                    // from 0.3 to 0.8.
                    p.crouch = 0.5 - 0.3 * t;
                    p.armsUp = 0.3 + 0.5 * t;
                    p.legSwing = 0.5;
                    p.mouth = 1;
                } else { // coming down: legs reach for the ground
                    double u = t - 1;
                    p.crouch = 0.1 + 0.2 * u;
                    p.armsUp = 0.5 - 0.4 * u;
                    p.armSwing = 0.3;
                    p.legSwing = 0.3 - 0.3 * u;
                }
                drawHero(c, fx, fy, 1.0, look, p);
            });
    }
}

} // namespace artgen
