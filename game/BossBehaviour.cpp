/*
 * Drives three bosses as step machines whose state lives in the boss actor: `step` is the current
 * step and `stepTimer` the time it lasts. harrek and brakk advance one step at every call, so they
 * must be called only when the timer has run out; mebbin moves the boss each frame and tests the
 * timer itself. Each script closes its loop by setting `step` to -1, which the next increment
 * turns into 0. A hit enters through kAfterHitStep and rejoins the loop part-way. Steps that throw
 * something add children to the map, and so return PassStep::End.
 */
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
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kFrameDelay = 0.05f;
constexpr float kBossShotLife = 99.0f; // seconds: boss missiles outlive any round

// Harrek's cookies.
constexpr const char* kCookieFrame = "harrek_cookie_01.png";
// At kFrameDelay each, 21 frames make a loop of 1.05 seconds.
constexpr int kCookieFrames = 21;
const engine::Vec2 kCookieSpawn{22.0f, 86.0f}; // ahead of the boss, looking left: -x
constexpr float kCookieSpeed = 100.0f;
constexpr float kCookieSpread = 30.0f; // degrees above and below the straight one
constexpr float kCookieShow = 0.55f;   // seconds
constexpr float kHarrekFadeOut = 0.5f;
constexpr float kHarrekFadeIn = 0.5f;
constexpr float kHarrekHitFade = 0.3f;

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
constexpr float kBrakkFadeOut = 0.5f;
constexpr float kBrakkHitFade = 0.2f;

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// A boss missile: kind 22, drawn at half size and turning for ever, with a centred circle.
Actor* createMissile(const engine::Vec2& at, const engine::Vec2& velocity) {
    Actor* missile = ProjectileBehaviour::create(kMissileFrame, kBossShotLife, at, velocity);
    if (!missile) {
        return nullptr;
    }
    // The animation is only loaded here. missileRing starts it at once, aimedMissile not until the
    // missile is shown.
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

engine::Vec2 BossBehaviour::heroPosition() const {
    // Without a player the bosses face and aim at the map's origin.
    return level_.player ? level_.player->getPosition() : engine::Vec2::ZERO;
}

int BossBehaviour::faceHero(Actor& boss) const {
    // Scale 1 looks left and -1 right; a hero at exactly the same x counts as being on the right.
    // The result also goes into boss.speed, which gives mebbin the direction of its run.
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
    // The number of draws is bounded, so a level whose points all lie too close cannot hang the
    // frame. When every draw fails the boss stays where it is.
    for (int draw = 0; draw < kTeleportDraws; ++draw) {
        const engine::Vec2& point = points[static_cast<size_t>(Utils::randVal(0, last))];
        // Both sides are squared distances, so kTeleportMinSq has to be the square of the wanted
        // minimum.
        if (point.distanceSquared(boss.getPosition()) >= kTeleportMinSq) {
            boss.setPosition(point);
            return true;
        }
    }
    return false;
}

// ---- Harrek: stand, three volleys, fade, drop below the map, come back elsewhere ----

PassStep BossBehaviour::harrek(Actor& boss) {
    // The increment comes before the switch, so to enter a given step `step` must hold one less
    // than its number. This goes for kAfterHitStep too.
    boss.step += 1;
    switch (boss.step) {
    case 0:
        boss.startAnim(AnimSlot::Stand);
        boss.stepTimer = 3.0f;
        return PassStep::Continue;
    case 1:
    case 2:
    case 3:
        boss.stepTimer = 0.5f;
        boss.startAnimSequence(AnimSlot::Shoot, AnimSlot::Stand);
        throwCookies(boss);
        return PassStep::End;
    case 4:
        boss.stepTimer = 0.5f;
        boss.runAction(engine::FadeOut::create(kHarrekFadeOut));
        return PassStep::Continue;
    case 5:
        // The fade of step 4 lasts as long as its timer, so the boss is invisible by the time it
        // drops. Only y changes.
        boss.stepTimer = 3.0f;
        boss.setPosition(boss.getPositionX(), kBelowMap);
        return PassStep::Continue;
    case 6:
        boss.stepTimer = 0.5f;
        // Teleport first: which way the boss must look depends on where it lands.
        teleport(boss);
        faceHero(boss);
        boss.runAction(engine::FadeIn::create(kHarrekFadeIn));
        boss.step = -1;
        return PassStep::Continue;
    case kAfterHitStep:
        boss.stepTimer = 0.3f;
        boss.runAction(engine::FadeOut::create(kHarrekHitFade));
        // The next call runs step 6, so a hit boss fades out and reappears elsewhere without the 3
        // seconds below the map.
        boss.step = 5;
        return PassStep::Continue;
    default:
        return PassStep::Continue;
    }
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
        // The sign mirrors the whole volley. Looking left, s is -100 and the 30 degree cookie
        // flies at about (-86.6, -50); looking right, at about (86.6, 50). As the angles are
        // symmetric, both sides get the same fan.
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
        // Hidden before it joins the map, so the cookie is not drawn until the throwing animation
        // has had kCookieShow seconds.
        cookie->setVisible(false);
        level_.map->addChild(cookie, ProjectileBehaviour::kZ);
        cookie->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kCookieShow), engine::Show::create()}));
    }
}

// ---- Mebbin: runs at the hero between the ends of its path, lands, runs again spinning ----

