// The per-frame pass over the level's actors: every enemy, projectile, platform and hazard
// acts once, by kind, through its family's rules.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "engine/core/Rect.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/EnemyBehaviour.h"
#include "game/GameScene.h"
#include "game/HazardBehaviour.h"
#include "game/PlatformBehaviour.h"
#include "game/ProjectileBehaviour.h"

namespace {

PassStep actOn(LevelContext& level, Actor& actor, float dt) {
    switch (actor.kind) {
    case ActorKind::Enemy:
        return EnemyBehaviour(level).step(actor, dt);
    case ActorKind::Projectile:
        return ProjectileBehaviour(level).step(actor, dt);
    case ActorKind::Platform:
        PlatformBehaviour(level).step(actor, dt);
        return PassStep::Continue;
    case ActorKind::WallHazard:
    case ActorKind::FallingBlock:
    case ActorKind::JumpingHazard:
    case ActorKind::StampingBall:
    case ActorKind::SpikedBall:
        HazardBehaviour::step(actor, dt);
        return PassStep::Continue;
    default:
        return PassStep::Continue;
    }
}

} // namespace

void GameScene::handleActors(float dt) {
    if (!map) {
        return;
    }
    // From the last added to the first; whatever changes the child list ends the pass, so the
    // list is never walked after it changed.
    LevelContext level = levelContext();
    const std::vector<engine::Node*>& children = map->getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        auto* actor = dynamic_cast<Actor*>(children[i]);
        if (!actor) {
            continue;
        }
        actor->update(dt);
        if (actOn(level, *actor, dt) == PassStep::End) {
            return;
        }
    }
}

bool GameScene::checkCollision(const Actor* a, const Actor* b) const {
    if (!a || !b) {
        return false;
    }
    const auto boxOf = [](const Actor* actor) {
        const engine::Size size = actor->getContentSize();
        const engine::Vec2 at = actor->getPosition();
        return engine::Rect(at.x - size.width / 2.0f, at.y - size.height / 2.0f, size.width,
                            size.height);
    };
    // Touching edges count as meeting.
    return boxOf(a).intersectsRect(boxOf(b));
}
