/*
 * Runs one enemy for one frame. step skips enemies far from the hero, counts the step timer down
 * and holds back while isBusy; then it hands bosses to BossBehaviour and the rest to
 * ordinaryRules, which patrols first and shoots or raises the alarm second. State lives on the
 * Actor: pathPos and the sign of speed drive the walk, and facingValue derives the looking
 * direction from them and the path's ends. ContactRules shares currentAnim and stepTimer, which a
 * stomp sets.
 */
#include "game/EnemyBehaviour.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/ActorPaths.h"
#include "game/BossBehaviour.h"
#include "game/EnemyShot.h"
#include "game/LevelContext.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr int kGooseStunTag = 780; // the goose's return to walking after its stun

} // namespace

bool EnemyBehaviour::isBusy(const Actor& enemy) const {
    // With fire switched off every enemy counts as busy, so patrols stop as well as shots.
    if (!level_.fireEnabled) {
        return true;
    }
    switch (enemy.currentAnim) {
    case AnimSlot::Death:
    case AnimSlot::Hit:
    case AnimSlot::Shoot:
    case AnimSlot::Alarm:
    case AnimSlot::ShootDown:
    case AnimSlot::ShootStraight:
    case AnimSlot::ShootUp:
        return true;
    default:
        return false;
    }
}

PassStep EnemyBehaviour::step(Actor& enemy, float dt) {
    if (!level_.player) {
        return PassStep::Continue;
    }
    const engine::Vec2 hero = level_.player->getPosition();
    // Far enemies cost one distance test and nothing else.
    if (enemy.getPosition().distance(hero) > kWakeDistance) {
        return PassStep::Continue;
    }
    // Counted before the busy test, so the time an enemy spends in its Hit animation also uses up
    // its step timer.
    enemy.stepTimer -= dt;
    if (isBusy(enemy)) {
        // The full wait starts over after each busy spell, so no shot follows straight on from
        // one.
        enemy.fireTimer = static_cast<float>(enemy.amount);
        return PassStep::Continue;
    }
    switch (enemy.recordType) {
    case RecordType::BossBrakk:
        return enemy.stepTimer < 0.0f ? BossBehaviour(level_).brakk(enemy) : PassStep::Continue;
    case RecordType::BossMebbin:
        BossBehaviour(level_).mebbin(enemy, dt);
        return PassStep::Continue;
    case RecordType::BossHarrek:
        // Between his scripted steps Harrek walks and shoots like an ordinary enemy; in a frame
        // where a step is due he does only that step.
        if (enemy.stepTimer < 0.0f) {
            return BossBehaviour(level_).harrek(enemy);
        }
        return ordinaryRules(enemy, dt, hero);
    default:
        return ordinaryRules(enemy, dt, hero);
    }
}

PassStep EnemyBehaviour::ordinaryRules(Actor& enemy, float dt, const engine::Vec2& hero) {
    patrol(enemy, dt);

    const double facing = facingValue(enemy);
    const float h = enemy.getPositionX() - hero.x;
    if (enemy.recordType == RecordType::EnemyWyssa) {
        // Wyssa never shoots; she only raises the alarm.
        if (inFront(facing, h, kWyssaRange)) {
            enemy.startAnimSequence(AnimSlot::Alarm, AnimSlot::Walk);
        }
        return PassStep::Continue;
    }

    const float range = enemy.recordType == RecordType::EnemyBalance ? kBalanceRange : kRange;
    // Other animations that are not busy, such as Special, still let the timer below run but hold
    // the shot back.
    const bool ready = enemy.currentAnim == AnimSlot::Stand || enemy.currentAnim == AnimSlot::Walk;
    if (ready && enemy.fireTimer < 0.0f && inFront(facing, h, range)) {
        return shoot(enemy, hero, h, facing);
    }
    // The timer stops at or below 0 and waits there for the hero.
    if (enemy.fireTimer > 0.0f) {
        // fireTimer counts ticks, not seconds, hence the factor.
        enemy.fireTimer -= kTicksPerSecond * dt;
    }
    return PassStep::Continue;
}

