/*
 * Steps a scripted level held directly as Chipmunk bodies and shapes. The constructor scales the
 * layout into the space and registers three contact handlers, which share one set of counters with
 * the level. frame() turns the script and the mover paths into velocities and then steps the
 * space, during which the handlers accept or refuse contacts and count them. Calling warmUp()
 * first keeps the settling frames out of the average that contactsPerFrame() gives.
 */
#include "bench/engine_physics/RawChipmunkLevel.h"

#include <cmath>

namespace bench {

namespace {

constexpr cpFloat kS = kMapScale;
constexpr int kWarmUpFrames = 600;

// Returning cpFalse here makes Chipmunk ignore the pair until it separates, so each touch is
// judged once and a refused pair never reaches onPreSolve.
cpBool onBegin(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* c = static_cast<RawChipmunkLevel::Counters*>(data);
    ++c->begins;
    const ContactByCategory contact(arb);
    cpShape* b = contact.b;
    const uint32_t ca = contact.categoryA;
    const uint32_t cb = contact.categoryB;
    // A circle passes up through a floor and meets it only when level or falling.
    if (ca == kFloor && cb == kProjectile) {
        return cpBodyGetVelocity(cpShapeGetBody(b)).y <= 0.0;
    }
    if (ca != kHero) {
        return cpFalse;
    }
    cpBody* hero = cpShapeGetBody(contact.a);
    switch (cb) {
    case kFloor: {
        const cpFloat floorBottom = cpShapeGetBB(b).b;
        // The line lies 0.6 of the half height below the body's position: with a half height of 50
        // and y = 200 it is 170, and a floor whose bottom edge is higher lets the hero through.
        const cpFloat feet = cpBodyGetPosition(hero).y - 0.3 * c->heroHalfHeight * 2.0;
        return floorBottom <= feet;
    }
    case kPlatform:
        return cpBodyGetVelocity(hero).y <= 0.5;
    case kActor:
    case kConveyor:
    case kDeadly:
        return cpFalse;
    default:
        return cpTrue;
    }
}

// Runs in each substep for each accepted pair still touching, which is why contactsPerFrame()
// divides by the substeps too.
cpBool onPreSolve(cpArbiter*, cpSpace*, cpDataPointer data) {
    ++static_cast<RawChipmunkLevel::Counters*>(data)->preSolves;
    return cpTrue;
}

void onSeparate(cpArbiter*, cpSpace*, cpDataPointer data) {
    ++static_cast<RawChipmunkLevel::Counters*>(data)->separates;
}

cpShapeFilter filterFor(uint32_t category, uint32_t mask) {
    return cpShapeFilterNew(CP_NO_GROUP, category, mask);
}

} // namespace

RawChipmunkLevel::RawChipmunkLevel() : layout_(makeLevelLayout()), space_(cpv(0, kGravityY)) {
    // The handlers write through this address, so the level must stay where it is while its space
    // is in use.
    space_.handleContacts(onBegin, onPreSolve, onSeparate, &counters_);
    counters_.heroHalfHeight = static_cast<float>(0.5 * layout_.heroH * kS);

    cpBody* ground = cpSpaceGetStaticBody(space_.get());
    for (const TerrainBox& t : layout_.terrain) {
        cpBB bb = cpBBNew(t.x * kS, t.y * kS, (t.x + t.w) * kS, (t.y + t.h) * kS);
        cpShape* s = space_.add(cpBoxShapeNew2(ground, bb, 0.0));
        // Chipmunk multiplies the values of both shapes: a circle on a floor gets friction 0.7 *
        // 0.7 = 0.49, while a wall's zero cancels friction and bounce for whatever touches it.
        cpShapeSetElasticity(s, t.category == kWall ? 0.0 : 0.7);
        cpShapeSetFriction(s, t.category == kWall ? 0.0 : 0.7);
        cpShapeSetFilter(s, filterFor(t.category, t.mask));
    }
    for (const MovingBox& m : layout_.movers) {
        cpBody* body = space_.add(cpBodyNewKinematic());
        cpBodySetPosition(body, cpv(m.x * kS, m.y * kS));
        cpShape* s = space_.add(cpBoxShapeNew(body, m.w * kS, m.h * kS, 0.0));
        cpShapeSetFriction(s, 0.7);
        cpShapeSetFilter(s, filterFor(m.category, 1));
        movers_.push_back(body);
    }
    {
        std::vector<float> outline = heroOutline(layout_.heroW, layout_.heroH);
        std::vector<cpVect> verts;
        for (size_t i = 0; i + 1 < outline.size(); i += 2) {
            verts.push_back(cpv(outline[i] * kS, outline[i + 1] * kS));
        }
        const cpFloat area = cpAreaForPoly(static_cast<int>(verts.size()), verts.data(), 0.0);
        // The infinite moment keeps the hero from ever turning.
        hero_ = space_.add(cpBodyNew(10.0 * area, INFINITY));
        cpBodySetPosition(hero_, cpv(layout_.heroX * kS, layout_.heroY * kS));
        cpShape* s = space_.add(cpPolyShapeNew(hero_, static_cast<int>(verts.size()), verts.data(),
                                               cpTransformIdentity, 0.0));
        cpShapeSetFriction(s, 0.7);
        // 510 sets bits 1 to 8 and leaves out bit 0.
        cpShapeSetFilter(s, filterFor(kHero, 510));
    }
    for (const Circle& c : layout_.circles) {
        const cpFloat r = c.radius * kS;
        cpBody* body = space_.add(
            cpBodyNew(10.0 * M_PI * r * r, cpMomentForCircle(10.0 * M_PI * r * r, 0, r, cpvzero)));
        cpBodySetPosition(body, cpv(c.x * kS, c.y * kS));
        cpShape* s = space_.add(cpCircleShapeNew(body, r, cpvzero));
        cpShapeSetElasticity(s, 1.0);
        cpShapeSetFriction(s, 0.7);
        cpShapeSetFilter(s, filterFor(kProjectile, 7));
        circles_.push_back(body);
    }
}

void RawChipmunkLevel::warmUp() {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }
    measuredStart_ = counters_.preSolves;
    measuredFrames_ = frame_;
}

