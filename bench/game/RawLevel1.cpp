#include "bench/game/RawLevel1.h"

#include "actors/PhysicsCategory.h"
#include "engine/physics/ChipmunkBanner.h"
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
    cpShape* a;
    cpShape* b;
    cpArbiterGetShapes(arb, &a, &b);
    auto ca = static_cast<int>(cpShapeGetFilter(a).categories);
    auto cb = static_cast<int>(cpShapeGetFilter(b).categories);
    if (ca > cb) {
        std::swap(a, b);
        std::swap(ca, cb);
    }
    if (ca != Cat::Hero) {
        return cpFalse;
    }
    cpBody* hero = cpShapeGetBody(a);
    const bool rising = cpBodyGetVelocity(hero).y > 0.5;
    switch (cb) {
    case Cat::Floor:
        return !rising &&
               cpShapeGetBB(b).b <= cpBodyGetPosition(hero).y - kFloorPassShare * state->heroHeight;
    case Cat::Deadly:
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

void onPostSolve(cpArbiter*, cpSpace*, cpDataPointer) {}

void onSeparate(cpArbiter*, cpSpace*, cpDataPointer) {}

struct Copy {
    cpSpace* space;
    const void* sourceHero;
    RawLevel* level;
    std::vector<cpBody*>* bodies;
    std::vector<cpShape*>* shapes;
    std::vector<cpBody*>* movers;
    cpBody* hero = nullptr;
    cpFloat endX = 0.0;
};

cpShape* cloneShape(cpShape* shape, cpBody* body) {
    const auto* owner = static_cast<const engine::PhysicsShape*>(cpShapeGetUserData(shape));
    cpShape* copy = nullptr;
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
            cpSpaceAddBody(c->space, c->hero);
            c->bodies->push_back(c->hero);
        }
        body = c->hero;
    } else {
        // What moves in the game (enemies on their paths) moves here too, to and fro.
        const bool moving = cpBodyGetType(source) == CP_BODY_TYPE_KINEMATIC;
        body = moving ? cpBodyNewKinematic() : cpBodyNewStatic();
        cpBodySetPosition(body, cpBodyGetPosition(source));
        cpBodySetAngle(body, cpBodyGetAngle(source));
        cpSpaceAddBody(c->space, body);
        c->bodies->push_back(body);
        if (moving) {
            cpBodySetVelocity(body, cpv(kPatrolSpeed, 0.0));
            c->movers->push_back(body);
        }
    }
    cpShape* copy = cloneShape(shape, body);
    cpSpaceAddShape(c->space, copy);
    c->shapes->push_back(copy);
    c->endX = std::max(c->endX, cpShapeGetBB(shape).r);
}

} // namespace

RawLevel::RawLevel(cpSpace* source, const void* hero, int substeps, cpFloat loop)
    : loop_(loop), substeps_(substeps) {
    space_ = engine::newQuietChipmunkSpace();
    cpSpaceSetGravity(space_, cpSpaceGetGravity(source));
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space_);
    h->beginFunc = onBegin;
    h->preSolveFunc = onPreSolve;
    h->postSolveFunc = onPostSolve;
    h->separateFunc = onSeparate;
    h->userData = &state_;
    Copy copy{space_, hero, this, &bodies_, &shapes_, &movers_};
    cpSpaceEachShape(source, copyShape, &copy);
    hero_ = copy.hero;
    endX_ = copy.endX;
    if (hero_) {
        cpSpaceReindexStatic(space_);
        start_ = cpBodyGetPosition(hero_);
        cpBodySetMoment(hero_, INFINITY); // no rotation, as the hero's body
        state_.heroHeight = 0.0;
        for (cpShape* shape : shapes_) {
            if (cpShapeGetBody(shape) == hero_) {
                const cpBB bb = cpShapeGetBB(shape);
                state_.heroHeight = (bb.t - bb.b) / 0.7; // the outline covers 0.7 of him
            }
        }
    }
}

RawLevel::~RawLevel() {
    for (cpShape* shape : shapes_) {
        cpSpaceRemoveShape(space_, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : bodies_) {
        cpSpaceRemoveBody(space_, body);
        cpBodyFree(body);
    }
    cpSpaceFree(space_);
}

void RawLevel::frame(float dt) {
    if (!hero_) {
        return;
    }
    cpVect v = cpBodyGetVelocity(hero_);
    v.x = kRun;
    if (++frame_ % kJumpEvery == 0 && std::abs(v.y) < 0.05) {
        v.y = kJump;
    }
    cpBodySetVelocity(hero_, v);
    if (frame_ % kPatrolTurn == 0) {
        for (cpBody* mover : movers_) {
            cpBodySetVelocity(mover, cpvneg(cpBodyGetVelocity(mover)));
        }
    }
    const cpFloat step = static_cast<cpFloat>(dt) / substeps_;
    for (int i = 0; i < substeps_; ++i) {
        cpSpaceStep(space_, step);
    }
    const cpFloat x = cpBodyGetPosition(hero_).x;
    if (state_.died || x > endX_ - 100.0 || x > start_.x + loop_) {
        state_.died = false;
        cpBodySetPosition(hero_, start_);
        cpBodySetVelocity(hero_, cpvzero);
        cpSpaceReindexShapesForBody(space_, hero_);
    }
}

} // namespace bench
