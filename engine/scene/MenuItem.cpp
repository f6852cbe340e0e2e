/*
 * Holds the state and callback of a pressable node. Menu calls containsWorldPoint to find the
 * item, selected() and unselected() as the touch crosses it, and activate() on release. Here the
 * two only set a flag; subclasses add the visible change.
 */
#include "engine/scene/MenuItem.h"

#include "engine/core/RefPtr.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

MenuItem* MenuItem::create() {
    return create(MenuCallback());
}

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    // Calling an empty std::function would throw, so an item without a callback does nothing.
    if (!_enabled || !_callback) {
        return;
    }
    RefPtr<MenuItem> keepAlive(this);
    MenuCallback callback = _callback; // the callback may replace itself
    callback(this);
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A zero scale on the item or an ancestor leaves no inverse, and the item cannot be hit.
    // Otherwise the point is tested in local space, edges included.
    if (!toWorld.isInvertible()) {
        return false;
    }
    const Vec2 local = toWorld.invert().apply(worldPoint);
    const Size& size = getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

std::string MenuItem::getDescription() const {
    return "MenuItem";
}

} // namespace engine
