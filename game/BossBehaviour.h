#pragma once

#include "engine/core/Vec2.h"
#include "game/ActorPass.h"

class Actor;
struct LevelContext;

// The three scripted bosses, step by step: Harrek's cookie volleys, Mebbin's runs and Brakk's
// rounds of aimed missiles ending in a ring of eight; and the teleport between waypoints that
// Harrek and Brakk share. A hit sets `step` 98, whose expiry leads into each table's 99.
class BossBehaviour {
public:
    static constexpr float kBelowMap = -100.0f; // map pixels: where a vanished boss waits
    static constexpr int kTeleportDraws = 10;
    static constexpr float kTeleportMinSq = 80.0f; // squared map pixels from where it is
    static constexpr float kMebbinRun = 300.0f;    // map pixels per second
    static constexpr int kHitStep = 98;
    static constexpr int kAfterHitStep = 99;

    explicit BossBehaviour(LevelContext& level) : level_(level) {}

    // Harrek and Brakk: called when `stepTimer` has run out. Mebbin: every frame.
    PassStep harrek(Actor& boss);
    void mebbin(Actor& boss, float dt);
    PassStep brakk(Actor& boss);

    // Up to ten draws among the waypoints; the first at least sqrt(80) away is taken. False
    // (and the boss stays) when none is.
    bool teleport(Actor& boss);

private:
    // Turns the boss towards the hero: +1 (looking left) when the boss is right of him.
    int faceHero(Actor& boss) const;
    void throwCookies(Actor& boss);
    void aimedMissile(Actor& boss);
    void missileRing(Actor& boss);
    engine::Vec2 heroPosition() const;

    LevelContext& level_;
};
