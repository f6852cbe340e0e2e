/*
 * Copies a built level's shapes into a plain Chipmunk space and runs a hero through it without the
 * game's own objects. The constructor installs the contact rules, walks the source space to clone
 * its shapes and bodies, then measures the hero; frame() sets velocities, steps the space and
 * sends him back to the start when needed. The contact rules and frame() share state_: the height
 * is written before the first step, and a death is noted during a step and acted on after it.
 */
#include "bench/game/RawLevel1.h"

#include "actors/PhysicsCategory.h"
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

constexpr cpFloat kRun = 1.6 * 115.2; // the button's full power
constexpr cpFloat kJump = 27 * 19.2;
constexpr long kJumpEvery = 60; // frames
constexpr cpFloat kFloorPassShare = 0.6;
constexpr cpFloat kPatrolSpeed = 0.8 * 70.0; // points per second, as the level's walkers
constexpr long kPatrolTurn = 120;            // frames each way

namespace Cat = PhysicsCategory;

// The game's begin rules, reduced to what decides the physics.
cpBool onBegin(cpArbiter* arb, cpSpace*, cpDataPointer data) {
    auto* state = static_cast<RawLevel::State*>(data);
    const ContactByCategory contact(arb);
    if (contact.categoryA != Cat::Hero) {
        return cpFalse;
    }
    cpBody* hero = cpShapeGetBody(contact.a);
    const bool rising = cpBodyGetVelocity(hero).y > 0.5;
    switch (contact.categoryB) {
    case Cat::Floor:
        // With heroHeight 100 and the hero's y at 200, the floor's bottom edge must be at 140 or
        // lower to hold him. Chipmunk keeps ignoring a refused pair until its shapes separate, so
        // a floor met while rising stays open to him even once he begins to fall.
        return !rising && cpShapeGetBB(contact.b).b <=
                              cpBodyGetPosition(hero).y - kFloorPassShare * state->heroHeight;
    case Cat::Deadly:
        // Only noted here, because the space is locked during a step; frame() moves him
        // afterwards.
        state->died = true;
        return cpFalse;
    case Cat::Wall:
    case Cat::Border:
        return cpTrue;
    default:
        return cpFalse;
    }
}

cpBool onPreSolve(cpArbiter*, cpSpace*, cpDataPointer) {
    return cpTrue;
}

void onSeparate(cpArbiter*, cpSpace*, cpDataPointer) {}

struct Copy {
    RawSpace* space;
    const void* sourceHero;
    std::vector<cpBody*>* movers;
    cpBody* hero = nullptr;
    cpFloat endX = 0.0;
};

cpShape* cloneShape(cpShape* shape, cpBody* body) {
    const auto* owner = static_cast<const engine::PhysicsShape*>(cpShapeGetUserData(shape));
    cpShape* copy = nullptr;
    // A shape with no user data is read as a polygon, so it must really be one: the cpPolyShape
    // getters accept nothing else.
    switch (owner ? owner->getType() : engine::PhysicsShape::Type::POLYGON) {
    case engine::PhysicsShape::Type::CIRCLE:
        copy = cpCircleShapeNew(body, cpCircleShapeGetRadius(shape), cpCircleShapeGetOffset(shape));
        break;
    case engine::PhysicsShape::Type::EDGESEGMENT:
        copy = cpSegmentShapeNew(body, cpSegmentShapeGetA(shape), cpSegmentShapeGetB(shape),
                                 cpSegmentShapeGetRadius(shape));
        break;
    default: {
        std::vector<cpVect> verts(static_cast<size_t>(cpPolyShapeGetCount(shape)));
        for (int i = 0; i < cpPolyShapeGetCount(shape); ++i) {
            verts[static_cast<size_t>(i)] = cpPolyShapeGetVert(shape, i);
        }
        // The raw constructor builds no convex hull, so the vertices go in exactly as the source
        // polygon holds them.
        copy = cpPolyShapeNewRaw(body, static_cast<int>(verts.size()), verts.data(),
                                 cpPolyShapeGetRadius(shape));
        break;
    }
    }
    cpShapeSetFilter(copy, cpShapeGetFilter(shape));
    cpShapeSetFriction(copy, cpShapeGetFriction(shape));
    cpShapeSetElasticity(copy, cpShapeGetElasticity(shape));
    return copy;
}

