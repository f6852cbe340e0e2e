// The hero in the frame: his body, the controls' intent applied to it, then his motion flags,
// animation, timed looks, the conveyor's drift and the camera.
#include "actors/ActorKind.h"
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/media/SpriteFrame.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/GameScene.h"
#include "services/Utils.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace {

constexpr engine::PhysicsMaterial kHeroMaterial{10.0f, 0.0f, 0.7f};

// The hero's outline as shares of his content size, around the body's centre.
constexpr engine::Vec2 kHeroOutline[] = {{0.15f, 0.05f},  {0.225f, 0.3f},  {0.125f, 0.75f},
                                         {-0.05f, 0.75f}, {-0.125f, 0.3f}, {-0.025f, 0.05f}};
constexpr float kHeroShiftX = -0.35f; // of the width
constexpr float kHeroShiftY = -0.25f; // of the height

// Between this limit and kStillY he counts as neither rising nor resting; at a vertical speed of
// 0.2, for example, he cannot start a jump from the ground.
constexpr float kMovingY = 0.5f;  // vertical speed that counts as rising or falling
constexpr float kMovingX = 0.05f; // horizontal speed that counts as walking
constexpr float kStillY = 0.05f;  // vertical speed that counts as resting
constexpr int64_t kBlinkSeconds = 2;

// The last two seconds of a timed look: the hero blinks, slower first, then faster.
struct BlinkStep {
    // Duration of the fade towards the opacity, not a pause at it.
    float seconds;
    uint8_t opacity;
};
// These steps last 1.8 seconds; with kBlinkLastFade they make up the two seconds of kBlinkSeconds.
// Change them together.
constexpr BlinkStep kBlinkSteps[] = {{0.3f, 255}, {0.3f, 150}, {0.3f, 255}, {0.3f, 150},
                                     {0.2f, 255}, {0.2f, 150}, {0.2f, 255}};
constexpr float kBlinkLastFade = 0.2f;

} // namespace

// Shapes the body from the current picture, so size and frame must be set beforehand. At 40 by 60
// the outline point (0.15, 0.05) becomes (6, 3).
void GameScene::createPlayerBody(bool dynamic) {
    if (!player) {
        return;
    }
    const engine::Size size = player->getContentSize();
    std::vector<engine::Vec2> points;
    points.reserve(std::size(kHeroOutline));
    for (const auto& p : kHeroOutline) {
        points.emplace_back(p.x * size.width, p.y * size.height);
    }
    engine::Vec2 trim;
    if (engine::SpriteFrame* frame = player->getSpriteFrame()) {
        trim = frame->getOffset();
    }
    // The y of the trim offset enters turned round, as the hero's frames were laid out.
    const engine::Vec2 offset(trim.x + kHeroShiftX * size.width,
                              kHeroShiftY * size.height - trim.y);
    engine::PhysicsBody* body = engine::PhysicsBody::createPolygon(points, kHeroMaterial, offset);
    // If no polygon can be made, the player keeps the body he had.
    if (!body) {
        return;
    }
    body->setGravityEnable(true);
    body->setRotationEnable(false);
    body->setDynamic(dynamic);
    body->setCategoryBitmask(PhysicsCategory::Hero);
    // Collision and contact test use the same mask, so what he can bump into also reaches
    // onContactBegin.
    body->setCollisionBitmask(PhysicsCategory::kHeroMask);
    body->setContactTestBitmask(PhysicsCategory::kHeroMask);
    player->setPhysicsBody(body);
}

float GameScene::jumpVelocity() const {
    const float velocity = static_cast<float>(jumpSpeed) * kJumpFactor;
    return Utils::sharedUtils()->playerLook == Player::kLookSport ? velocity * kSportJump
                                                                  : velocity;
}

// Held keys steer in each frame, while a pressed jump key acts once. The motion flags it reads
// were set by the latest handlePlayer.
void GameScene::handleKeys(float dt) {
    if (!player || player->currentAnim == AnimSlot::Death) {
        return; // the keys wait until the death is over
    }
    engine::PhysicsBody* body = player->getPhysicsBody();
    // A missing body counts as not dynamic, which keeps the velocity calls below from touching
    // null.
    const bool dynamic = body && body->isDynamic();
    const HeroIntent& intent = controls_.intent();
    const float power = intent.power;

    if (intent.keysHeld & (HeroControls::kKeyLeft | HeroControls::kKeyRight)) {
        const bool left = (intent.keysHeld & HeroControls::kKeyLeft) != 0;
        if (carrier) {
            // On a platform walking shifts his place relative to it. The power is signed, negative
            // to the left.
            carrierOffset.x += power * dt * kCarriedWalk;
            player->setScale(left ? -1.0f : 1.0f, 1.0f);
            // Each held direction has its own edge: with both held, either lets go.
            const bool right = (intent.keysHeld & HeroControls::kKeyRight) != 0;
            if ((left && carrierOffset.x < -carrierRange) ||
                (right && carrierOffset.x > carrierRange)) {
                Utils::DebugFile("aaa collision remove joint key %f", carrierOffset.x);
                carrier = nullptr;
                detachTime = Utils::hiresTime() + kDetachDelay;
                // Keeps his run speed for the dynamic body, as the jump below does with its own.
                pendingVelocity.x = power * kRunFactor;
            }
        }
        if (dynamic) {
            // Only x is replaced, so a fall or jump goes on undisturbed.
            body->setVelocity(engine::Vec2(power * kRunFactor, body->getVelocity().y));
        }
    }

    if (intent.keysPressed & HeroControls::kKeyJump) {
        const bool jumping =
            player->currentAnim == AnimSlot::JumpUp || player->currentAnim == AnimSlot::JumpDown;
        // A riding hero may jump whatever animation he shows.
        if (!jumping || carrier) {
            if (carrier) {
                // Off the platform: the jump reaches the rebuilt dynamic body.
                Utils::DebugFile("aaa collision remove joint key up");
                detachTime = Utils::hiresTime() + kDetachDelay;
                pendingVelocity.y = jumpVelocity();
                carrier = nullptr;
            }
            // The flags may be a frame old, so the body's present rise is tested as well. The
            // resting flag stops a second jump at the top of the first.
            if (dynamic && !rising && !falling && resting && body->getVelocity().y < kJumpMaxRise) {
                body->setVelocity(engine::Vec2(body->getVelocity().x, jumpVelocity()));
            }
        }
    }
    // Cleared even if no jump came of it: a press in mid-air is dropped, not saved for the
    // landing.
    controls_.clearPressed();
}

