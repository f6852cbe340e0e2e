#pragma once

#include "actors/Actor.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <string>

// The stamping ball: the actor itself is the ball's shadow on the ground; the ball and its
// upside-down reflection ride in `clipNode`, which the level moves and re-clips each frame.
class StumpingEnemy : public Actor {
public:
    // Loads no animation.
    static StumpingEnemy* createActor(int kind, const std::string& frame);

    virtual void Hit();

    engine::RefPtr<engine::Sprite> ball;
    engine::RefPtr<engine::Sprite> ballMirror;

protected:
    StumpingEnemy() = default;
};
