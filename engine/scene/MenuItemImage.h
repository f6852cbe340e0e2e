#pragma once

#include "engine/scene/MenuItemSprite.h"

#include <string>

namespace engine {

// A sprite menu item made from image files (or, through the setters, sheet frames).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    // Null (the image cache logs which file) when the normal image cannot be loaded.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const MenuCallback& callback = MenuCallback());
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage,
                                 const MenuCallback& callback = MenuCallback());

    // Pictures from sheet frames by name.
    void setNormalSpriteFrameName(const std::string& frameName);
    void setSelectedSpriteFrameName(const std::string& frameName);
    void setDisabledSpriteFrameName(const std::string& frameName);

    std::string getDescription() const override;

protected:
    MenuItemImage() = default;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const MenuCallback& callback);
};

} // namespace engine