// The order matters: the flags feed the animation choice, and the camera comes last so that it
// sees the position after the conveyor's drift.
void GameScene::handlePlayer(float dt) {
    if (!player) {
        return;
    }
    if (engine::PhysicsBody* body = player->getPhysicsBody()) {
        const engine::Vec2 v = body->getVelocity();
        updateMotionFlags(v);
        // Past the limit on either axis the whole velocity is zeroed, not clamped. The flags above
        // were still taken from the excessive value.
        if (std::fabs(v.x) > kVelocityLimit || std::fabs(v.y) > kVelocityLimit) {
            Utils::DebugFile("aaa player vel %f %f", v.x, v.y);
            body->setVelocity(engine::Vec2::ZERO);
        }
    }
    chooseHeroAnimation();
    updateTimedLooks();
    if (escalatorSpeed != 0) {
        // Moves the position, not the velocity, so the drift adds to his own running. Speed 60
        // over 0.05 seconds makes 3 units.
        player->setPositionX(player->getPositionX() + static_cast<float>(escalatorSpeed) * dt);
    }
    player->update(dt);
    updateCamera();
}

void GameScene::updateMotionFlags(const engine::Vec2& v) {
    rising = v.y > kMovingY;
    falling = v.y < -kMovingY;
    walking = std::fabs(v.x) > kMovingX;
    // Two samples in a row must be near zero, since a jump passes through zero at its top. A speed
    // of 0.03 after 4.0 is not resting; 0.02 in the next frame is. That is why lastVelocity is
    // overwritten only afterwards.
    resting = std::fabs(v.y) <= kStillY && std::fabs(lastVelocity.y) <= kStillY;
    lastVelocity = v;
}

// Vertical motion takes precedence over walking, and a riding hero stands even while the platform
// lifts or lowers him. An animation is started only when it differs from the current one, so it is
// not set back to its beginning each frame.
void GameScene::chooseHeroAnimation() {
    const int current = player->currentAnim;
    if (rising) {
        const int target = carrier ? AnimSlot::Stand : AnimSlot::JumpUp;
        if (current != target) {
            if (!carrier) {
                Utils::playSound("sfx_jump_start.mp3");
            }
            player->startAnim(target);
        }
    } else if (falling) {
        const int target = carrier ? AnimSlot::Stand : AnimSlot::JumpDown;
        if (current != target) {
            Utils::DebugFile("aaa77 jump end %f %f", lastVelocity.x, lastVelocity.y);
            player->startAnim(target);
        }
    } else if (!walking) {
        switch (current) {
        case AnimSlot::Stand:
        case AnimSlot::Death:
        // At the top of a jump he is briefly neither rising nor falling; keeping the pose avoids a
        // flash of the standing one before the fall.
        case AnimSlot::JumpUp:
            break;
        case AnimSlot::JumpDown:
            Utils::playSound("sfx_jump_land.mp3");
            player->startAnim(AnimSlot::Stand);
            break;
        default:
            player->startAnim(AnimSlot::Stand);
            break;
        }
    } else if (current != AnimSlot::Walk) {
        // Landing while running skips the standing case, so the landing sound is played here too.
        if (current == AnimSlot::JumpDown) {
            Utils::playSound("sfx_jump_land.mp3");
        }
        player->startAnim(AnimSlot::Walk);
    }
}

void GameScene::updateTimedLooks() {
    // Zero means that no timed look is running; otherwise this is its end in the seconds of
    // lowresTime.
    if (blinkUntil == 0) {
        return;
    }
    const auto now = static_cast<int64_t>(Utils::lowresTime());
    if (blinkUntil < now) {
        // The blink stops first, or it would go on changing the opacity restored next.
        player->stopAllActionsByTag(kBlinkTag);
        player->setOpacity(255);
        blinkUntil = 0;
        player->changeAnims(Player::kLookDefault);
    } else if (blinkUntil < now + kBlinkSeconds && !player->getActionByTag(kBlinkTag)) {
        // With an end at 100 the blink starts when the clock shows 99, and the look goes at 101,
        // which gives the blink its two seconds. The tag check above keeps a second one from
        // starting meanwhile.
        std::vector<engine::FiniteTimeAction*> steps;
        for (const BlinkStep& step : kBlinkSteps) {
            steps.push_back(engine::FadeTo::create(step.seconds, step.opacity));
        }
        steps.push_back(engine::FadeIn::create(kBlinkLastFade));
        engine::Action* blink = engine::Sequence::create(steps);
        blink->setTag(kBlinkTag);
        player->runAction(blink);
    }
}
