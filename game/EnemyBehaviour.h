#pragma once

#include "engine/core/Vec2.h"
#include "game/ActorPass.h"

class Actor;
struct LevelContext;

// The per-frame rules of an enemy (kind 1): the wake-up distance, the busy rule, then either a
// boss pattern or the ordinary rules: the patrol between A and B (the goose's stun at the
// ends), the facing value, Wyssa's and Plinna's alarms and the shot at a hero in front.
class EnemyBehaviour {
public:
    static constexpr float kWakeDistance = 1704.0f; // map pixels from the hero
    static constexpr float kTurnWait = 10.0f;       // ticks before a shot after turning at A
    static constexpr float kRange = 400.0f;         // map pixels in front
    static constexpr float kBalanceRange = 600.0f;
    static constexpr float kWyssaRange = 100.0f;
    static constexpr float kAimDrop = 50.0f;    // map pixels: aim below the hero's centre
    static constexpr double kSteerLow = 63.0;   // degrees: steeper throws are flattened to this
    static constexpr double kSteerHigh = 126.0; // degrees: or pushed back to this

    explicit EnemyBehaviour(LevelContext& level) : level_(level) {}

    PassStep step(Actor& enemy, float dt);

    // The enemy's facing value F: (A.x - B.x) for Pomfo, times `speed` for everyone else,
    // truncated towards zero. F >= 0 looks left.
    static double facingValue(const Actor& enemy);
    // Whether a hero at horizontal distance h = enemy x - hero x is in front within r.
    static bool inFront(double facing, float h, float r);
    // The aim angle (radians) steered away from the vertical: 63..90 degrees become 63, over
    // 90 and under 126 become 126, either sign.
    static double steerAwayFromVertical(double angle);
    // The busy rule: not firing yet, or in one of the animations that stop everything else.
    bool isBusy(const Actor& enemy) const;

private:
    PassStep ordinaryRules(Actor& enemy, float dt, const engine::Vec2& hero);
    void patrol(Actor& enemy, float dt);
    static void stunGoose(Actor& goose);
    PassStep shoot(Actor& enemy, const engine::Vec2& hero, float h, double facing);

    LevelContext& level_;
};
