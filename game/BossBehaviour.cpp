#include "game/BossBehaviour.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/LevelContext.h"
#include "game/ProjectileBehaviour.h"
#include "services/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kFrameDelay = 0.05f;
constexpr float kBossShotLife = 99.0f; // seconds: boss missiles outlive any round

// Harrek's cookies.
constexpr const char* kCookieFrame = "harrek_cookie_01.png";
constexpr int kCookieFrames = 21;
const engine::Vec2 kCookieSpawn{22.0f, 86.0f}; // ahead of the boss, looking left: -x
constexpr float kCookieSpeed = 100.0f;
constexpr float kCookieSpread = 30.0f; // degrees above and below the straight one
constexpr float kCookieShow = 0.55f;   // seconds

// Brakk's missiles.
constexpr const char* kMissileFrame = "brakk_warning_01.png";
constexpr const char* kMissilePattern = "brakk_warning_%02d.png";
constexpr int kMissileFirst = 15;
constexpr int kMissileLast = 33;
constexpr float kMissileScale = 0.5f;
constexpr float kMissileTurn = 6.0f;    // seconds per full turn
constexpr float kMissileRadius = 0.25f; // of its width
const engine::Vec2 kMissileSpawn{0.0f, 50.0f};
constexpr float kMissileSpeed = 100.0f;
constexpr int kRingMissiles = 8;

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// A boss missile: kind 22, drawn at half size and turning for ever, with a centred circle.
Actor* createMissile(const engine::Vec2& at, const engine::Vec2& velocity) {
    Actor* missile = ProjectileBehaviour::create(kMissileFrame, kBossShotLife, at, velocity);
    if (!missile) {
        return nullptr;
    }
    missile->loadAnim(AnimSlot::Stand, kMissilePattern, kMissileFirst, kMissileLast, kFrameDelay,
                      Actor::kLoopForever, false);
    missile->setScale(kMissileScale);
    missile->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(kMissileTurn, 360.0f)));
    ProjectileBehaviour::attachCircle(*missile, kMissileRadius * missile->getContentSize().width,
                                      engine::Vec2::ZERO);
    return missile;
}

} // namespace

// A boss's step script: each row gives the steps it covers, what the boss does at them and
// the new `stepTimer` (a fixed time, or an animation's length plus a margin), and the step to
// go on from when the row sets one.
constexpr int kSameStep = -2;
constexpr int kNoSlot = -1;

struct BossAction {
    BossMove move;
    int slot = kNoSlot;     // Sequence: the animation played first
    int thenSlot = kNoSlot; // Sequence: the animation that follows
    float seconds = 0.0f;   // the fades' length
};

struct BossStepTime {
    float seconds;
    int slot = kNoSlot; // when set, the length of this animation plus `seconds`
};

struct BossStep {
    std::array<int, 5> steps; // unused places hold kSameStep
    BossAction action;
    BossStepTime timer;
    int next = kSameStep;
};

