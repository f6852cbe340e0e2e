#pragma once

#include "bench/support/RawSpace.h"

#include <chipmunk/chipmunk.h>
#include <vector>

namespace bench {

// The bodies of a built level copied into a bare Chipmunk space, with the hero run by hand as
// the game runs him: the raw physics cost of a level frame, for comparison.
class RawLevel {
public:
    // Copies every shape of `source` (the game's space, after the level is built); the
    // hero's body is the one whose user data is `hero`.
    // The hero goes back to his start once he is `loop` points to the right of it.
    RawLevel(cpSpace* source, const void* hero, int substeps, cpFloat loop);

    // One frame: the run and a jump every `jumpEvery` frames, the substeps, the restart.
    void frame(float dt);

    struct State {
        cpFloat heroHeight = 0.0;
        bool died = false;
    };

private:
    RawSpace space_;
    std::vector<cpBody*> movers_;
    cpBody* hero_ = nullptr;
    cpVect start_{};
    cpFloat endX_ = 0.0;
    cpFloat loop_ = 0.0;
    int substeps_ = 1;
    long frame_ = 0;
    State state_;
};

} // namespace bench
