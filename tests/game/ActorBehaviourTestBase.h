#pragma once

#include "actors/ActorKind.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/GameSceneTestBase.h"

#include <cmath>
#include <vector>

namespace tolvane::test {

// Small levels for the per-frame behaviour of enemies, bosses, projectiles, platforms and
// hazards: a floor along line 10, the hero's start on line 9, and the physics world held
// still so that what is measured is the behaviour alone (no contact decides anything, the
// hero stays where the test puts him).
class ActorBehaviourTestBase : public GameSceneTestBase {
protected:
    static constexpr int kGroundLine = 10;
    static constexpr int kLine = 9; // where things stand
    static constexpr int kHeroColumn = 2;
    static constexpr float kFrame = 1.0f / 60.0f;
    // Enemies stand 40 px below their cell, on a low floor's grass.
    static constexpr float kEnemyY = kTile * (kMapH - 1 - kLine) - 40.0f;

    GameScene* level(std::vector<LevelRecord> records, bool stillWorld = true) {
        records.insert(records.begin(),
                       rec(RecordType::FloorLow, 0, kGroundLine, kMapW - 1, kGroundLine));
        records.insert(records.begin(), rec(RecordType::HeroStart, kHeroColumn, kLine));
        GameScene* game = buildWith(records);
        if (game && stillWorld) {
            runningScene()->getPhysicsWorld()->setSpeed(0.0f);
        }
        return game;
    }

    static Actor* first(GameScene* game, int type) {
        const std::vector<Actor*> found = actorsOfType(game, type);
        return found.empty() ? nullptr : found.front();
    }
    static std::vector<Actor*> projectiles(GameScene* game) {
        return actorsOfKind(game, ActorKind::Projectile);
    }
    static void putHero(GameScene* game, const engine::Vec2& at) { game->player->setPosition(at); }
    static int frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }
    static float degrees(float radians) { return radians * 180.0f / 3.14159265f; }
};

} // namespace tolvane::test
