/*
 * Runs one platform for one frame: moves it along its path, takes the riding hero along, then
 * counts down its on/off cycle and its breaking. The timers and path position live in the Actor,
 * so one behaviour object can serve many platforms. What the platforms share is the level's
 * carrier: carry() follows it, cycle() waits while it is set, and fragile() clears it when the
 * ridden platform breaks.
 */
#include "game/PlatformBehaviour.h"

#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Hide.h"
#include "engine/action/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "game/ActorPaths.h"
#include "game/LevelContext.h"
#include "levelformat/LevelRecord.h"
#include "services/Utils.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

// carry() follows move() so that the hero gets this frame's position and does not trail behind.
// The two countdowns run for a hidden platform too, or a broken one would never return.
void PlatformBehaviour::step(Actor& platform, float dt) {
    // A broken fragile platform stays where it broke until it is back.
    if (platform.isVisible()) {
        move(platform, dt);
    }
    carry(platform);
    cycle(platform, dt);
    fragile(platform, dt);
}

void PlatformBehaviour::move(Actor& platform, float dt) {
    const engine::Vec2& a = platform.pointA;
    const engine::Vec2& b = platform.pointB;
    const float speed = static_cast<float>(platform.speed);
    switch (platform.recordType) {
    case RecordType::PlatformRing: {
        // B is the centre; the spoke turns with the platform, pointing at the hub.
        const float r = ActorPaths::span(a, b);
        // A and B on the same spot give no circle to follow.
        if (r <= 0.0f) {
            return;
        }
        const float angle = ActorPaths::advanceRing(platform.pathPos, speed, dt, r);
        platform.setPosition(ActorPaths::ringPoint(b, r, angle));
        if (engine::Node* spoke = platform.getChildByTag(kSpokeTag)) {
            // The angle is in radians and the rotation in degrees: pi / 2 becomes 90.
            spoke->setRotation(angle * 180.0f / std::numbers::pi_v<float>);
        }
        return;
    }
    case RecordType::PlatformTrack:
        if (a == b) {
            return;
        }
        ActorPaths::advanceTrack(platform.pathPos, speed, dt, a, b);
        platform.setPosition(ActorPaths::trackPoint(a, b, platform.pathPos));
        return;
    // pathPos is the fraction of the way, 0 at A and 1 at B: speed 100 over a length of 200 adds
    // 0.01 in 0.02 seconds. The zero length check also guards that division.
    default: {
        // Back and forth between A and B, turning once past an end.
        const float length = ActorPaths::span(a, b);
        if (length <= 0.0f) {
            return;
        }
        platform.pathPos += speed * dt / length;
        platform.setPosition(a + (b - a) * platform.pathPos);
        // The sign is set, not flipped: a platform at 1.01 may still be past the end after a
        // shorter frame, and flipping again would send it outwards.
        if (platform.pathPos <= 0.0f) {
            platform.speed = std::abs(platform.speed);
        }
        if (platform.pathPos >= 1.0f) {
            platform.speed = -std::abs(platform.speed);
        }
        return;
    }
    }
}

// Until detachTime has passed the hero is left where he is, even with the carrier still set.
void PlatformBehaviour::carry(Actor& platform) {
    if (level_.carrier != &platform || !level_.player) {
        return;
    }
    if (Utils::hiresTime() > level_.detachTime) {
        level_.player->setPosition(platform.getPosition() + level_.carrierOffset);
    }
}

// On and off last cycleTime ticks each; a value below 1 means no cycle.
void PlatformBehaviour::cycle(Actor& platform, float dt) {
    // Counted only while the hero rides no platform at all, so none switches off under him.
    if (platform.cycleTime < 1 || level_.carrier) {
        return;
    }
    platform.cycleTimer -= kTicksPerSecond * dt;
    if (platform.active) {
        // The shorter limit is tested first, as 15 ticks left would also pass the test for 50.
        const int slot = platform.cycleTimer <= kLastTicks   ? AnimSlot::Alarm
                         : platform.cycleTimer <= kWarnTicks ? AnimSlot::Warning
                                                             : AnimSlot::Stand;
        // Started on a change only, so the animation is not begun anew each frame.
        if (platform.currentAnim != slot) {
            platform.startAnim(slot);
        }
    }
    if (platform.cycleTimer >= 0.0f) {
        return;
    }
    platform.cycleTimer = static_cast<float>(platform.cycleTime);
    if (platform.active) {
        platform.active = 0;
        platform.runAction(engine::FadeOut::create(kFade));
    } else {
        platform.active = 1;
        platform.setVisible(true);
        platform.setOpacity(0);
        platform.runAction(engine::FadeIn::create(kFade));
    }
}

// breakArmed is both the switch and the delay. It stays set while the platform is away, so the
// same countdown brings it back: armed with 30, it is away for 300 ticks.
void PlatformBehaviour::fragile(Actor& platform, float dt) {
    if (platform.breakArmed < 1) {
        return;
    }
    if (!ticksRunOut(platform.breakTimer, dt)) {
        return;
    }
    if (platform.active) {
        // Only the hero riding this very platform falls with it.
        if (level_.carrier == &platform) {
            level_.carrier = nullptr;
            if (level_.player) {
                engine::PhysicsBody* body = level_.player->getPhysicsBody();
                if (body && body->getVelocity().y > 0.0f) {
                    level_.player->setPositionY(level_.player->getPositionY() + kBreakLift);
                }
            }
        }
        platform.active = 0;
        platform.breakTimer = static_cast<float>(platform.breakArmed * kReturnFactor);
        Utils::DebugFile("aaa fragile remove joint");
        platform.stopAllActions();
        platform.startAnimSequence(AnimSlot::Hit, AnimSlot::Stand);
        // Hiding after the fade is what makes step() stop moving it.
        platform.runAction(
            engine::Sequence::create({engine::FadeOut::create(kFade), engine::Hide::create()}));
        return;
    }
    platform.active = 1;
    // The platform has to be armed again before it can break again.
    platform.breakArmed = 0;
    platform.stopAllActions();
    // Whole again: not the crumbling frame it vanished on.
    platform.startAnim(AnimSlot::Stand);
    platform.setVisible(true);
    platform.runAction(engine::FadeIn::create(kFade));
}