namespace {

constexpr std::array<int, 5> steps(int a, int b = kSameStep, int c = kSameStep, int d = kSameStep,
                                   int e = kSameStep) {
    return {a, b, c, d, e};
}
constexpr BossAction act(BossMove move) {
    return {move};
}
constexpr BossAction sequence(int slot, int thenSlot) {
    return {BossMove::Sequence, slot, thenSlot};
}
constexpr BossAction fadeOut(float seconds) {
    return {BossMove::FadeOut, kNoSlot, kNoSlot, seconds};
}
constexpr BossAction reappear(float fadeIn) {
    return {BossMove::Reappear, kNoSlot, kNoSlot, fadeIn};
}
constexpr BossStepTime seconds(float s) {
    return {s};
}
constexpr BossStepTime lengthOf(int slot, float plus = 0.0f) {
    return {plus, slot};
}

using Move = BossMove;
constexpr int kHit = BossBehaviour::kAfterHitStep;

// clang-format off
// Harrek: stand, three volleys, fade, drop below the map, come back elsewhere.
constexpr BossStep kHarrekSteps[] = {
    // step                action                                          stepTimer
    {steps(0),             act(Move::Stand),                               seconds(3.0f)},
    {steps(1, 2, 3),       act(Move::Volley),                              seconds(0.5f)},
    {steps(4),             fadeOut(0.5f),                                  seconds(0.5f)},
    {steps(5),             act(Move::BelowMap),                            seconds(3.0f)},
    {steps(6),             reappear(0.5f),                                 seconds(0.5f), -1},
    {steps(kHit),          fadeOut(0.3f),                                  seconds(0.3f), 5},
};

// Mebbin: runs at the hero between the ends of its path, lands, runs again spinning.
constexpr BossStep kMebbinSteps[] = {
    // step                action                                          stepTimer
    {steps(0),             sequence(AnimSlot::JumpUp, AnimSlot::Walk),     seconds(5.0f)},
    {steps(1),             sequence(AnimSlot::JumpDown, AnimSlot::Stand),  seconds(2.0f)},
    {steps(2, kHit),       sequence(AnimSlot::JumpUp, AnimSlot::Special),  seconds(3.0f), 2},
    {steps(3),             sequence(AnimSlot::JumpDown, AnimSlot::Stand),  seconds(2.0f), -1},
};

// Brakk: four rounds of warning, aimed missile and vanishing, then a ring of eight.
constexpr BossStep kBrakkSteps[] = {
    // step                action                                          stepTimer
    {steps(0, 4, 8, 12, 16), act(Move::Warn),                              lengthOf(AnimSlot::Warning, 1.0f)},
    {steps(1, 5, 9, 13),   act(Move::AimedMissile),                        seconds(2.0f)},
    {steps(2, 6, 10, 14, 19), fadeOut(0.5f),                               seconds(0.5f)},
    {steps(3, 7, 11, 15),  act(Move::BelowMap),                            seconds(0.1f)},
    {steps(17),            sequence(AnimSlot::Special, AnimSlot::Stand),   lengthOf(AnimSlot::Special)},
    {steps(18),            act(Move::Ring),                                seconds(3.0f)},
    {steps(20),            act(Move::BelowMap),                            seconds(0.1f), -1},
    {steps(kHit),          fadeOut(0.2f),                                  seconds(0.2f), 6},
};
// clang-format on

template <size_t N> const BossStep* rowFor(const BossStep (&script)[N], int step) {
    for (const BossStep& row : script) {
        if (std::find(row.steps.begin(), row.steps.end(), step) != row.steps.end()) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

engine::Vec2 BossBehaviour::heroPosition() const {
    return level_.player ? level_.player->getPosition() : engine::Vec2::ZERO;
}

int BossBehaviour::faceHero(Actor& boss) const {
    const int look = boss.getPositionX() > heroPosition().x ? 1 : -1;
    boss.setScaleX(static_cast<float>(look));
    return look;
}

bool BossBehaviour::teleport(Actor& boss) {
    const std::vector<engine::Vec2>& points = level_.waypoints;
    if (points.empty()) {
        return false;
    }
    const int last = static_cast<int>(points.size()) - 1;
    for (int draw = 0; draw < kTeleportDraws; ++draw) {
        const engine::Vec2& point = points[static_cast<size_t>(Utils::randVal(0, last))];
        if (point.distanceSquared(boss.getPosition()) >= kTeleportMinSq) {
            boss.setPosition(point);
            return true;
        }
    }
    return false;
}

// ---- Harrek: stand, three volleys, fade, drop below the map, come back elsewhere ----

PassStep BossBehaviour::harrek(Actor& boss) {
    boss.step += 1;
    return runStep(boss, rowFor(kHarrekSteps, boss.step));
}

void BossBehaviour::throwCookies(Actor& boss) {
    if (!level_.map) {
        return;
    }
    const bool looksLeft = boss.getScaleX() > 0.0f;
    const float ahead = looksLeft ? -1.0f : 1.0f;
    const engine::Vec2 at =
        boss.getPosition() + engine::Vec2(kCookieSpawn.x * ahead, kCookieSpawn.y);
    // The pattern has no number in it: all 21 frames are the one picture.
    const std::vector<std::string> frames(kCookieFrames, kCookieFrame);
    const float angles[3] = {0.0f, kCookieSpread, -kCookieSpread};
    for (float degrees : angles) {
        const float c = degrees * kRadiansPerDegree;
        const float s = kCookieSpeed * ahead;
        Actor* cookie = ProjectileBehaviour::create(kCookieFrame, kBossShotLife, at,
                                                    engine::Vec2(s * std::cos(c), s * std::sin(c)));
        if (!cookie) {
            continue;
        }
        cookie->loadAnim(AnimSlot::Stand, frames, kFrameDelay, Actor::kLoopForever, false);
        cookie->startAnim(AnimSlot::Stand);
        ProjectileBehaviour::attachCircle(*cookie, cookie->getContentSize().width * 0.5f,
                                          engine::Vec2::ZERO);
        cookie->setVisible(false);
        level_.map->addChild(cookie, ProjectileBehaviour::kZ);
        cookie->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kCookieShow), engine::Show::create()}));
    }
}

// ---- Mebbin: runs at the hero between the ends of its path, lands, runs again spinning ----

