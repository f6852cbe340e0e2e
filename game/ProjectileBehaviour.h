#pragma once

#include "engine/core/Vec2.h"
#include "game/ActorPass.h"

#include <string>

class Actor;
struct LevelContext;

// Everything enemies and bosses throw (kind 22): how one is made, and its flight: the life
// time, the fade at its end, the move, and the removal at the map's sides.
class ProjectileBehaviour {
public:
    static constexpr int kZ = 5;
    static constexpr float kFade = 0.1f; // seconds, at the end of its life
    static constexpr int kFadeTag = 779; // the fade that ends a projectile, started once

    explicit ProjectileBehaviour(LevelContext& level) : level_(level) {}

    PassStep step(Actor& projectile, float dt);

    // A new projectile at `at` flying at `velocity`: kind 22 with its first frame, `lifeTime`
    // set, placed; not yet in the map. Null when the sprite cannot be made.
    static Actor* create(const std::string& frame, float lifeTime, const engine::Vec2& at,
                         const engine::Vec2& velocity);
    // The projectile body: a circle of `radius` shifted by `offset`, bouncy, not dynamic,
    // meeting the hero, floors and walls.
    static void attachCircle(Actor& projectile, float radius, const engine::Vec2& offset);

private:
    LevelContext& level_;
};
