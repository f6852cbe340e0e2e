// The hero's body and the input handlers of the level scene.
#include "actors/PhysicsCategory.h"
#include "actors/Player.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/Touch.h"
#include "engine/media/SpriteFrame.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "game/GameScene.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr engine::PhysicsMaterial kHeroMaterial{10.0f, 0.0f, 0.7f};

// The hero's outline as shares of his content size, around the body's centre.
constexpr engine::Vec2 kHeroOutline[] = {{0.15f, 0.05f},  {0.225f, 0.3f},  {0.125f, 0.75f},
                                         {-0.05f, 0.75f}, {-0.125f, 0.3f}, {-0.025f, 0.05f}};
constexpr float kHeroShiftX = -0.35f; // of the width
constexpr float kHeroShiftY = -0.25f; // of the height

constexpr int kBackKey = 6;

// The button scheme, as shares of the visible width or of the left button's size.
constexpr float kJumpZoneOfWidth = 0.67f; // right of this, a touch jumps
constexpr float kJumpAboveOfPad = 3.0f;   // higher than this above the pads, it jumps
constexpr float kDeadAboveOfPad = 1.5f;   // between the two heights, it does nothing
constexpr float kRampOfWidth = 0.68f;     // run power rises over this share of a button

// The swipe scheme: distances in points, times in seconds.
constexpr float kSwipeButtonOfWidth = 0.8f; // touches starting right of this are a jump button
constexpr float kSwipeFullDistance = 120.0f;
constexpr float kSwipeMaxPower = 1.6f;
constexpr float kTapDistance = 10.0f;
constexpr double kTapSeconds = 0.05;
constexpr float kSwipeJumpDistance = 30.0f;
constexpr float kForwardJumpPower = 0.95f;

constexpr int kTrendyExtraSpeed = 8;
constexpr float kPowerPerSpeed = 0.08f;

} // namespace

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
    if (!body) {
        return;
    }
    body->setGravityEnable(true);
    body->setRotationEnable(false);
    body->setDynamic(dynamic);
    body->setCategoryBitmask(PhysicsCategory::Hero);
    body->setCollisionBitmask(PhysicsCategory::kHeroMask);
    body->setContactTestBitmask(PhysicsCategory::kHeroMask);
    player->setPhysicsBody(body);
}

// --- Touches ---------------------------------------------------------------------------------

GameScene::ControlReading GameScene::readButtons(const engine::Vec2& at) const {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ControlReading r;
    if (!padLeft || !padRight) {
        return r;
    }
    const float w = padLeft->getContentSize().width;
    const float hb = padLeft->getContentSize().height;
    const float padY = padLeft->getPositionY();
    if (at.x > kJumpZoneOfWidth * visible.width || at.y > padY + kJumpAboveOfPad * hb) {
        r.keys = kKeyJump;
        return r;
    }
    if (at.y > padY + kDeadAboveOfPad * hb) {
        return r;
    }
    const float f = padLeft->getPositionX() + w;  // the left button's right edge
    const float l = padRight->getPositionX() - w; // the mirrored right button's left edge
    const float ramp = kRampOfWidth * w;
    if (at.x >= f - ramp && at.x <= f) {
        r = {kKeyLeft, true, (at.x - f) / ramp, true};
    } else if (at.x >= l && at.x <= l + ramp) {
        r = {kKeyRight, true, (at.x - l) / ramp, true};
    } else if (at.x < f - ramp) {
        r = {kKeyLeft, true, -1.0f, true};
    } else if (at.x > l + ramp) {
        const bool onButton = at.x <= l + ramp + w;
        r = {onButton ? kKeyRight : 0, true, 1.0f, onButton};
    }
    return r;
}

