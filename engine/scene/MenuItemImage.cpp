/*
 * Builds a sprite menu item from image names, then hands the sprites to MenuItemSprite, which adds
 * them as children and switches between them. The create overloads end in initWithNormalImage, and
 * the frame name setters swap a single picture later through the base class setters.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create() {
    return create("", "", "", MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const MenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage,
                                     const MenuCallback& callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage,
                                        const MenuCallback& callback) {
    Node* normal = nullptr;
    // Only a named normal image that fails to load fails the item. An empty name skips loading and
    // gives an item without that picture.
    if (!normalImage.empty()) {
        normal = Sprite::create(normalImage);
        if (!normal) {
            return false;
        }
    }
    // A null result here is no failure: updateImagesVisibility shows the normal picture in place
    // of a missing one.
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

void MenuItemImage::setNormalSpriteFrameName(const std::string& frameName) {
    // Should the frame give no sprite, null clears the slot, the old picture goes unless another
    // slot uses it, and the content size stays.
    setNormalImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setSelectedSpriteFrameName(const std::string& frameName) {
    setSelectedImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setDisabledSpriteFrameName(const std::string& frameName) {
    setDisabledImage(Sprite::createWithSpriteFrameName(frameName));
}

std::string MenuItemImage::getDescription() const {
    return "MenuItemImage";
}

} // namespace engine
