/*
 * Draws one cartoon animal from simple shapes into a box given by its left, top, right and feet
 * coordinates. The look picks the body and the extras, the pose moves them, and most sizes are
 * shares of the box's width or height. Painting runs from back to front: legs, tail, ball, body,
 * head, face, headgear, arm. bodyTop, bodyBottom and the head's hx, hy and hr are settled along
 * the way and later parts hang on them, so the order of the blocks matters. The result is painted
 * once at the end with the pose's opacity.
 */
#include "CritterArt.h"

#include <cmath>

namespace artgen {

namespace {

void eye(Canvas& c, double x, double y, double r, const CritterPose& p, double lookX,
         double lookY) {
    // Crosses replace the eye completely, so a dead figure that is also stunned gets no rolling
    // pupils.
    if (p.dead) {
        c.line(x - r * 0.7, y - r * 0.7, x + r * 0.7, y + r * 0.7, kInk, r * 0.45);
        c.line(x - r * 0.7, y + r * 0.7, x + r * 0.7, y - r * 0.7, kInk, r * 0.45);
        return;
    }
    c.ellipse(x, y, r, r * 1.15);
    c.fillOutline(hex(0xffffff), std::fmax(1.5, r * 0.22));
    double pr = r * 0.5;
    // A negative stun means not stunned, while 0 is already a valid phase. One unit is a full
    // turn: at 0.25 the look is (0, 0.5), straight down.
    if (p.stun >= 0) { // dizzy: pupils roll
        lookX = std::cos(p.stun * 2 * M_PI) * 0.5;
        lookY = std::sin(p.stun * 2 * M_PI) * 0.5;
    }
    c.circle(x + lookX * r * 0.45, y + lookY * r * 0.45, pr);
    c.fill(kInk);
    c.circle(x + lookX * r * 0.45 - pr * 0.35, y + lookY * r * 0.45 - pr * 0.35, pr * 0.3);
    c.fill(hex(0xffffff));
}

} // namespace

void drawCritter(Canvas& c, double x0, double top, double x1, double feet, const CritterLook& L,
                 const CritterPose& p) {
    double W = x1 - x0, H = feet - top;
    // Calls itself once with skin and belly mixed up to 70% towards white; accents and ink keep
    // their colours. The copy's flash is set to 0, without which the calls would never end.
    if (p.flash > 0) { // a hit lights the whole figure up
        CritterLook lit = L;
        lit.skin = mix(L.skin, hex(0xffffff), p.flash * 0.7);
        lit.belly = mix(L.belly, hex(0xffffff), p.flash * 0.7);
        CritterPose plain = p;
        plain.flash = 0;
        drawCritter(c, x0, top, x1, feet, lit, plain);
        return;
    }
    double ow = std::fmax(2.5, H / 30); // outline width
    // Overlapping parts must fade as one figure. Painted one by one with alpha, the body would
    // show the legs behind it.
    cairo_push_group(c.cr());
    c.save();
    double cx = (x0 + x1) / 2;
    // Death squashes towards the feet; spins turn about the middle.
    c.translate(cx, feet);
    // At squash 1 the figure is 1.3 times as wide and a quarter as high, and the feet stay put
    // because the origin is at the feet.
    c.scale(1 + p.squash * 0.3, 1 - p.squash * 0.75);
    c.translate(-cx, -feet);
    if (p.spin != 0) {
        c.translate(cx, feet - H / 2);
        c.rotate(p.spin);
        c.translate(-cx, -(feet - H / 2));
    }
    // Cairo applies the latest transform to the points first, so the lift is squashed together
    // with the figure: a jump of 20 at full squash raises it by 5.
    c.translate(0, -p.jump);

    double step = std::sin(p.walk * 2 * M_PI);
    // The bob peaks when step is 0, with the legs passing each other, so twice per walk cycle. It
    // lifts only bodyTop; bodyBottom stays on the legs and the body stretches a little.
    double bob = std::fabs(std::cos(p.walk * 2 * M_PI)) * H * 0.03;
    double legH = L.legs > 0 ? H * (L.body == CritterLook::Body::Tall ? 0.28 : 0.2) : 0;
    if (L.body == CritterLook::Body::Rider) {
        legH = 0;
    }
    // The extra 4% of H lets the body overlap the tops of the legs, which start at feet - legH, so
    // no gap shows.
    double bodyBottom = feet - legH + H * 0.04;
    double bodyTop = top + H * 0.04 - bob;

    // Legs.
    auto legAt = [&](double lx, double phase) {
        double dx = phase * W * 0.07;
        c.limb(lx, bodyBottom - H * 0.04, lx + dx, feet - H * 0.03, shade(L.skin, 0.85),
               std::fmax(6, W * 0.09));
        c.ellipse(lx + dx - W * 0.03, feet - H * 0.03, W * 0.075, H * 0.035 + 1.5);
        c.fillOutline(L.accent, ow * 0.8);
    };
    if (L.legs >= 2) {
        // From left to right the four legs get -step, step, -step, step, so neighbours swing
        // against each other. The outer pair is drawn first and lies behind.
        if (L.legs >= 4) {
            legAt(x0 + W * 0.2, -step);
            legAt(x0 + W * 0.75, step);
        }
        legAt(x0 + W * 0.35, step);
        legAt(x0 + W * 0.6, -step);
    }
    if (L.tail) {
        c.polygon({{x1 - W * 0.12, bodyBottom - H * 0.25},
                   {x1 + W * 0.02, bodyBottom - H * 0.45 - step * 3},
                   {x1 - W * 0.02, bodyBottom - H * 0.12}});
        c.fillOutline(shade(L.skin, 0.85), ow);
    }
    if (L.body == CritterLook::Body::Rider) { // balancing on a ball
        double br = std::fmin(W * 0.32, H * 0.22);
        double bx = cx, by = feet - br;
        c.circle(bx, by, br);
        c.fillOutline(L.accent, ow);
        c.save();
        c.translate(bx, by);
        // Angles grow clockwise with y down, so the minus rolls the ball to the left as walk
        // grows, the way the face looks, one turn per cycle. The white bar is what makes the
        // turning visible.
        c.rotate(-p.walk * 2 * M_PI);
        c.line(-br, 0, br, 0, hex(0xffffff), br * 0.25);
        c.restore();
        // The body now ends just below the top of the ball; the blocks after this one work with
        // the new value.
        bodyBottom = by - br * 0.9;
    }

    // Body.
    double bx0 = x0 + W * 0.06, bx1 = x1 - W * 0.06;
    switch (L.body) {
    case CritterLook::Body::Blob:
    case CritterLook::Body::Round:
    case CritterLook::Body::Rider:
        c.ellipse(cx, (bodyTop + bodyBottom) / 2, (bx1 - bx0) / 2, (bodyBottom - bodyTop) / 2);
        break;
    case CritterLook::Body::Bird:
        // Fills only the lower 60% of the body's height, which leaves the upper part for the neck
        // and head.
        c.ellipse(cx + W * 0.08, bodyBottom - (bodyBottom - bodyTop) * 0.3, (bx1 - bx0) * 0.42,
                  (bodyBottom - bodyTop) * 0.3);
        break;
    case CritterLook::Body::Boar:
        c.ellipse(cx + W * 0.04, (bodyTop + bodyBottom) / 2 + H * 0.06, (bx1 - bx0) * 0.5,
                  (bodyBottom - bodyTop) * 0.42);
        break;
    case CritterLook::Body::Tall:
        c.roundRect(bx0 + W * 0.08, bodyTop + H * 0.22, (bx1 - bx0) * 0.84,
                    bodyBottom - bodyTop - H * 0.22, W * 0.2);
        break;
    }
    c.fillOutline(L.skin, ow);
    // Belly patch.
    if (L.body != CritterLook::Body::Bird) {
        double byc = (bodyTop + bodyBottom) / 2 + H * 0.12;
        c.ellipse(cx - W * 0.05, byc, W * 0.22, (bodyBottom - bodyTop) * 0.22);
        c.fill(L.belly);
    }
    if (L.stripes) {
        c.save();
        // Inset by the outline width, so that the bands do not paint over the outline. The clip
        // lasts until the restore.
        c.ellipse(cx, (bodyTop + bodyBottom) / 2, (bx1 - bx0) / 2 - ow,
                  (bodyBottom - bodyTop) / 2 - ow);
        cairo_clip(c.cr());
        for (int k = 0; k < 2; ++k) {
            double sy = bodyTop + (bodyBottom - bodyTop) * (0.55 + 0.22 * k);
            c.roundRect(x0, sy, W, (bodyBottom - bodyTop) * 0.1, 2);
            c.fill(L.accent);
        }
        c.restore();
    }
    if (L.spikes) {
        for (int i = 0; i < 4; ++i) {
            double sx = bx0 + W * (0.25 + 0.17 * i);
            double sy = bodyTop + (L.body == CritterLook::Body::Tall ? H * 0.24 : H * 0.05);
            c.polygon({{sx - W * 0.06, sy + H * 0.04},
                       {sx, sy - H * 0.1},
                       {sx + W * 0.06, sy + H * 0.04}});
            c.fillOutline(L.accent, ow * 0.8);
        }
    }

    // Head: Bird and Tall have a separate head, the others carry the face on the body.
    double hx = cx - W * 0.12, hy = bodyTop + (bodyBottom - bodyTop) * 0.35, hr = H * 0.16;
    // hx, hy and hr start with values for bodies without a head of their own. Ears, horns, eyes,
    // mouth and hats are all placed in units of hr around (hx, hy), so a new body type with a
    // separate head must set these three here.
    if (L.body == CritterLook::Body::Bird) {
        double nx = cx - W * 0.12;
        // The neck ends inside the head circle drawn after it, and both shift by step * 2, so they
        // stay joined while walking.
        c.limb(nx + W * 0.05, bodyBottom - (bodyBottom - bodyTop) * 0.45, nx - step * 2,
               bodyTop + H * 0.2, L.skin, W * 0.14);
        hx = nx - step * 2;
        hy = bodyTop + H * 0.16;
        hr = H * 0.13;
        c.circle(hx, hy, hr);
        c.fillOutline(L.skin, ow);
    } else if (L.body == CritterLook::Body::Tall) {
        hx = cx - W * 0.04;
        hr = std::fmin(W * 0.3, H * 0.16);
        hy = bodyTop + hr;
        c.circle(hx, hy, hr);
        c.fillOutline(L.skin, ow);
    }
    if (L.ears) {
        c.polygon({{hx - hr * 0.9, hy - hr * 0.3},
                   {hx - hr * 0.8, hy - hr * 1.5},
                   {hx - hr * 0.1, hy - hr * 0.8}});
        c.fillOutline(shade(L.skin, 0.85), ow);
        c.polygon({{hx + hr * 0.3, hy - hr * 0.8},
                   {hx + hr * 0.9, hy - hr * 1.5},
                   {hx + hr * 1.0, hy - hr * 0.3}});
        c.fillOutline(shade(L.skin, 0.85), ow);
    }
    if (L.horns) {
        c.polygon({{hx - hr * 0.7, hy - hr * 0.6},
                   {hx - hr * 1.2, hy - hr * 1.7},
                   {hx - hr * 0.2, hy - hr * 0.9}});
        c.fillOutline(hex(0xfff4d6), ow);
        c.polygon({{hx + hr * 0.3, hy - hr * 0.9},
                   {hx + hr * 1.1, hy - hr * 1.7},
                   {hx + hr * 0.8, hy - hr * 0.5}});
        c.fillOutline(hex(0xfff4d6), ow);
    }
    if (L.antennae) {
        c.line(hx - hr * 0.3, hy - hr * 0.8, hx - hr * 0.8, hy - hr * 1.8 + step * 2, kInk, ow);
        c.circle(hx - hr * 0.8, hy - hr * 1.8 + step * 2, hr * 0.22);
        c.fillOutline(L.accent, ow * 0.7);
        c.line(hx + hr * 0.3, hy - hr * 0.8, hx + hr * 0.6, hy - hr * 1.8 - step * 2, kInk, ow);
        c.circle(hx + hr * 0.6, hy - hr * 1.8 - step * 2, hr * 0.22);
        c.fillOutline(L.accent, ow * 0.7);
    }

    // Face, looking left (down or up when aiming).
    double er = L.bigEyes ? hr * 0.5 : hr * 0.36;
    // y grows downwards, so a positive aim looks up.
    double lookY = -p.aim * 0.6;
    eye(c, hx - hr * 0.55, hy - hr * 0.2, er, p, -0.6, lookY);
    eye(c, hx + hr * 0.25, hy - hr * 0.25, er * 0.9, p, -0.6, lookY);
    if (L.beak) {
        double open = p.mouth * hr * 0.4;
        c.polygon({{hx - hr * 0.8, hy + hr * 0.05},
                   {hx - hr * 1.9, hy + hr * 0.25 - open},
                   {hx - hr * 0.8, hy + hr * 0.45}});
        c.fillOutline(L.accent, ow * 0.8);
        if (open > 0) {
            c.polygon({{hx - hr * 0.8, hy + hr * 0.45},
                       {hx - hr * 1.7, hy + hr * 0.45 + open},
                       {hx - hr * 0.8, hy + hr * 0.6}});
            c.fillOutline(L.accent, ow * 0.8);
        }
    } else if (L.snout) {
        c.ellipse(hx - hr * 1.05, hy + hr * 0.45, hr * 0.45, hr * 0.35);
        c.fillOutline(shade(L.skin, 1.25), ow);
        c.circle(hx - hr * 1.2, hy + hr * 0.42, hr * 0.08);
        c.fill(kInk);
        c.circle(hx - hr * 0.9, hy + hr * 0.42, hr * 0.08);
        c.fill(kInk);
        if (L.tusks) {
            c.polygon({{hx - hr * 0.8, hy + hr * 0.7},
                       {hx - hr * 0.95, hy + hr * 1.2},
                       {hx - hr * 0.6, hy + hr * 0.75}});
            c.fillOutline(hex(0xffffff), ow * 0.7);
        }
    } else {
        // The 0.08 keeps a closed mouth visible as a thin line.
        double mw = hr * 0.5, mh = hr * (0.08 + 0.45 * p.mouth);
        c.ellipse(hx - hr * 0.35, hy + hr * 0.55, mw, mh);
        c.fillOutline(hex(0x8a1f2c), ow * 0.8);
    }
    if (L.hat) {
        c.roundRect(hx - hr * 1.05, hy - hr * 1.35, hr * 2.0, hr * 0.75, hr * 0.25);
        c.fillOutline(L.accent, ow);
        c.roundRect(hx - hr * 1.4, hy - hr * 0.72, hr * 1.8, hr * 0.25, hr * 0.1);
        c.fillOutline(shade(L.accent, 0.7), ow);
        c.star(hx - hr * 0.05, hy - hr * 1.0, hr * 0.22, hr * 0.1, 0);
        c.fill(hex(0xffd21f));
    }
    if (L.witchHat) {
        c.polygon({{hx - hr * 0.9, hy - hr * 0.7},
                   {hx + hr * 0.6, hy - hr * 3.0},
                   {hx + hr * 0.9, hy - hr * 0.7}});
        c.fillOutline(L.accent, ow);
        c.ellipse(hx, hy - hr * 0.7, hr * 1.5, hr * 0.28);
        c.fillOutline(L.accent, ow);
    }
    if (L.crown) {
        c.polygon({{hx - hr * 0.8, hy - hr * 0.75},
                   {hx - hr * 0.9, hy - hr * 1.5},
                   {hx - hr * 0.4, hy - hr * 1.1},
                   {hx, hy - hr * 1.7},
                   {hx + hr * 0.4, hy - hr * 1.1},
                   {hx + hr * 0.9, hy - hr * 1.5},
                   {hx + hr * 0.8, hy - hr * 0.75}});
        c.fillOutline(hex(0xffd21f), ow);
    }
    if (L.arms) { // the throwing arm hangs at rest and swings forward, up or down to throw
        bool tall = L.body == CritterLook::Body::Tall;
        double sx = tall ? bx0 + (bx1 - bx0) * 0.3 : cx - W * 0.2;
        double sy = tall ? bodyTop + H * 0.34 : (bodyTop + bodyBottom) / 2;
        double reach = tall ? H * 0.28 : W * 0.35;
        // The angle is measured from straight down towards the left. At rest with arm 0 it is 0.1
        // * pi, or 18 degrees; a full throw with aim 0 gives 0.65 * pi, or 117 degrees, so the
        // hand ends above the shoulder. Aim 1 adds 0.6 radians and lifts it further.
        double ang = M_PI * (0.1 + 0.55 * p.arm) + p.aim * p.arm * 0.6;
        double ex = sx - std::sin(ang) * reach, ey = sy + std::cos(ang) * reach;
        c.limb(sx, sy, ex, ey, shade(L.skin, 0.9), std::fmax(8, W * 0.1));
        c.circle(ex, ey, std::fmax(5, W * 0.065));
        c.fillOutline(L.belly, ow * 0.8);
    }
    // Ends squash, spin and jump, so the stars and the alarm mark keep their place in the box.
    c.restore();

    // Things around the figure.
    if (p.stun >= 0) {
        for (int i = 0; i < 3; ++i) {
            // Three stars 120 degrees apart circle on a flat ellipse, one round per unit of stun;
            // a also turns each star.
            double a = p.stun * 2 * M_PI + i * 2 * M_PI / 3;
            c.star(cx + std::cos(a) * W * 0.3, top + H * 0.05 + std::sin(a) * H * 0.06,
                   H * 0.07 + 2, H * 0.03 + 1, a);
            c.fillOutline(hex(0xffe14a), ow * 0.7);
        }
    }
    if (p.alarm > 0) {
        double s = p.alarm;
        double ax = x1 - W * 0.15, ay = top + H * 0.08;
        c.circle(ax, ay, H * 0.11 * s + 1);
        c.fillOutline(hex(0xff3b30), ow);
        c.roundRect(ax - H * 0.02 * s, ay - H * 0.07 * s, H * 0.04 * s + 0.5, H * 0.09 * s + 0.5,
                    2);
        c.fill(hex(0xffffff));
        c.circle(ax, ay + H * 0.055 * s, H * 0.022 * s + 0.5);
        c.fill(hex(0xffffff));
    }
    // Matches the push above. The early return for flash comes before that push, so each push has
    // its pop.
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), p.alpha);
}

} // namespace artgen
