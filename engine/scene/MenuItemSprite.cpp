/*
 * Shows one of up to three child nodes according to the enabled and selected flags. The setters
 * pass through replaceImage, which keeps the children in step with the slots, and each state
 * change ends in updateImagesVisibility. The raw slot pointers rely on the tree's references, so
 * pictures should be swapped through the setters and not removed as children.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

namespace {
// Tags of the three pictures among the item's children.
constexpr int kNormalImageTag = 0x1;
constexpr int kSelectedImageTag = 0x2;
constexpr int kDisabledImageTag = 0x3;
} // namespace

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite,
                                       const MenuCallback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite,
                                       Node* disabledSprite, const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite,
                                          Node* disabledSprite, const MenuCallback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite); // setNormalImage took the content size already
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) {
        return;
    }
    Node* old = slot;
    // The slot changes before the test below, so that the test sees whether another slot still
    // uses the old node.
    slot = image;
    // One node may serve as two pictures (the same image normal and pressed).
    if (image && image->getParent() != this) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2::ZERO);
    }
    // With one node as both normal and selected picture, replacing the normal one keeps the node
    // as a child until the selected slot lets go of it too.
    if (old && old != _normalImage && old != _selectedImage && old != _disabledImage) {
        removeChild(old, true);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image, kNormalImageTag);
    // Runs even when the same node is set again, so a picture whose size has changed can be passed
    // in once more to refresh the item. A null picture leaves the size as it was.
    if (_normalImage) {
        setContentSize(_normalImage->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, kSelectedImageTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image, kDisabledImageTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (_enabled != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normalImage;
    // A disabled item without a disabled picture shows the normal one, even if it is still flagged
    // as selected.
    if (!_enabled && _disabledImage) {
        shown = _disabledImage;
    } else if (_enabled && _selected && _selectedImage) {
        shown = _selectedImage;
    }
    // All are hidden before one is shown, because two slots may hold the same node; hiding the
    // others afterwards could hide the chosen one.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage}) {
        if (image) {
            image->setVisible(false);
        }
    }
    if (shown) {
        shown->setVisible(true);
    }
}

std::string MenuItemSprite::getDescription() const {
    return "MenuItemSprite";
}

} // namespace engine