void copyShape(cpShape* shape, void* data) {
    auto* c = static_cast<Copy*>(data);
    cpBody* source = cpShapeGetBody(shape);
    cpBody* body = nullptr;
    if (cpBodyGetUserData(source) == c->sourceHero) {
        if (!c->hero) {
            c->hero = cpBodyNew(cpBodyGetMass(source), cpBodyGetMoment(source));
            cpBodySetPosition(c->hero, cpBodyGetPosition(source));
            c->space->add(c->hero);
        }
        body = c->hero;
    } else {
        // What moves in the game (enemies on their paths) moves here too, to and fro.
        const bool moving = cpBodyGetType(source) == CP_BODY_TYPE_KINEMATIC;
        // Each of these shapes gets a body of its own, even where several shared one in the
        // source. A dynamic body other than the hero's becomes static.
        body = moving ? cpBodyNewKinematic() : cpBodyNewStatic();
        cpBodySetPosition(body, cpBodyGetPosition(source));
        cpBodySetAngle(body, cpBodyGetAngle(source));
        c->space->add(body);
        if (moving) {
            cpBodySetVelocity(body, cpv(kPatrolSpeed, 0.0));
            c->movers->push_back(body);
        }
    }
    c->space->add(cloneShape(shape, body));
    c->endX = std::max(c->endX, cpShapeGetBB(shape).r);
}

} // namespace

RawLevel::RawLevel(cpSpace* source, const void* hero, int substeps, cpFloat loop)
    : space_(cpSpaceGetGravity(source)), loop_(loop), substeps_(substeps) {
    // The contact rules write through this address, so the RawLevel must stay where it was built.
    space_.handleContacts(onBegin, onPreSolve, onSeparate, &state_);
    Copy copy{&space_, hero, &movers_};
    cpSpaceEachShape(source, copyShape, &copy);
    hero_ = copy.hero;
    endX_ = copy.endX;
    if (hero_) {
        cpSpaceReindexStatic(space_.get());
        start_ = cpBodyGetPosition(hero_);
        cpBodySetMoment(hero_, INFINITY); // no rotation, as the hero's body
        state_.heroHeight = 0.0;
        for (cpShape* shape : space_.shapes()) {
            if (cpShapeGetBody(shape) == hero_) {
                const cpBB bb = cpShapeGetBB(shape);
                // An outline 70 points tall gives a height of 100, which puts the floor limit in
                // onBegin 60 points below his position.
                state_.heroHeight = (bb.t - bb.b) / 0.7; // the outline covers 0.7 of him
            }
        }
    }
}

void RawLevel::frame(float dt) {
    if (!hero_) {
        return;
    }
    cpVect v = cpBodyGetVelocity(hero_);
    v.x = kRun;
    // A jump falls due on frames 60, 120 and so on; if he is moving vertically just then, it is
    // skipped until the next multiple.
    if (++frame_ % kJumpEvery == 0 && std::abs(v.y) < 0.05) {
        v.y = kJump;
    }
    cpBodySetVelocity(hero_, v);
    if (frame_ % kPatrolTurn == 0) {
        for (cpBody* mover : movers_) {
            // The turn comes before the step, so the first leg lasts 119 steps and the later ones
            // 120.
            cpBodySetVelocity(mover, cpvneg(cpBodyGetVelocity(mover)));
        }
    }
    space_.step(static_cast<cpFloat>(dt), substeps_);
    const cpFloat x = cpBodyGetPosition(hero_).x;
    // frame_ runs on through a restart, so jumps and patrol turns keep their rhythm.
    if (state_.died || x > endX_ - 100.0 || x > start_.x + loop_) {
        state_.died = false;
        cpBodySetPosition(hero_, start_);
        cpBodySetVelocity(hero_, cpvzero);
        cpSpaceReindexShapesForBody(space_.get(), hero_);
    }
}

} // namespace bench
