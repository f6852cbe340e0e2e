/*
 * Holds a scripted level in one Chipmunk space, advances it frame by frame and averages its
 * contacts since warm-up.
 */
#pragma once

#include "bench/engine_physics/LevelLayout.h"
#include "bench/support/RawSpace.h"

#include <chipmunk/chipmunk.h>
#include <vector>

namespace bench {

// The benchmark level held in a bare Chipmunk space.
class RawChipmunkLevel {
public:
    RawChipmunkLevel();

    void warmUp();
    void frame();
    double contactsPerFrame() const;

    struct Counters {
        long begins = 0;
        long preSolves = 0;
        long separates = 0;
        float heroHalfHeight = 0.0f;
    };

private:
    LevelLayout layout_;
    RawSpace space_;
    // In the order of layout_.movers, since frame() pairs the two by index.
    std::vector<cpBody*> movers_;
    std::vector<cpBody*> circles_;
    cpBody* hero_ = nullptr;
    Counters counters_;
    long frame_ = 0;
    long measuredFrames_ = 0;
    // The preSolves count when warmUp() ended.
    long measuredStart_ = 0;
};

} // namespace bench