void BossBehaviour::mebbin(Actor& boss, float dt) {
    if (boss.step == 0 || boss.step == 2) {
        const float lo = std::min(boss.pointA.x, boss.pointB.x);
        const float hi = std::max(boss.pointA.x, boss.pointB.x);
        const float x = std::clamp(
            boss.getPositionX() + static_cast<float>(boss.speed) * dt * -kMebbinRun, lo, hi);
        boss.setPositionX(x);
        if (x <= lo || x >= hi) {
            boss.stepTimer = -1.0f;
        }
    }
    if (boss.stepTimer >= 0.0f) {
        return;
    }
    boss.step += 1;
    boss.speed = faceHero(boss);
    runStep(boss, rowFor(kMebbinSteps, boss.step));
}

// ---- Brakk: four rounds of warning, aimed missile and vanishing, then a ring of eight ----

PassStep BossBehaviour::brakk(Actor& boss) {
    boss.step += 1;
    boss.speed = faceHero(boss);
    return runStep(boss, rowFor(kBrakkSteps, boss.step));
}

// ---- One step of a script ----

PassStep BossBehaviour::runStep(Actor& boss, const BossStep* row) {
    if (!row) {
        return PassStep::Continue; // a step no row covers waits for the next
    }
    const PassStep pass = perform(boss, row->action);
    const BossStepTime& timer = row->timer;
    boss.stepTimer =
        timer.slot == kNoSlot ? timer.seconds : boss.getAnimDuration(timer.slot) + timer.seconds;
    if (row->next != kSameStep) {
        boss.step = row->next;
    }
    return pass;
}

PassStep BossBehaviour::perform(Actor& boss, const BossAction& action) {
    switch (action.move) {
    case BossMove::Stand:
        boss.startAnim(AnimSlot::Stand);
        return PassStep::Continue;
    case BossMove::Sequence:
        boss.startAnimSequence(action.slot, action.thenSlot);
        return PassStep::Continue;
    case BossMove::Volley:
        boss.startAnimSequence(AnimSlot::Shoot, AnimSlot::Stand);
        throwCookies(boss);
        return PassStep::End;
    case BossMove::FadeOut:
        boss.runAction(engine::FadeOut::create(action.seconds));
        return PassStep::Continue;
    case BossMove::BelowMap:
        boss.setPosition(boss.getPositionX(), kBelowMap);
        return PassStep::Continue;
    case BossMove::Reappear:
        teleport(boss);
        faceHero(boss);
        boss.runAction(engine::FadeIn::create(action.seconds));
        return PassStep::Continue;
    case BossMove::Warn:
        boss.setOpacity(255);
        boss.startAnimSequence(AnimSlot::Warning, AnimSlot::Stand);
        teleport(boss);
        boss.waypointIndex += 1;
        if (boss.waypointIndex >= static_cast<int>(level_.waypoints.size())) {
            boss.waypointIndex = 0;
        }
        boss.speed = faceHero(boss);
        return PassStep::Continue;
    case BossMove::AimedMissile:
        aimedMissile(boss);
        boss.startAnimSequence(AnimSlot::Shoot, AnimSlot::Stand);
        return PassStep::End;
    case BossMove::Ring:
        missileRing(boss);
        boss.startAnim(AnimSlot::Stand);
        return PassStep::End;
    }
    return PassStep::Continue;
}

void BossBehaviour::aimedMissile(Actor& boss) {
    if (!level_.map) {
        return;
    }
    const engine::Vec2 toHero = heroPosition() - boss.getPosition();
    const engine::Vec2 aim =
        toHero == engine::Vec2::ZERO ? engine::Vec2(-1.0f, 0.0f) : toHero.getNormalized();
    Actor* missile = createMissile(boss.getPosition() + kMissileSpawn, aim * kMissileSpeed);
    if (!missile) {
        return;
    }
    missile->setVisible(false);
    level_.map->addChild(missile, ProjectileBehaviour::kZ);
    Actor* self = missile;
    missile->runAction(engine::Sequence::create(
        {engine::DelayTime::create(boss.getAnimDuration(AnimSlot::Shoot)), engine::Show::create(),
         engine::CallFunc::create([self] { self->startAnim(AnimSlot::Stand); })}));
}

void BossBehaviour::missileRing(Actor& boss) {
    if (!level_.map) {
        return;
    }
    for (int j = 0; j < kRingMissiles; ++j) {
        const float a = static_cast<float>(j) * 45.0f * kRadiansPerDegree;
        Actor* missile = createMissile(boss.getPosition() + kMissileSpawn,
                                       engine::Vec2(std::cos(a), std::sin(a)) * kMissileSpeed);
        if (!missile) {
            continue;
        }
        missile->startAnim(AnimSlot::Stand);
        level_.map->addChild(missile, ProjectileBehaviour::kZ);
    }
}