GameScene::ControlReading GameScene::readSwipe(float dist, float angle, double held,
                                               bool facingRight) {
    ControlReading r{0, true, std::min(dist / kSwipeFullDistance, kSwipeMaxPower), false};
    if (dist <= kTapDistance && held <= kTapSeconds) {
        return r;
    }
    const bool long_ = dist > kSwipeJumpDistance;
    if (angle > 30.0f && angle <= 60.0f) {
        return r;
    }
    if (angle > 60.0f && angle <= 120.0f) {
        r.keys = long_ ? kKeyJump : 0;
        r.scale = long_;
        return r;
    }
    if (angle > 120.0f && angle <= 150.0f) {
        return r;
    }
    if (angle > 150.0f && angle <= 210.0f) {
        r.keys = kKeyLeft;
        r.power = -r.power;
        r.scale = true;
        return r;
    }
    if (angle > 210.0f && angle <= 240.0f) {
        return r;
    }
    if (angle > 240.0f && angle <= 300.0f) {
        // Downwards: a jump forward, the way the hero faces.
        if (long_) {
            r.keys = kKeyJump | (facingRight ? kKeyRight : kKeyLeft);
        }
        r.power = facingRight ? kForwardJumpPower : -kForwardJumpPower;
        r.scale = true;
        return r;
    }
    if (angle > 300.0f && angle <= 330.0f) {
        return r;
    }
    r.keys = kKeyRight;
    r.scale = true;
    return r;
}

float GameScene::scaledPower(float raw) const {
    const int look = Utils::sharedUtils()->playerLook;
    const int speed = walkSpeed + (look == Player::kLookTrendy ? kTrendyExtraSpeed : 0);
    return raw * static_cast<float>(speed) * kPowerPerSpeed;
}

bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const int s = touchSlot(touch);
    touchStart[s] = touch->getLocation();
    touchTime[s] = Utils::hiresTime();
    // A touch counts from its first contact.
    onTouchMoved(touch, event);
    return true;
}

void GameScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const int s = touchSlot(touch);
    const engine::Vec2 at = touch->getLocation();
    int d = 0;
    if (!swipeControls) {
        const ControlReading r = readButtons(at);
        d = r.keys;
        if (r.setsPower) {
            power = r.scale ? scaledPower(r.power) : r.power;
        }
        if (d == kKeyLeft && !(keysHeld & kKeyLeft)) {
            showPads("pad_on.png", "pad_off.png");
        } else if (d == kKeyRight && !(keysHeld & kKeyRight)) {
            showPads("pad_off.png", "pad_on.png");
        }
    } else {
        const float visibleW = engine::Director::getInstance()->getVisibleSize().width;
        if (touchStart[s].x >= kSwipeButtonOfWidth * visibleW) {
            d = at.x >= kSwipeButtonOfWidth * visibleW ? kKeyJump : 0;
            if (d) {
                Utils::DebugFile("aaa2 up button");
            }
        } else {
            touchLast[s] = at;
            const engine::Vec2 delta = at - touchStart[s];
            const float dist = delta.length();
            double angle = std::atan2(delta.y, delta.x) * 180.0 / std::numbers::pi;
            while (angle < 0.0) {
                angle += 360.0;
            }
            // Hundredths of a degree, as the debug line shows: a swipe drawn at 60 degrees
            // is 60, not a rounding error either side of it.
            angle = std::round(angle * 100.0) / 100.0;
            const double held = Utils::hiresTime() - touchTime[s];
            const bool facingRight = !player || player->getScaleX() >= 0.0f;
            const ControlReading r = readSwipe(dist, static_cast<float>(angle), held, facingRight);
            d = r.keys;
            power = r.scale ? scaledPower(r.power) : r.power;
            Utils::DebugFile("aaa key angle %.2f power %.2f dt %.4f dist %.2f", angle, power, held,
                             dist);
        }
    }
    if ((d & kKeyJump) && !(keysHeld & kKeyJump) && padUp) {
        padUp->setSpriteFrame("pad_up_on.png");
    }

    const int old = touchKeys[s];
    if (old != 0) {
        keysHeld &= ~old;
    }
    keysHeld |= d;
    keysPressed |= d;
    touchKeys[s] = d;
    Utils::DebugFile("aaa key %d power %.2f id %d", keysPressed, power, touch->getID());
}

