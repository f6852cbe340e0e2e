/*
 * Builds one offer row as a menu item: initScrollItem copies the offer into the row, then makes
 * the picture and text children from the values it looks up by key. An absent key yields an empty
 * text instead of a failure. The same lookup serves number(), which reads a value as an integer.
 */
#include "ui/ScrollItem.h"

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "services/Utils.h"
#include "ui/Fonts.h"
#include "ui/PopupText.h"

#include <charconv>

namespace {

constexpr engine::Vec2 kIconAt{65.0f, 95.0f};
// The row's rim beside the icon (points): a wider picture (the big chest) is shrunk to stay
// within the row.
constexpr float kIconRim = 10.0f;
constexpr float kTitleSize = 24.0f;
// Title and description share a column from x 120 to 420, inside the row's 444 points; the value
// box spans x 20 to 120 and ends where that column begins.
constexpr engine::Size kTitleBox{300.0f, 40.0f};
constexpr engine::Vec2 kTitleAt{120.0f, 95.0f};
constexpr float kDescSize = 30.0f;
constexpr engine::Size kDescBox{300.0f, 70.0f};
constexpr engine::Vec2 kDescAt{120.0f, 35.0f};
constexpr float kValueSize = 20.0f;
constexpr engine::Size kValueBox{100.0f, 30.0f};
constexpr engine::Vec2 kValueAt{20.0f, 35.0f};
constexpr float kBadgeSize = 20.0f;
constexpr engine::Size kBadgeBox{100.0f, 100.0f};
constexpr float kBadgeTurn = -20.0f; // degrees
constexpr float kBadgePulseSeconds = 0.3f;
constexpr float kBadgePulseScale = 1.2f;
constexpr engine::Color4B kBadgeGreen{0, 255, 0, 255};
// Thick enough to read white text on the cream row.
constexpr int kTextOutline = 2;

} // namespace

ScrollItem* ScrollItem::createScrollItem(const ShopItem& item, int index,
                                         const engine::MenuCallback& callback) {
    auto* row = new ScrollItem();
    // A failed row is deleted by hand, as it has not been handed to autorelease yet.
    if (!row->initScrollItem(item, index, callback)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool ScrollItem::initScrollItem(const ShopItem& offer, int rowIndex,
                                const engine::MenuCallback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    // Copied before any child is built, because value() reads this member.
    item = offer;
    index = rowIndex;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    background = Utils::createSprite("box_text.png");
    background->setAnchorPoint(engine::Vec2::ZERO);
    addChild(background);

    titleLabel = popupLabel(value(ShopKey::kTitle), Fonts::kText, kTitleSize, kTitleBox);
    titleLabel->setTextColor(engine::Color4B::BLACK);
    titleLabel->setAnchorPoint(engine::Vec2::ZERO);
    titleLabel->setPosition(kTitleAt);
    addChild(titleLabel);

    icon = Utils::createSprite(value(ShopKey::kIcon));
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(kIconAt);
    // Twice the distance from the icon's centre to the rim: 2 * (65 - 10) = 110 points. A picture
    // 220 points wide is scaled to 0.5.
    const float iconRoom = 2.0f * (kIconAt.x - kIconRim);
    if (const float wide = icon->getContentSize().width; wide > iconRoom) {
        icon->setScale(iconRoom / wide);
    }
    addChild(icon);

    descLabel = popupLabel(value(ShopKey::kDesc), Fonts::kBold, kDescSize, kDescBox);
    descLabel->setTextColor(engine::Color4B::WHITE);
    descLabel->enableOutline(engine::Color4B::BLACK, kTextOutline);
    // Shrunk rather than hanging onto the title above it (three lines in a narrow window).
    descLabel->setShrinkOverhangsLastLine(false);
    descLabel->setAnchorPoint(engine::Vec2::ZERO);
    descLabel->setPosition(kDescAt);
    addChild(descLabel);

    valueLabel = popupLabel(value(ShopKey::kValue), Fonts::kBold, kValueSize, kValueBox);
    valueLabel->setTextColor(engine::Color4B::WHITE);
    valueLabel->enableOutline(engine::Color4B::BLACK, kTextOutline);
    valueLabel->setAnchorPoint(engine::Vec2::ZERO);
    valueLabel->setPosition(kValueAt);
    valueLabel->setVisible(true);
    addChild(valueLabel);

    badgeLabel = popupLabel(value(ShopKey::kFlag), Fonts::kBold, kBadgeSize, kBadgeBox);
    badgeLabel->setTextColor(kBadgeGreen);
    badgeLabel->enableOutline(engine::Color4B::BLACK, kTextOutline);
    badgeLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badgeLabel->setPosition(kIconAt);
    badgeLabel->setRotation(kBadgeTurn);
    addChild(badgeLabel);
    // ScaleTo targets absolute scales, so the 0.6 second pulse comes back to 1.0 and does not
    // drift.
    badgeLabel->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(kBadgePulseSeconds, kBadgePulseScale),
                                  engine::ScaleTo::create(kBadgePulseSeconds, 1.0f)})));
    return true;
}

// The reference points into the row's own map, or to one shared empty string, so it outlives the
// call; it holds while that entry stays in item.
const std::string& ScrollItem::value(const char* key) const {
    static const std::string kNone;
    const auto it = item.find(key);
    return it != item.end() ? it->second : kNone;
}

int ScrollItem::number(const char* key) const {
    const std::string& text = value(key);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must parse and fit an int: "500" gives 500, while "500x", an empty text or an
    // overflow gives 0.
    return error == std::errc() && end == text.data() + text.size() ? n : 0;
}
