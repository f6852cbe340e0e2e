/*
 * Turns one touch at a time into a press on a child item. The listener set up in initWithArray
 * feeds the four touch handlers: a begin picks the item, moves switch its selected look, and an
 * end runs its callback. _tracking, _selectedItem and _onItem describe the press and are cleared
 * together in endPress, which disabling the menu, removing the pressed item and leaving the stage
 * also go through. The align methods place the children around the origin.
 */
#include "engine/scene/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDefaultPadding = 5.0f; // points between aligned items
} // namespace

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    _enabled = true;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(Vec2::ZERO);
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z value; later items get a higher z and so
        // win where items overlap.
        if (item) {
            addChild(item, z++);
        }
    }

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    if (EventDispatcher* dispatcher = getEventDispatcher()) {
        dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
    }
    return true;
}

void Menu::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled && _tracking) {
        endPress();
    }
}

bool Menu::isShownWithAncestors() const {
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool Menu::isPressable(const MenuItem* item, const Vec2& worldPoint) const {
    // An item the menu's callbacks removed or hid is no longer under the finger.
    return item->getParent() == this && item->isVisible() && item->isEnabled() &&
           item->containsWorldPoint(worldPoint);
}

MenuItem* Menu::getItemForTouch(const Vec2& worldPoint) const {
    // Children are sorted back to front; the front-most item wins.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && isPressable(item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // Returning false leaves the touch unclaimed. _tracking turns away a second finger while a
    // press is running.
    if (!_enabled || _tracking || !isShownWithAncestors()) {
        return false;
    }
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (!item) {
        return false;
    }
    _selectedItem = item;
    _onItem = true;
    _tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking || !_selectedItem) {
        return;
    }
    MenuItem* item = _selectedItem.get();
    const bool onItem = isPressable(item, touch->getLocation());
    // Only a change counts, so selected() and unselected() run once per crossing of the item's
    // edge.
    if (onItem == _onItem) {
        return;
    }
    _onItem = onItem;
    if (onItem) {
        item->selected();
    } else {
        item->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) {
        return;
    }
    // Copied because endPress resets _selectedItem, while the item is still needed for activate().
    RefPtr<MenuItem> item = _selectedItem;
    // Tested before endPress, since unselected() may shrink the item. A 100 wide label shown at
    // 1.2 spans 120, so a release 5 points outside its resting edge still counts.
    const bool pressed = _enabled && item && isPressable(item, touch->getLocation());
    endPress();
    if (pressed) {
        // The callback may remove the menu or its item; both stay alive through it.
        RefPtr<Menu> keepAlive(this);
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    endPress();
}

void Menu::endPress() {
    // With the finger off the item it is unselected already. This runs before the reset, which may
    // drop the last reference.
    if (_selectedItem && _selectedItem->isSelected()) {
        _selectedItem->unselected();
    }
    _selectedItem.reset();
    _onItem = false;
    _tracking = false;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The press ends while the item is still a child, so it does not leave the menu in its
    // selected look.
    if (_selectedItem && child == _selectedItem.get()) {
        endPress();
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Layer::onExit pauses this node's listeners, so a later release cannot be relied on to end
    // the press.
    if (_tracking) {
        endPress();
    }
    Layer::onExit();
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the one added after the last child. Three children 40
    // high with padding 5 give 130, so y starts at 65 and the centres land at 45, 0 and -45, first
    // child on top.
    float height = -padding;
    for (Node* child : _children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0.0f, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : _children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Widths 60 and 100 with padding 5 total 165: x starts at -82.5 and the centres are -52.5 and
    // 32.5.
    float x = -width / 2.0f;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.0f, 0.0f));
        x += w + padding;
    }
}

std::string Menu::getDescription() const {
    return "Menu";
}

} // namespace engine
