/*
 * Turns key events into focus moves and button presses for one screen, and draws the ring round
 * the focused button. Each focus joins a shared stack when it enters the scene and leaves it on
 * exit; the one on top answers keys and shows a ring. Every frame update picks a valid button
 * again and redraws, so buttons may hide, slide or vanish without telling the focus. Which items
 * count as buttons is worked out afresh on each query and not cached. A flag shared by all focuses
 * records whether keys or touches came last.
 */
#include "ui/MenuFocus.h"

#include "engine/core/Color.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/MenuItem.h"
#include "engine/system/Director.h"

#include <algorithm>
#include <cmath>

namespace {

using Key = engine::EventKeyboard::KeyCode;

// A touch area this much of the window is a popup's backdrop, not a button.
constexpr float kBackdropShare = 0.8f;
// Sideways distance counts this much more than distance ahead when choosing the next button.
constexpr float kSidewaysWeight = 2.0f;
const engine::Color4F kRingColour{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color4F kRingShadow{0.0f, 0.0f, 0.0f, 0.8f};

// Shared by all focuses, so a popup opened with a key shows its ring straight away.
bool gKeysInUse = false;

// The pointers own nothing: onEnter adds a focus and onExit removes it, which keeps a dead one
// from staying here.
std::vector<MenuFocus*>& focusStack() {
    static std::vector<MenuFocus*> stack;
    return stack;
}

// The node's own rectangle carried into world space, so the scale and position of its parents
// count. Buttons under different parents can then be compared.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Rect box = worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

// Looks at direct children, which is where a focus is attached. `other` is the asking focus, which
// must not count as a foreign one.
bool hasOwnFocus(const engine::Node* node, const MenuFocus* other) {
    for (const engine::Node* child : node->getChildren()) {
        if (child != other && dynamic_cast<const MenuFocus*>(child)) {
            return true;
        }
    }
    return false;
}

} // namespace

MenuFocus* MenuFocus::create(std::initializer_list<engine::MenuItem*> mains) {
    auto* focus = new MenuFocus();
    if (!focus->initMenuFocus(mains)) {
        delete focus;
        return nullptr;
    }
    focus->autorelease();
    return focus;
}

bool MenuFocus::keysInUse() {
    return gKeysInUse;
}

void MenuFocus::noteKeys(bool inUse) {
    gKeysInUse = inUse;
}

MenuFocus* MenuFocus::active() {
    return focusStack().empty() ? nullptr : focusStack().back();
}

// Searches direct children, so a focus inside a popup that is itself a child of `owner` is not
// found.
MenuFocus* MenuFocus::in(const engine::Node* owner) {
    for (engine::Node* child : owner->getChildren()) {
        if (auto* focus = dynamic_cast<MenuFocus*>(child)) {
            return focus;
        }
    }
    return nullptr;
}

bool MenuFocus::initMenuFocus(std::initializer_list<engine::MenuItem*> mains) {
    if (!Node::init()) {
        return false;
    }
    // The list holds references, so a button taken off the screen later can still be tested by
    // isButton. Null entries are harmless, as isButton turns them down.
    for (engine::MenuItem* main : mains) {
        mains_.emplace_back(main);
    }
    ring_ = engine::DrawNode::create(kRingWidth);
    addChild(ring_);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](Key code, engine::Event*) { onKey(code, true); };
    keys->onKeyReleased = [this](Key code, engine::Event*) { onKey(code, false); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Hears every touch and claims none: the buttons under it work as before.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) {
        noteKeys(false);
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void MenuFocus::setMain(engine::MenuItem* main) {
    mains_.assign(1, engine::RefPtr<engine::MenuItem>(main));
    focused_.reset();
    moved_ = false;
}

// Goes through the list in order at the time of the call: with {A, B} and A hidden it gives B, and
// A again once it shows.
engine::MenuItem* MenuFocus::mainButton() const {
    for (const auto& main : mains_) {
        if (isButton(main.get())) {
            return main.get();
        }
    }
    const auto all = buttons();
    return all.empty() ? nullptr : all.front();
}

void MenuFocus::onEnter() {
    Node::onEnter();
    focusStack().push_back(this);
    scheduleUpdate();
}

void MenuFocus::onExit() {
    auto& stack = focusStack();
    // Erased by value, as a focus need not be on top when it leaves: a new scene's focus may have
    // entered before the old one exits.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    ring_->clear();
    Node::onExit();
}

// Climbs from the item to this focus's parent. A hidden ancestor, or one with a focus of its own
// (an opened popup), rules the item out. The parent itself is not tested, since the loop stops
// there.
bool MenuFocus::isButton(engine::MenuItem* item) const {
    if (!item || !item->isEnabled() || item->getDisplayedOpacity() == 0) {
        return false;
    }
    const engine::Node* owner = getParent();
    const engine::Node* node = item;
    for (; node && node != owner; node = node->getParent()) {
        if (!node->isVisible() || (node != item && hasOwnFocus(node, this))) {
            return false;
        }
    }
    if (node != owner) {
        return false; // no longer under this screen
    }
    // The size test drops backdrops: in a 1000 x 500 window an item of 400000 square points or
    // more is no button. The overlap test drops items still waiting outside the window, such as a
    // panel before its slide.
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    const engine::Rect box = worldBox(item);
    return box.size.width * box.size.height < kBackdropShare * window.width * window.height &&
           box.intersectsRect(
               engine::Rect(engine::Director::getInstance()->getVisibleOrigin(), window));
}

std::vector<engine::MenuItem*> MenuFocus::buttons() const {
    std::vector<engine::MenuItem*> found;
    if (engine::Node* owner = getParent()) {
        owner->enumerate([this, &found](engine::Node* node) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && isButton(item)) {
                found.push_back(item);
            }
            return false;
        });
    }
    return found;
}

