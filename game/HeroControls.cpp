// The hero's controls: the two touch schemes, the keyboard and the gamepad, turned into the
// hero's intent.
#include "game/HeroControls.h"

#include "actors/Player.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "services/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The button scheme, as shares of the visible width or of the left button's size.
constexpr float kJumpZoneOfWidth = 0.67f; // right of this, a touch jumps
constexpr float kJumpAboveOfPad = 3.0f;   // higher than this above the pads, it jumps
constexpr float kDeadAboveOfPad = 1.5f;   // between the two heights, it does nothing
constexpr float kRampOfWidth = 0.68f;     // run power rises over this share of a button

// The swipe scheme: distances in points, times in seconds.
constexpr float kSwipeButtonOfWidth = 0.8f; // touches starting right of this are a jump button
// Swipe power is the distance over this: 60 points give 0.5, 120 give 1, and the cap of
// kSwipeMaxPower is reached at 192.
constexpr float kSwipeFullDistance = 120.0f;
constexpr float kSwipeMaxPower = 1.6f;
constexpr float kTapDistance = 10.0f;
constexpr double kTapSeconds = 0.05;
constexpr float kSwipeJumpDistance = 30.0f;
constexpr float kForwardJumpPower = 0.95f;

constexpr int kTrendyExtraSpeed = 8;
constexpr float kPowerPerSpeed = 0.08f;

// The pads, in points.
constexpr uint8_t kPadOpacity = 150;
constexpr float kPadInset = 60.0f;
constexpr float kPadY = 10.0f;
constexpr float kPadRightExtra = 110.0f;

} // namespace

void HeroControls::build(engine::Node& parent, const engine::Node* hero, bool swipeControls) {
    hero_ = hero;
    swipeControls_ = swipeControls;

    padLeft_ = Utils::createSprite("pad_off.png");
    padLeft_->setAnchorPoint(engine::Vec2::ZERO);
    padLeft_->setOpacity(kPadOpacity);
    padLeft_->setPosition(kPadInset, kPadY);
    padLeft_->setVisible(!swipeControls_);
    parent.addChild(padLeft_);

    padRight_ = Utils::createSprite("pad_off.png");
    padRight_->setAnchorPoint(engine::Vec2::ZERO);
    // Mirrored about its left anchor, the picture lies to the left of its position. With a pad 100
    // wide the left one spans 60 to 160 and this one, placed at 310, spans 210 to 310.
    padRight_->setScale(-1.0f, 1.0f);
    padRight_->setOpacity(kPadOpacity);
    padRight_->setPosition(2.0f * padLeft_->getBoundingBox().size.width + kPadRightExtra, kPadY);
    padRight_->setVisible(!swipeControls_);
    parent.addChild(padRight_);

    padUp_ = Utils::createSprite("pad_up_off.png");
    padUp_->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    padUp_->setOpacity(kPadOpacity);
    parent.addChild(padUp_);
}

// The jump pad alone hangs on the right edge. build() leaves it unplaced, so this has to run after
// build() as well as on a new window size.
void HeroControls::layout(const engine::Size& visible) {
    padUp_->setPosition(visible.width - kPadInset, kPadY);
}

// --- Touches ---------------------------------------------------------------------------------