void GameScene::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    const int s = touchSlot(touch);
    const double now = Utils::hiresTime();
    if (swipeControls && now - touchTime[s] < kTapSeconds) {
        // A quick flick is classified as a swipe, not as a tap.
        touchTime[s] = now - kTapSeconds;
        onTouchMoved(touch, event);
    }
    const int k = touchKeys[s];
    if (k != 0) {
        keysHeld &= ~k;
        if (!swipeControls) {
            if ((k & kKeyLeft) && padLeft) {
                padLeft->setSpriteFrame("pad_off.png");
            }
            if ((k & kKeyRight) && padRight) {
                padRight->setSpriteFrame("pad_off.png");
            }
        }
        if (k & kKeyJump) {
            Utils::DebugFile("aaa3 up released");
            if (padUp) {
                padUp->setSpriteFrame("pad_up_off.png");
            }
        }
    }
    touchKeys[s] = 0;
}

int GameScene::touchSlot(const engine::Touch* touch) {
    const int id = touch->getID();
    return ((id % kTouchSlots) + kTouchSlots) % kTouchSlots;
}

void GameScene::showPads(const char* left, const char* right) {
    if (padLeft) {
        padLeft->setSpriteFrame(left);
    }
    if (padRight) {
        padRight->setSpriteFrame(right);
    }
}

// --- Keyboard and gamepad ----------------------------------------------------------------------

int GameScene::desktopKeyBits(int keyCode) {
    using Key = engine::EventKeyboard::KeyCode;
    switch (static_cast<Key>(keyCode)) {
    case Key::KEY_LEFT_ARROW:
    case Key::KEY_A:
        return kKeyLeft;
    case Key::KEY_RIGHT_ARROW:
    case Key::KEY_D:
        return kKeyRight;
    case Key::KEY_SPACE: // also the gamepad's A button
    case Key::KEY_UP_ARROW:
    case Key::KEY_W:
    case Key::KEY_GAMEPAD_A:
        return kKeyJump;
    default:
        return 0;
    }
}

void GameScene::onKeyPressed(int keyCode, engine::Event* /*event*/) {
    if (desktopKeyBits(keyCode) == 0) {
        return;
    }
    std::erase(desktopKeysDown, keyCode);
    desktopKeysDown.push_back(keyCode);
    applyDesktopKeys();
}

void GameScene::onKeyReleased(int keyCode, engine::Event* /*event*/) {
    Utils::DebugFile("aaa key %d", keyCode);
    if (desktopKeyBits(keyCode) != 0) {
        std::erase(desktopKeysDown, keyCode);
        applyDesktopKeys();
        return;
    }
    if (keyCode != kBackKey) {
        return;
    }
    // Back opens the pause popup, and closes it again; a death or an offer keeps it idle.
    if (pauseAlert) {
        // As its Continue; the level forgets it once it closes (a click too soon leaves it).
        closePauseAlert();
    } else {
        menuPressed(nullptr, kPauseCode);
    }
}

void GameScene::applyDesktopKeys() {
    // The run key pressed last wins while both are held; jump is held by any jump key.
    int run = 0;
    bool jump = false;
    for (const int code : desktopKeysDown) {
        const int bits = desktopKeyBits(code);
        if (bits & kKeyJump) {
            jump = true;
        } else {
            run = bits;
        }
    }
    const int d = run | (jump ? kKeyJump : 0);
    if (run != 0) {
        power = scaledPower(run == kKeyLeft ? -1.0f : 1.0f);
    }
    const int added = d & ~desktopKeys;
    keysHeld &= ~desktopKeys;
    keysHeld |= d;
    keysPressed |= added;
    desktopKeys = d;
}
