/*
 * Wraps a plain Chipmunk space for benchmarks: bodies and shapes are added and recorded, contacts
 * go to one default handler, and step advances the simulation. ContactByCategory puts a contact's
 * two shapes in a fixed order for such a handler.
 */
#include "bench/support/RawSpace.h"

#include "engine/physics/ChipmunkBanner.h"

#include <utility>

namespace bench {

namespace {
void ignorePostSolve(cpArbiter*, cpSpace*, cpDataPointer) {}
} // namespace

RawSpace::RawSpace(cpVect gravity) : space_(engine::newQuietChipmunkSpace()) {
    cpSpaceSetGravity(space_, gravity);
}

// Shapes go before the bodies they are attached to, and the space last. Everything recorded must
// still be in the space here, so callers must not remove or free it themselves.
RawSpace::~RawSpace() {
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

void RawSpace::handleContacts(cpCollisionBeginFunc begin, cpCollisionPreSolveFunc preSolve,
                              cpCollisionSeparateFunc separate, void* data) {
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space_);
    h->beginFunc = begin;
    h->preSolveFunc = preSolve;
    h->postSolveFunc = ignorePostSolve;
    h->separateFunc = separate;
    h->userData = data;
}

cpBody* RawSpace::add(cpBody* body) {
    cpSpaceAddBody(space_, body);
    bodies_.push_back(body);
    return body;
}

cpShape* RawSpace::add(cpShape* shape) {
    cpSpaceAddShape(space_, shape);
    shapes_.push_back(shape);
    return shape;
}

void RawSpace::step(cpFloat dt, int substeps) {
    // With dt 1/60 and 4 substeps, each step covers 1/240 s; substeps must be positive.
    const cpFloat sub = dt / substeps;
    for (int i = 0; i < substeps; ++i) {
        cpSpaceStep(space_, sub);
    }
}

ContactByCategory::ContactByCategory(cpArbiter* arb) {
    cpArbiterGetShapes(arb, &a, &b);
    categoryA = static_cast<uint32_t>(cpShapeGetFilter(a).categories);
    categoryB = static_cast<uint32_t>(cpShapeGetFilter(b).categories);
    // Categories 4 and 2 come out as 2 and 4 with their shapes swapped too; equal ones keep the
    // arbiter's order.
    if (categoryA > categoryB) {
        std::swap(a, b);
        std::swap(categoryA, categoryB);
    }
}

} // namespace bench
