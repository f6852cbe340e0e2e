#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

// Holds menu items and presses them. A touch that begins on an enabled, visible item is
// claimed (and kept from the nodes behind); the item shows as selected while the touch
// stays on it, and its callback runs when the touch is released over it. Moving onto
// another item does not press that one. The menu sits at (0, 0) unless placed.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    // Items in order; a trailing nullptr (the old terminator) is accepted and ignored.
    template <typename... Items> static Menu* create(MenuItem* first, Items... rest) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(rest)...});
    }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touch; a press in progress ends without a callback.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // Lays the items out in a column or a row centred on the menu's origin.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // The item the current touch is pressing, if any.
    MenuItem* getSelectedItem() const { return _selectedItem.get(); }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;
    std::string getDescription() const override;

protected:
    Menu() = default;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    // The front-most enabled, visible item under a world point.
    MenuItem* getItemForTouch(const Vec2& worldPoint) const;
    // A child of this menu, shown, enabled and under the point.
    bool isPressable(const MenuItem* item, const Vec2& worldPoint) const;
    bool isShownWithAncestors() const;

private:
    void endPress();

    bool _enabled = true;
    bool _tracking = false;
    RefPtr<MenuItem> _selectedItem;                  // the item the touch began on
    bool _onItem = false;                            // the touch is on it right now
    EventListenerTouchOneByOne* _listener = nullptr; // the dispatcher holds it
};

} // namespace engine
