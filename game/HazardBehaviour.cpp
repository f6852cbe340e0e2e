#include "game/HazardBehaviour.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "engine/action/FadeTo.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "game/ActorPaths.h"

#include <cmath>

namespace {

// Bit 1 of the integer part of t x 1.5: flips every 4/3 ticks of the countdown.
int shakeOffset(float timer) {
    const int beat = static_cast<int>(timer * 1.5f);
    return (beat & 2) ? HazardBehaviour::kShake : -HazardBehaviour::kShake;
}

} // namespace

void HazardBehaviour::step(Actor& hazard, float dt) {
    switch (hazard.kind) {
    case ActorKind::WallHazard:
        switchWall(hazard, dt);
        break;
    case ActorKind::FallingBlock:
        fallingBlock(hazard, dt);
        break;
    case ActorKind::JumpingHazard:
        jumpingHazard(hazard, dt);
        break;
    case ActorKind::StampingBall:
        stampingBall(hazard, dt);
        break;
    case ActorKind::SpikedBall:
        spikedBall(hazard, dt);
        break;
    default:
        break;
    }
}

// ---- Spikes and bamboo walls: in and out every cycleTime ticks ----

void HazardBehaviour::switchWall(Actor& wall, float dt) {
    if (wall.cycleTime < 1) {
        return;
    }
    if (!ticksRunOut(wall.cycleTimer, dt)) {
        return;
    }
    wall.cycleTimer = static_cast<float>(wall.cycleTime);
    const bool drawIn = wall.active != 0;
    wall.active = drawIn ? 0 : 1;
    if (drawIn) {
        wall.invalidateCollisions();
        wall.startAnim(AnimSlot::Alarm);
    } else {
        wall.restoreCollisions();
        wall.startAnim(AnimSlot::Stand);
    }
    // The bamboo wall has one picture only: it shows that it lets the hero through by fading.
    if (!wall.getAnim(AnimSlot::Alarm)) {
        wall.runAction(engine::FadeTo::create(kWallFade, drawIn ? kWallOffOpacity : 255));
    }
}

// ---- Falling block: waits, shakes, falls from A's height to B, stays there ----

void HazardBehaviour::fallingBlock(Actor& block, float dt) {
    if (block.active == FallingBlockPhase::Waiting || block.active == FallingBlockPhase::Landed) {
        return; // waiting for the hero below (the scene's trigger), or resting for good
    }
    block.cycleTimer -= kFastTicksPerSecond * dt;
    const float total = static_cast<float>(block.cycleTime);
    const engine::Vec2& a = block.pointA;
    const engine::Vec2& b = block.pointB;
    if (block.active == FallingBlockPhase::Shaking) {
        block.setPosition(a.x + static_cast<float>(block.speed), a.y);
        block.speed = shakeOffset(block.cycleTimer);
        if (block.cycleTimer < 0.0f) {
            // The fall starts at A's height; B is only where it lands.
            block.setPosition(b.x, a.y);
            block.cycleTimer = total;
            block.active = FallingBlockPhase::Falling;
        }
        return;
    }
    if (block.active == FallingBlockPhase::Falling) {
        const float share = total != 0.0f ? block.cycleTimer / total : 0.0f;
        block.setPosition(b.x, b.y - (b.y - a.y) * share);
        if (block.cycleTimer < 0.0f) {
            block.setPosition(b);
            block.cycleTimer = total;
            block.active = FallingBlockPhase::Landed;
        }
    }
}

// ---- Jumping hazard: thrown up, then back at rest at A, every cycleTime ticks ----

void HazardBehaviour::jumpingHazard(Actor& hazard, float dt) {
    if (hazard.cycleTime < 1) {
        return;
    }
    if (!ticksRunOut(hazard.cycleTimer, dt)) {
        return;
    }
    hazard.cycleTimer = static_cast<float>(hazard.cycleTime);
    const int thrown = hazard.phase;
    hazard.phase += 1;
    engine::PhysicsBody* body = hazard.getPhysicsBody();
    if (thrown == JumpingPhase::Throw) {
        if (body) {
            const float rise = hazard.pointB.y - hazard.pointA.y;
            body->setDynamic(true);
            body->setRotationEnable(true);
            body->setGravityEnable(true);
            body->setVelocity(engine::Vec2(0.0f, (rise * 2.0f + kThrowBase) * kThrowScale));
            body->setAngularVelocity(kThrowSpin);
        }
        hazard.active = 1;
    } else {
        if (body) {
            body->setVelocity(engine::Vec2::ZERO);
            body->setAngularVelocity(0.0f);
            body->setDynamic(false);
            body->setGravityEnable(false);
        }
        // Upright again where it rests.
        hazard.setRotation(0.0f);
        hazard.setPosition(hazard.pointA);
        hazard.active = 0;
    }
    if (hazard.phase > JumpingPhase::SetDown) {
        hazard.phase = JumpingPhase::Throw;
    }
}

// ---- Stamping ball: wait, shake, a fast stroke down, a slow return ----

void HazardBehaviour::stampingBall(Actor& ball, float dt) {
    if (ball.cycleTime < 1) {
        return;
    }
    const float rate = ball.phase == StampingPhase::Stroke ? kFastTicksPerSecond : kTicksPerSecond;
    ball.cycleTimer -= rate * dt;
    const engine::Vec2& a = ball.pointA;
    const engine::Vec2& b = ball.pointB;
    ball.setPosition(b.x, b.y + kShadowLift);
    if (ball.cycleTimer < 0.0f) {
        ball.cycleTimer = -0.1f;
    }
    const float r = b.y - a.y + kStrokeExtra;
    const float t = ball.cycleTimer;
    const float total = static_cast<float>(ball.cycleTime);
    engine::ClippingRectangleNode* clip = ball.clipNode.get();
    float clipY = -r;
    switch (ball.phase) {
    case StampingPhase::Shake:
        ball.setPosition(b.x + static_cast<float>(ball.speed), b.y + kShadowLift);
        ball.speed = shakeOffset(t);
        break;
    case StampingPhase::Stroke:
        clipY = -r * t / total;
        break;
    case StampingPhase::Return:
        clipY = r * t / total - r;
        break;
    default:
        break;
    }
    if (clip) {
        clip->setPosition(kClipX, clipY);
        const float cw = clip->getContentSize().width;
        clip->setClippingRegion(engine::Rect(0.0f, 0.0f, cw, std::fabs(r) + cw - clipY));
    }
    if (ball.cycleTimer < 0.0f) {
        ball.cycleTimer = total;
        ball.phase = ball.phase >= StampingPhase::Return ? StampingPhase::Wait : ball.phase + 1;
    }
}

// ---- Spiked ball: round its rectangular track, turning all the while ----

void HazardBehaviour::spikedBall(Actor& ball, float dt) {
    if (!ball.isVisible() || ball.pointA == ball.pointB) {
        return;
    }
    ActorPaths::advanceTrack(ball.pathPos, static_cast<float>(ball.speed), dt, ball.pointA,
                             ball.pointB);
    ball.setPosition(ActorPaths::trackPoint(ball.pointA, ball.pointB, ball.pathPos));
}