HeroControls::ControlReading HeroControls::readButtons(const engine::Vec2& at) const {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ControlReading r;
    if (!padLeft_ || !padRight_) {
        return r;
    }
    const float w = padLeft_->getContentSize().width;
    const float hb = padLeft_->getContentSize().height;
    const float padY = padLeft_->getPositionY();
    // The jump test comes first. With a pad 100 high at y 10, a touch at or below y 160 steers,
    // one up to 310 does nothing and one above that jumps, as does a touch at whatever height in
    // the right part of the view.
    if (at.x > kJumpZoneOfWidth * visible.width || at.y > padY + kJumpAboveOfPad * hb) {
        r.keys = kKeyJump;
        return r;
    }
    if (at.y > padY + kDeadAboveOfPad * hb) {
        return r;
    }
    const float f = padLeft_->getPositionX() + w;  // the left button's right edge
    const float l = padRight_->getPositionX() - w; // the mirrored right button's left edge
    const float ramp = kRampOfWidth * w;
    // Power grows outwards from the inner edges. With pads 100 wide f is 160, l is 210 and the
    // ramp is 68: x 126 gives -0.5 and x 244 gives 0.5. A touch in the gap between f and l moves
    // nothing.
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

// Angles run from 0 at the right through 90 upwards to 360. Four diagonal sectors of 30 degrees
// hold no key, and a boundary belongs to the sector below it: 60 is still dead, 60.01 is upwards.
// Power is set even where no key is.
HeroControls::ControlReading HeroControls::readSwipe(float dist, float angle, double held,
                                                     bool facingRight) {
    ControlReading r{0, true, std::min(dist / kSwipeFullDistance, kSwipeMaxPower), false};
    // A first contact has distance 0 and next to no time, so it presses nothing. Moving beyond 10
    // points or staying longer than 0.05 seconds lets the angle decide.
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

// With walkSpeed_ 10 a raw power of 1 becomes 0.8; in the trendy look it is (10 + 8) x 0.08 =
// 1.44. The sign passes through as the direction.
float HeroControls::scaledPower(float raw) const {
    const int look = Utils::sharedUtils()->playerLook;
    const int speed = walkSpeed_ + (look == Player::kLookTrendy ? kTrendyExtraSpeed : 0);
    return raw * static_cast<float>(speed) * kPowerPerSpeed;
}

bool HeroControls::onTouchBegan(const engine::Touch* touch) {
    const int s = touchSlot(touch);
    touchStart_[s] = touch->getLocation();
    touchTime_[s] = Utils::hiresTime();
    // A touch counts from its first contact.
    onTouchMoved(touch);
    return true;
}

void HeroControls::onTouchMoved(const engine::Touch* touch) {
    const int s = touchSlot(touch);
    const engine::Vec2 at = touch->getLocation();
    int d = 0;
    if (!swipeControls_) {
        const ControlReading r = readButtons(at);
        d = r.keys;
        if (r.setsPower) {
            intent_.power = r.scale ? scaledPower(r.power) : r.power;
        }
        if (d == kKeyLeft && !(intent_.keysHeld & kKeyLeft)) {
            showPads("pad_on.png", "pad_off.png");
        } else if (d == kKeyRight && !(intent_.keysHeld & kKeyRight)) {
            showPads("pad_off.png", "pad_on.png");
        }
    } else {
        const float visibleW = engine::Director::getInstance()->getVisibleSize().width;
        // Where a touch began decides its role for good: in a view 1000 wide, one begun at 800 or
        // beyond can only jump, and stops jumping while left of 800, whereas a swipe begun further
        // left may cross 800 and still steer.
        if (touchStart_[s].x >= kSwipeButtonOfWidth * visibleW) {
            d = at.x >= kSwipeButtonOfWidth * visibleW ? kKeyJump : 0;
            if (d) {
                Utils::DebugFile("aaa2 up button");
            }
        } else {
            touchLast_[s] = at;
            const engine::Vec2 delta = at - touchStart_[s];
            const float dist = delta.length();
            double angle = std::atan2(delta.y, delta.x) * 180.0 / std::numbers::pi;
            // atan2 gives -180 to 180, and readSwipe() wants 0 to 360: straight down comes as -90
            // and becomes 270.
            while (angle < 0.0) {
                angle += 360.0;
            }
            // Hundredths of a degree, as the debug line shows: a swipe drawn at 60 degrees
            // is 60, not a rounding error either side of it.
            angle = std::round(angle * 100.0) / 100.0;
            const double held = Utils::hiresTime() - touchTime_[s];
            const bool facingRight = !hero_ || hero_->getScaleX() >= 0.0f;
            const ControlReading r = readSwipe(dist, static_cast<float>(angle), held, facingRight);
            d = r.keys;
            intent_.power = r.scale ? scaledPower(r.power) : r.power;
            Utils::DebugFile("aaa key angle %.2f power %.2f dt %.4f dist %.2f", angle,
                             intent_.power, held, dist);
        }
    }
    if ((d & kKeyJump) && !(intent_.keysHeld & kKeyJump) && padUp_) {
        padUp_->setSpriteFrame("pad_up_on.png");
    }

    // The touch's former keys are taken out before the new ones go in, so sliding from left to
    // right lets go of left. keysPressed only gains bits here, which keeps a press that ends
    // before it is read.
    const int old = touchKeys_[s];
    if (old != 0) {
        intent_.keysHeld &= ~old;
    }
    intent_.keysHeld |= d;
    intent_.keysPressed |= d;
    touchKeys_[s] = d;
    Utils::DebugFile("aaa key %d power %.2f id %d", intent_.keysPressed, intent_.power,
                     touch->getID());
}

void HeroControls::onTouchEnded(const engine::Touch* touch) {
    const int s = touchSlot(touch);
    const double now = Utils::hiresTime();
    // Has to come before touchKeys_ is read. A flick of 40 points upwards in 0.03 seconds that
    // sent no move event gets its jump here: keysHeld loses it again just below, keysPressed keeps
    // it.
    if (swipeControls_ && now - touchTime_[s] < kTapSeconds) {
        // A quick flick is classified as a swipe, not as a tap.
        touchTime_[s] = now - kTapSeconds;
        onTouchMoved(touch);
    }
    const int k = touchKeys_[s];
    if (k != 0) {
        intent_.keysHeld &= ~k;
        if (!swipeControls_) {
            if ((k & kKeyLeft) && padLeft_) {
                padLeft_->setSpriteFrame("pad_off.png");
            }
            if ((k & kKeyRight) && padRight_) {
                padRight_->setSpriteFrame("pad_off.png");
            }
        }
        if (k & kKeyJump) {
            Utils::DebugFile("aaa3 up released");
            if (padUp_) {
                padUp_->setSpriteFrame("pad_up_off.png");
            }
        }
    }
    touchKeys_[s] = 0;
}

int HeroControls::touchSlot(const engine::Touch* touch) {
    const int id = touch->getID();
    // In C++ the remainder of a negative id is negative or 0, so the slots are added and the
    // remainder taken again: with 10 slots, 12 gives 2 and -1 gives 9. Ids a multiple of the slot
    // count apart share a slot.
    return ((id % kTouchSlots) + kTouchSlots) % kTouchSlots;
}

void HeroControls::showPads(const char* left, const char* right) {
    if (padLeft_) {
        padLeft_->setSpriteFrame(left);
    }
    if (padRight_) {
        padRight_->setSpriteFrame(right);
    }
}

// --- Keyboard and gamepad ----------------------------------------------------------------------

int HeroControls::desktopKeyBits(int keyCode) {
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

void HeroControls::onKeyPressed(int keyCode) {
    if (desktopKeyBits(keyCode) == 0) {
        return;
    }
    // A key pressed again moves to the end and stays listed once, so the order is that of the last
    // presses and one release clears it.
    std::erase(desktopKeysDown_, keyCode);
    desktopKeysDown_.push_back(keyCode);
    applyDesktopKeys();
}

bool HeroControls::onKeyReleased(int keyCode) {
    Utils::DebugFile("aaa key %d", keyCode);
    if (desktopKeyBits(keyCode) != 0) {
        std::erase(desktopKeysDown_, keyCode);
        applyDesktopKeys();
        return false;
    }
    return keyCode == kBackKey;
}

// Recomputes the keys from the whole list: holding A and then D runs right, and letting go of D
// runs left again.
void HeroControls::applyDesktopKeys() {
    // The run key pressed last wins while both are held; jump is held by any jump key.
    int run = 0;
    bool jump = false;
    for (const int code : desktopKeysDown_) {
        const int bits = desktopKeyBits(code);
        if (bits & kKeyJump) {
            jump = true;
        } else {
            run = bits;
        }
    }
    const int d = run | (jump ? kKeyJump : 0);
    if (run != 0) {
        intent_.power = scaledPower(run == kKeyLeft ? -1.0f : 1.0f);
    }
    // Pressing D while W is held gives jump and right, of which right alone is new, so the held
    // jump is not counted as pressed again. Taking out the old desktopKeys_ first lets go of what
    // has ended.
    const int added = d & ~desktopKeys_;
    intent_.keysHeld &= ~desktopKeys_;
    intent_.keysHeld |= d;
    intent_.keysPressed |= added;
    desktopKeys_ = d;
}