double RawChipmunkLevel::contactsPerFrame() const {
    const long frames = frame_ - measuredFrames_;
    return frames > 0 ? static_cast<double>(counters_.preSolves - measuredStart_) /
                            static_cast<double>(frames * kSubsteps)
                      : 0.0;
}

void RawChipmunkLevel::frame() {
    // The time is that of the frame's end, where the step will have brought the movers.
    const float t = static_cast<float>(frame_ + 1) * kFrameSeconds;
    for (size_t i = 0; i < movers_.size(); ++i) {
        float x, y;
        moverPosition(layout_.movers[i], t, x, y);
        const cpVect target = cpv(x * kS, y * kS);
        // Measured from the real position, so errors do not add up: 2 units to go in 1/60 s gives
        // 120 units per second.
        cpBodySetVelocity(movers_[i], cpvmult(cpvsub(target, cpBodyGetPosition(movers_[i])),
                                              1.0 / kFrameSeconds));
    }
    const cpVect v = cpBodyGetVelocity(hero_);
    cpFloat vy = v.y;
    if (Script::wantsJump(frame_) && std::fabs(vy) < 100.0) {
        vy = Script::kJumpSpeed;
    }
    cpBodySetVelocity(hero_, cpv(Script::runVelocity(frame_), vy));
    if (Script::kicksCircles(frame_)) {
        const cpFloat heroX = cpBodyGetPosition(hero_).x;
        for (cpBody* c : circles_) {
            const cpFloat dir = cpBodyGetPosition(c).x < heroX ? 1.0 : -1.0;
            cpBodySetVelocity(c, cpv(dir * 120.0, 420.0));
        }
    }
    space_.step(kFrameSeconds, kSubsteps);
    ++frame_;
}

} // namespace bench
