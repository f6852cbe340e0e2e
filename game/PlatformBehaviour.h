#pragma once

#include "game/ActorPass.h"

class Actor;
struct LevelContext;

// The platforms (kind 4): the ring with its spoke, the rectangular track, back and forth;
// carrying the hero; the on/off cycle with its warnings; the fragile countdown, the break and
// the return.
class PlatformBehaviour {
public:
    static constexpr int kSpokeTag = 776;
    static constexpr float kFade = 0.3f;       // seconds
    static constexpr float kWarnTicks = 50.0f; // yellow warning before switching off
    static constexpr float kLastTicks = 20.0f; // red, just before
    static constexpr int kReturnFactor = 10;   // a broken platform is away 10 x breakDelay
    static constexpr float kBreakLift = 20.0f; // map pixels the hero is lifted at a break

    explicit PlatformBehaviour(LevelContext& level) : level_(level) {}

    void step(Actor& platform, float dt);

private:
    static void move(Actor& platform, float dt);
    void carry(Actor& platform);
    void cycle(Actor& platform, float dt);
    void fragile(Actor& platform, float dt);

    LevelContext& level_;
};
