// The per-frame work of the level scene around the hero: the timer, the falling-block trigger
// and the actors' behaviour.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/GameScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

void GameScene::checkCollisions(float dt) {
    timeLeft -= dt;
    // Past the limit the timer counts the overrun up from 0:00.
    hud_.timeChanged(timeLeft);

    if (!map || !player) {
        return;
    }
    const engine::Vec2 hero = player->getPosition();
    for (const engine::RefPtr<Actor>& block : fallingBlocks) {
        if (block->active || block->getParent() != map) {
            continue;
        }
        const engine::Vec2 d = block->getPosition() - hero;
        if (d.y > 0.0f && d.y < kFallingTriggerY && std::fabs(d.x) < kFallingTriggerX) {
            block->active = 1;
            block->cycleTimer = 2.0f * static_cast<float>(block->cycleTime);
        }
    }
}
