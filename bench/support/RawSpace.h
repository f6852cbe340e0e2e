#pragma once

#include <chipmunk/chipmunk.h>
#include <cstdint>
#include <vector>

namespace bench {

// A bare Chipmunk space that frees every body and shape handed to it: what the raw side of a
// physics comparison runs in.
class RawSpace {
public:
    explicit RawSpace(cpVect gravity);
    ~RawSpace();
    RawSpace(const RawSpace&) = delete;
    RawSpace& operator=(const RawSpace&) = delete;

    cpSpace* get() const { return space_; }
    // Every contact goes through these, each given `data`; post-solve does nothing, as in the
    // game.
    void handleContacts(cpCollisionBeginFunc begin, cpCollisionPreSolveFunc preSolve,
                        cpCollisionSeparateFunc separate, void* data);
    // Added to the space and owned by it from now on.
    cpBody* add(cpBody* body);
    cpShape* add(cpShape* shape);
    const std::vector<cpShape*>& shapes() const { return shapes_; }
    // One frame of `dt` seconds in equal substeps.
    void step(cpFloat dt, int substeps);

private:
    cpSpace* space_ = nullptr;
    std::vector<cpBody*> bodies_;
    std::vector<cpShape*> shapes_;
};

// The two shapes of a contact, the one of the lower category bit first.
struct ContactByCategory {
    explicit ContactByCategory(cpArbiter* arb);
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    uint32_t categoryA = 0;
    uint32_t categoryB = 0;
};

} // namespace bench