void BossBehaviour::mebbin(Actor& boss, float dt) {
    if (boss.step == 0 || boss.step == 2) {
        // The path's ends may come in either order, while std::clamp needs the lower bound first.
        const float lo = std::min(boss.pointA.x, boss.pointB.x);
        const float hi = std::max(boss.pointA.x, boss.pointB.x);
        const float x = std::clamp(
            boss.getPositionX() + static_cast<float>(boss.speed) * dt * -kMebbinRun, lo, hi);
        boss.setPositionX(x);
        if (x <= lo || x >= hi) {
            // Reaching an end cuts the run short: the negative timer passes the test below and the
            // landing starts in this same frame. The 5 and 3 seconds set for the runs are
            // therefore upper limits.
            boss.stepTimer = -1.0f;
        }
    }
    if (boss.stepTimer >= 0.0f) {
        return;
    }
    boss.step += 1;
    // The direction is fixed once per step, so a hero who jumps over the boss during a run does
    // not turn it round.
    boss.speed = faceHero(boss);
    switch (boss.step) {
    case 0:
        boss.startAnimSequence(AnimSlot::JumpUp, AnimSlot::Walk);
        boss.stepTimer = 5.0f;
        break;
    case 1:
        boss.startAnimSequence(AnimSlot::JumpDown, AnimSlot::Stand);
        boss.stepTimer = 2.0f;
        break;
    case 2:
    case kAfterHitStep:
        // After a hit `step` must become 2, as the movement above runs only in steps 0 and 2. The
        // boss goes straight into the spinning run.
        boss.step = 2;
        boss.startAnimSequence(AnimSlot::JumpUp, AnimSlot::Special);
        boss.stepTimer = 3.0f;
        break;
    case 3:
        boss.startAnimSequence(AnimSlot::JumpDown, AnimSlot::Stand);
        boss.step = -1;
        boss.stepTimer = 2.0f;
        break;
    default:
        break;
    }
}

// ---- Brakk: four rounds of warning, aimed missile and vanishing, then a ring of eight ----

PassStep BossBehaviour::brakk(Actor& boss) {
    boss.step += 1;
    boss.speed = faceHero(boss);
    switch (boss.step) {
    case 0:
    case 4:
    case 8:
    case 12:
    case 16:
        // Undoes the fade-out of the round before; Brakk appears at once, with no fade-in.
        boss.setOpacity(255);
        boss.startAnimSequence(AnimSlot::Warning, AnimSlot::Stand);
        teleport(boss);
        boss.waypointIndex += 1;
        if (boss.waypointIndex >= static_cast<int>(level_.waypoints.size())) {
            boss.waypointIndex = 0;
        }
        // Faced again because the teleport may have put the boss on the hero's other side.
        boss.speed = faceHero(boss);
        boss.stepTimer = boss.getAnimDuration(AnimSlot::Warning) + 1.0f;
        return PassStep::Continue;
    case 1:
    case 5:
    case 9:
    case 13:
        boss.stepTimer = 2.0f;
        aimedMissile(boss);
        boss.startAnimSequence(AnimSlot::Shoot, AnimSlot::Stand);
        return PassStep::End;
    case 2:
    case 6:
    case 10:
    case 14:
    case 19:
        boss.stepTimer = 0.5f;
        boss.runAction(engine::FadeOut::create(kBrakkFadeOut));
        return PassStep::Continue;
    case 3:
    case 7:
    case 11:
    case 15:
        boss.stepTimer = 0.1f;
        boss.setPosition(boss.getPositionX(), kBelowMap);
        return PassStep::Continue;
    case 17:
        boss.startAnimSequence(AnimSlot::Special, AnimSlot::Stand);
        boss.stepTimer = boss.getAnimDuration(AnimSlot::Special);
        return PassStep::Continue;
    case 18:
        // The ring needs no delay of its own, since step 17 has already waited out the Special
        // animation.
        boss.stepTimer = 3.0f;
        missileRing(boss);
        boss.startAnim(AnimSlot::Stand);
        return PassStep::End;
    case 20:
        boss.step = -1;
        boss.stepTimer = 0.1f;
        boss.setPosition(boss.getPositionX(), kBelowMap);
        return PassStep::Continue;
    case kAfterHitStep:
        boss.stepTimer = 0.2f;
        boss.runAction(engine::FadeOut::create(kBrakkHitFade));
        // The next call runs step 7, the drop below the map, and then step 8. Whichever round the
        // hit fell in, two more aimed missiles come before the ring.
        boss.step = 6;
        return PassStep::Continue;
    default:
        return PassStep::Continue;
    }
}

void BossBehaviour::aimedMissile(Actor& boss) {
    if (!level_.map) {
        return;
    }
    const engine::Vec2 toHero = heroPosition() - boss.getPosition();
    // A zero vector has no direction to normalize, so a boss standing exactly on the hero shoots
    // left. Otherwise only the direction counts: a hero 30 right and 40 below gives (0.6, -0.8), a
    // velocity of (60, -80).
    const engine::Vec2 aim =
        toHero == engine::Vec2::ZERO ? engine::Vec2(-1.0f, 0.0f) : toHero.getNormalized();
    Actor* missile = createMissile(boss.getPosition() + kMissileSpawn, aim * kMissileSpeed);
    if (!missile) {
        return;
    }
    // Stays hidden for the length of the Shoot animation, then appears and starts to animate.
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
        // Eight steps of 45 degrees make the full circle, so the angle has to change with
        // kRingMissiles. Missile 0 flies at (100, 0), missile 1 at about (70.7, 70.7), missile 2
        // straight up.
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
