#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

// Something a Menu can press: enabled or not, selected while a touch rests on it, and a
// callback run with the item as sender. Without pictures it is an invisible touch area of
// its content size.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);

    // Runs the callback when enabled. The item stays alive through the call even when the
    // callback removes it.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setCallback(const MenuCallback& callback) { _callback = callback; }

    // The touch area in the parent's space.
    Rect rect() const;
    // Whether a world-space point lies on the item, whatever its transform.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    std::string getDescription() const override;

protected:
    MenuItem();
    bool initWithCallback(const MenuCallback& callback);

    bool _selected = false;
    bool _enabled = true;
    MenuCallback _callback;
};

} // namespace engine