void EnemyBehaviour::patrol(Actor& enemy, float dt) {
    const engine::Vec2 d = enemy.pointB - enemy.pointA;
    const float length = ActorPaths::span(enemy.pointA, enemy.pointB);
    const float tileW = level_.map ? level_.map->getTileSize().width : 0.0f;
    // A path within one tile is a post: the enemy stands and only turns to shoot.
    if (length <= tileW) {
        return;
    }
    // pathPos is the share of the way from A to B. On a path of 400 at speed 80, a frame of 0.05
    // seconds adds 80 * 0.05 / 400 = 0.01.
    enemy.pathPos += static_cast<float>(enemy.speed) * dt / length;
    enemy.setPosition(enemy.pointA + d * enemy.pathPos);
    if (enemy.currentAnim == AnimSlot::Stand) {
        enemy.startAnim(AnimSlot::Walk);
    }
    if (enemy.recordType == RecordType::EnemyGoose &&
        (enemy.pathPos <= 0.0f || enemy.pathPos >= 1.0f)) {
        // The turn below still runs in this frame, so the goose already heads back when it wakes.
        stunGoose(enemy);
    }
    // Enemy pictures look left: scale x -1 turns one to the right.
    if (enemy.pathPos <= 0.0f) {
        enemy.setScaleX(d.x > 0.0f ? -1.0f : 1.0f);
        // The sign is forced, not flipped: an enemy still beyond the end in the next frame keeps
        // heading back instead of turning again.
        enemy.speed = std::abs(enemy.speed);
        if (enemy.speed != 0) {
            // Raises a short wait to kTurnWait after the turn at A, but never shortens a longer
            // one.
            enemy.fireTimer = std::max(enemy.fireTimer, kTurnWait);
        }
    } else if (enemy.pathPos >= 1.0f) {
        enemy.setScaleX(d.x > 0.0f ? 1.0f : -1.0f);
        enemy.speed = -std::abs(enemy.speed);
    }
}

void EnemyBehaviour::stunGoose(Actor& goose) {
    // Dazed and untouchable at each end, then back to walking.
    goose.startAnim(AnimSlot::Hit);
    goose.invalidateCollisions();
    // Drops an earlier wake-up, which would otherwise end this new stun too soon.
    goose.stopAllActionsByTag(kGooseStunTag);
    Actor* self = &goose;
    auto* wakeUp =
        engine::Sequence::create({engine::DelayTime::create(goose.getAnimDuration(AnimSlot::Hit)),
                                  engine::CallFunc::create([self] {
                                      self->startAnim(AnimSlot::Walk);
                                      self->restoreCollisions();
                                  })});
    wakeUp->setTag(kGooseStunTag);
    goose.runAction(wakeUp);
}

double EnemyBehaviour::facingValue(const Actor& enemy) {
    const double dx = static_cast<double>(enemy.pointA.x) - static_cast<double>(enemy.pointB.x);
    // Pomfo looks along its path whichever way it goes; everyone else turns with its speed.
    const double f = enemy.recordType == RecordType::EnemyPomfo ? dx : dx * enemy.speed;
    return std::trunc(f);
}

bool EnemyBehaviour::inFront(double facing, float h, float r) {
    // h is positive when the hero is to the left. Looking left with a range of 300, h 120 is in
    // front, while -120 (behind) and 300 (too far) are not.
    if (facing >= 0.0) {
        return h >= 0.0f && h < r;
    }
    return h > -r && h <= 0.0f;
}

double EnemyBehaviour::steerAwayFromVertical(double angle) {
    // In radians throughout: straight up is exactly pi/2 as atan2 gives it.
    const double low = kSteerLow / kDegrees;
    const double high = kSteerHigh / kDegrees;
    const double up = std::numbers::pi / 2.0;
    const double size = std::fabs(angle);
    // Angles too near the vertical move to the closer limit and keep their sign. If the limits
    // were 70 and 110 degrees, 85 would become 70, 95 would become 110 and -85 would become -70;
    // exactly 90 goes to the lower one.
    if (size > low && size <= up) {
        return std::copysign(low, angle);
    }
    if (size > up && size < high) {
        return std::copysign(high, angle);
    }
    return angle;
}

PassStep EnemyBehaviour::shoot(Actor& enemy, const engine::Vec2& hero, float h, double facing) {
    // `amount` is both the wait between shots and the switch for them: below 1 the enemy never
    // shoots.
    enemy.fireTimer = static_cast<float>(enemy.amount);
    if (enemy.amount < 1) {
        return PassStep::Continue;
    }
    Utils::DebugFile("aaa bullet shot %f %d %f", static_cast<double>(h), enemy.speed,
                     static_cast<double>(enemy.fireTimer));
    // Aimed a little below the hero's centre; the length does not matter for the angle.
    const engine::Vec2 v = hero - enemy.getPosition() + engine::Vec2(0.0f, -kAimDrop);
    double angle = std::atan2(static_cast<double>(v.y), static_cast<double>(v.x));
    Utils::DebugFile("aaa1 shoot angle %f", angle * kDegrees);
    angle = steerAwayFromVertical(angle);
    Utils::DebugFile("aaa2 shoot angle %f", angle * kDegrees);

    if (EnemyShot::throws(enemy.recordType)) {
        return EnemyShot::throwFrom(level_, enemy, angle, facing >= 0.0);
    }
    // Plinna answers with an alarm. While it plays she is busy here and guarded in ContactRules,
    // so landing on her hurts the hero.
    if (enemy.recordType == RecordType::EnemyPlinna) {
        enemy.startAnimSequence(AnimSlot::Alarm, AnimSlot::Walk);
    }
    return PassStep::Continue;
}
