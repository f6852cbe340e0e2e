#pragma once

#include "engine/scene/MenuItem.h"

#include <map>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// One offer: every value is text, numbers in decimal.
using ShopItem = std::map<std::string, std::string>;

namespace ShopKey {
inline constexpr const char* kIcon = "shop_item_icon";
inline constexpr const char* kValue = "shop_item_value";
inline constexpr const char* kTitle = "shop_item_title";
inline constexpr const char* kFlag = "shop_item_flag";
inline constexpr const char* kCost = "shop_item_cost";
inline constexpr const char* kDesc = "shop_item_desc";
inline constexpr const char* kType = "shop_item_type";
} // namespace ShopKey

// What a row does when bought.
enum ShopAction : int {
    ShopReviveForCoins = 906,
    ShopReviveByVideo = 908,
    ShopUnlockLevel = 909,
};

// An offer row of the revive and skip popups: a text box with the icon, title, description,
// price and a pulsing badge. It keeps its own copy of the offer and its 1-based index.
class ScrollItem : public engine::MenuItem {
public:
    static constexpr float kWidth = 444.0f;
    static constexpr float kHeight = 153.0f;

    static ScrollItem* createScrollItem(const ShopItem& item, int index,
                                        const engine::MenuCallback& callback);

    // The offer's value under key, empty when absent; as a number, 0 when not one.
    const std::string& value(const char* key) const;
    int number(const char* key) const;

    ShopItem item;
    int index = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* descLabel = nullptr;
    engine::Label* valueLabel = nullptr;
    engine::Label* badgeLabel = nullptr;

protected:
    ScrollItem() = default;
    bool initScrollItem(const ShopItem& offer, int rowIndex, const engine::MenuCallback& callback);
};