void MenuFocus::update(float /*dt*/) {
    // Until the player moves it, the focus follows the main button (a popup's slides in
    // after its other buttons, a results screen shows Next once the stars are counted).
    if (!moved_ || !isButton(focused_.get())) {
        // Also reached when the button the player chose can no longer be pressed. moved_ stays set
        // then, so the focus rests on this button while it can be pressed and no longer follows
        // the main one.
        focused_ = mainButton();
    }
    drawRing();
}

void MenuFocus::drawRing() {
    // Cleared before the checks, so the ring disappears as soon as a touch comes or another focus
    // is on top.
    ring_->clear();
    if (!focused_ || !keysInUse() || active() != this) {
        return;
    }
    const engine::Rect box = worldBox(focused_.get());
    const float m = kRingMargin;
    const engine::Vec2 corners[4] = {
        convertToNodeSpace({box.getMinX() - m, box.getMinY() - m}),
        convertToNodeSpace({box.getMaxX() + m, box.getMinY() - m}),
        convertToNodeSpace({box.getMaxX() + m, box.getMaxY() + m}),
        convertToNodeSpace({box.getMinX() - m, box.getMaxY() + m}),
    };
    // A dark edge under the white one: the ring shows on light and dark screens alike.
    for (int i = 0; i < 4; ++i) {
        ring_->drawSegment(corners[i], corners[(i + 1) % 4], kRingWidth, kRingShadow);
    }
    for (int i = 0; i < 4; ++i) {
        ring_->drawSegment(corners[i], corners[(i + 1) % 4], kRingWidth / 2.0f, kRingColour);
    }
}

// Scores each button by its distance ahead plus twice its distance sideways, and the lowest wins.
// Going right from (100, 100), a button at (200, 100) scores 100 and one at (150, 140) scores 50 +
// 2 * 40 = 130, so the farther but straighter one is taken. On a tie the first found stays.
void MenuFocus::move(int dx, int dy) {
    if (!focused_) {
        // A key can arrive before the first update has chosen a button.
        update(0.0f);
    }
    if (!focused_) {
        return;
    }
    const engine::Vec2 from = centreOf(focused_.get());
    const engine::Vec2 dir(static_cast<float>(dx), static_cast<float>(dy));
    engine::MenuItem* best = nullptr;
    float bestScore = 0.0f;
    for (engine::MenuItem* item : buttons()) {
        if (item == focused_.get()) {
            continue;
        }
        const engine::Vec2 to = centreOf(item);
        const engine::Vec2 v(to.x - from.x, to.y - from.y);
        const float ahead = v.x * dir.x + v.y * dir.y;
        // Buttons level with this one or behind it are no candidates. If none is left the focus
        // stays where it is; it does not wrap round.
        if (ahead <= 1.0f) {
            continue;
        }
        const float sideways = std::fabs(v.x * dir.y - v.y * dir.x);
        const float score = ahead + kSidewaysWeight * sideways;
        if (!best || score < bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (best) {
        focused_ = best;
        moved_ = true;
    }
    drawRing();
}

void MenuFocus::press() {
    // Asked again here because the button may have been hidden or disabled since the last update.
    if (!isButton(focused_.get())) {
        return;
    }
    // The button's handler may close this popup and so remove the focus with it.
    engine::RefPtr<MenuFocus> keep(this);
    // A handler that calls setMain resets focused_, so the item needs its own reference while it
    // runs.
    engine::RefPtr<engine::MenuItem> item = focused_;
    item->activate();
}

// Arrows act on the press, confirm and Back on the release. Any other key pressed just brings the
// ring up.
void MenuFocus::onKey(Key code, bool pressed) {
    if (active() != this) {
        return;
    }
    noteKeys(true);
    if (pressed) {
        switch (code) {
        case Key::KEY_LEFT_ARROW:
            move(-1, 0);
            break;
        case Key::KEY_RIGHT_ARROW:
            move(1, 0);
            break;
        case Key::KEY_UP_ARROW:
            move(0, 1);
            break;
        case Key::KEY_DOWN_ARROW:
            move(0, -1);
            break;
        default:
            drawRing();
            break;
        }
        return;
    }
    switch (code) {
    case Key::KEY_RETURN:
    case Key::KEY_ENTER:
    case Key::KEY_SPACE:
        press();
        break;
    case Key::KEY_GAMEPAD_B:
        // Pad B is Back: the screens' own Back handlers answer it next frame, as they answer
        // Escape.
        engine::Director::getInstance()->runOnMainThread([] {
            auto* events = engine::Director::getInstance()->getEventDispatcher();
            events->dispatchKey(Key::KEY_BACK, true);
            events->dispatchKey(Key::KEY_BACK, false);
        });
        break;
    default:
        break;
    }
}
