/*
 * Builds the bar of boxes, icons and labels at the top of the screen and rewrites them as the
 * level reports changes. build() makes the nodes on one layer, addPauseButton() hangs the button
 * on the scene itself, and layout() then gives the screen-dependent nodes their places, so it must
 * come after both. The event methods change text, colour and visibility on those nodes and keep no
 * copy of the numbers. The items-left counter is the exception to build(): it is made on the first
 * positive count and follows the coin box from then on.
 */
#include "game/LevelHud.h"

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "services/Utils.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kTextFont = "fonts/Blogger_Sans.otf";
constexpr const char* kBoldFont = "fonts/Blogger_Sans-Bold.otf";

// The boxes are anchored by their top edge, so kBoxY 90 in a bar 100 high leaves 10 points above
// them.
constexpr float kHudHeight = 100.0f;
constexpr float kBoxScale = 0.7f;
constexpr uint8_t kBoxOpacity = 200;
constexpr float kBoxY = 90.0f;
constexpr float kTimeBoxX = 20.0f;
constexpr float kCoinBoxInset = 110.0f; // from the right edge
constexpr engine::Vec2 kBoxLabelAt{84.0f, 32.0f};
constexpr engine::Size kBoxLabelSize{130.0f, 70.0f};
constexpr float kBoxFontSize = 50.0f;
constexpr float kLifeIconScale = 1.2f;
constexpr float kLifeIconGap = 5.0f;
constexpr float kLifeIconDrop = 0.2f; // of the time box's height
constexpr float kBossHeadY = 50.0f;
constexpr float kBossFontSize = 20.0f;
constexpr float kBossLabelHeight = 25.0f;
constexpr float kPauseScale = 0.7f;
constexpr engine::Vec2 kPauseInset{20.0f, 10.0f}; // from the top right corner
constexpr int kPauseMenuZ = 1;
const engine::Color4B kCoinYellow{246, 253, 36, 255};
const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kYellow{255, 255, 0, 255};
const engine::Color4B kRed{255, 0, 0, 255};
constexpr int kOutline = 2;

// The counter of record-29 items still to collect, under the coin box.
constexpr float kItemsLeftSize = 32.0f;
constexpr float kItemsLeftInset = 20.0f; // from the coin box's right edge
constexpr float kItemsLeftGap = 2.0f;
constexpr float kItemsLeftIconScale = 0.3f;
const engine::Color4B kItemsLeftColor{246, 253, 36, 255};

// An empty label in the default font stands in when the font cannot be loaded, so build() can use
// the result without a null check. The anchor is the bottom left corner, which is what kBoxLabelAt
// places.
engine::Label* boxLabel(float fontSize, const engine::Size& box) {
    engine::Label* label =
        Utils::createWithTTF("", kTextFont, fontSize, box, engine::TextHAlignment::CENTER,
                             engine::TextVAlignment::CENTER);
    if (!label) {
        label = engine::Label::create();
    }
    label->setAnchorPoint(engine::Vec2::ZERO);
    return label;
}

} // namespace

void LevelHud::build(engine::Node& scene) {
    hudLayer_ = engine::Layer::create();
    hudLayer_->setAnchorPoint(engine::Vec2::ZERO);
    scene.addChild(hudLayer_);

    timeBox_ = Utils::createSprite("box_time.png");
    timeBox_->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    timeBox_->setScale(kBoxScale);
    timeBox_->setPosition(kTimeBoxX, kBoxY);
    timeBox_->setOpacity(kBoxOpacity);
    hudLayer_->addChild(timeBox_);
    timeLabel_ = boxLabel(kBoxFontSize, kBoxLabelSize);
    timeLabel_->setTextColor(kBlack);
    timeLabel_->setPosition(kBoxLabelAt);
    timeBox_->addChild(timeLabel_);

    // Anchored at its top right corner, so it grows leftwards from the point layout() gives it; it
    // has no place until then.
    coinBox_ = Utils::createSprite("box_coins.png");
    coinBox_->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    coinBox_->setScale(kBoxScale);
    coinBox_->setOpacity(kBoxOpacity);
    hudLayer_->addChild(coinBox_);
    coinLabel_ = boxLabel(kBoxFontSize, kBoxLabelSize);
    // A long coin count is drawn smaller instead of spilling out of the 130 by 70 area.
    coinLabel_->setOverflow(engine::Label::Overflow::SHRINK);
    coinLabel_->setTextColor(kCoinYellow);
    coinLabel_->enableOutline(kBlack, kOutline);
    coinLabel_->setPosition(kBoxLabelAt);
    coinLabel_->setString("0");
    coinBox_->addChild(coinLabel_);

    // The bounding box includes the 0.7 scale, unlike the content size, so the icons start 5
    // points right of the box as drawn.
    const engine::Rect timeBounds = timeBox_->getBoundingBox();
    float x = timeBox_->getPositionX() + timeBounds.size.width + kLifeIconGap;
    // Counted down from the box's top edge: for a drawn height of 70 the icons' middle lies at 90
    // - 14 = 76.
    const float y = timeBox_->getPositionY() - kLifeIconDrop * timeBounds.size.height;
    for (auto& icon : lifeIcons_) {
        icon = Utils::createSprite("burger_stand_06.png");
        icon->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        icon->setScale(kLifeIconScale);
        icon->setPosition(x, y);
        hudLayer_->addChild(icon);
        x += icon->getBoundingBox().size.width + kLifeIconGap;
    }

    bossHead_ = Utils::createSprite("head_brakk.png");
    bossHead_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bossHead_->setOpacity(kBoxOpacity);
    // Hidden until bossShown(); the label is its child, so it appears and goes with the head.
    bossHead_->setVisible(false);
    hudLayer_->addChild(bossHead_);
    bossLabel_ =
        boxLabel(kBossFontSize, engine::Size(bossHead_->getContentSize().width, kBossLabelHeight));
    bossLabel_->setTextColor(kWhite);
    bossLabel_->enableOutline(kBlack, kOutline);
    bossLabel_->setPosition(engine::Vec2::ZERO);
    bossLabel_->setString("+12");
    bossHead_->addChild(bossLabel_);
}

void LevelHud::addPauseButton(engine::Node& scene, const engine::MenuCallback& pressed) {
    auto* pauseItem =
        engine::MenuItemSprite::create(Utils::createSprite("button_pause.png"),
                                       Utils::createSprite("button_pause_pressed.png"), pressed);
    pauseItem->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    pauseItem->setScale(kPauseScale);
    pauseButton_ = pauseItem;
    pauseMenu_ = engine::Menu::create(pauseItem);
    // With the menu at the origin, the position layout() gives the item is a position in the
    // scene.
    pauseMenu_->setPosition(engine::Vec2::ZERO);
    scene.addChild(pauseMenu_, kPauseMenuZ);
}

// The boxes and the boss's head are placed inside the bar, the pause button in the scene, hence
// the full height for it. For 1000 by 600 the bar starts at y 500, the coin box's right edge is at
// 890, the head at 500, and the button's corner at (980, 590).
void LevelHud::layout(const engine::Size& visible) {
    hudLayer_->setContentSize(engine::Size(visible.width, kHudHeight));
    hudLayer_->setPosition(0.0f, visible.height - kHudHeight);
    coinBox_->setPosition(visible.width - kCoinBoxInset, kBoxY);
    bossHead_->setPosition(visible.width / 2.0f, kBossHeadY);
    pauseButton_->setPosition(visible.width - kPauseInset.x, visible.height - kPauseInset.y);
    // Comes after the coin box has moved, since the counter is placed from its bounds.
    placeItemsLeft();
}

// The sign shows only as colour and fractions are cut off: 75.9 gives "1:15" and -5.2 gives "0:05"
// in red. Between 0 and -1 the text is "0:00", already red.
void LevelHud::timeChanged(float timeLeft) {
    if (timeLeft < 0.0f && timeLabel_->getTextColor() != kRed) {
        timeLabel_->setTextColor(kRed);
    }
    const int s = static_cast<int>(std::fabs(timeLeft));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    timeLabel_->setString(text);
}

// A count that arrives before build() is dropped.
void LevelHud::coinsChanged(int coins) {
    if (coinLabel_) {
        coinLabel_->setString(std::to_string(coins));
    }
}

// With 2 lives the icons at index 0 and 1 show; more than 3 lives show no more than the three
// icons, and 0 or less hides them.
void LevelHud::livesChanged(int lives) {
    for (size_t k = 0; k < lifeIcons_.size(); ++k) {
        if (lifeIcons_[k]) {
            lifeIcons_[k]->setVisible(lives >= static_cast<int>(k) + 1);
        }
    }
}

// A level that never reports a positive count never gets the counter. At zero the nodes are
// hidden, not removed, so a later positive count shows them again.
void LevelHud::itemsLeftChanged(int itemsLeft) {
    if (!itemsLeftLabel_ && coinBox_ && hudLayer_ && itemsLeft > 0) {
        itemsLeftLabel_ =
            Utils::createWithTTF("", kBoldFont, kItemsLeftSize, engine::Size::ZERO,
                                 engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
        if (itemsLeftLabel_) {
            itemsLeftLabel_->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
            itemsLeftLabel_->setTextColor(kItemsLeftColor);
            itemsLeftLabel_->enableOutline(kBlack, kOutline);
            hudLayer_->addChild(itemsLeftLabel_);
            itemsLeftIcon_ = Utils::createSprite("coin_stand_01.png");
            if (itemsLeftIcon_) {
                itemsLeftIcon_->setScale(kItemsLeftIconScale);
                itemsLeftIcon_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
                hudLayer_->addChild(itemsLeftIcon_);
            }
        }
    }
    if (!itemsLeftLabel_) {
        return;
    }
    itemsLeftLabel_->setString(std::to_string(itemsLeft));
    itemsLeftLabel_->setVisible(itemsLeft > 0);
    if (itemsLeftIcon_) {
        itemsLeftIcon_->setVisible(itemsLeft > 0);
    }
    // The new number may be wider or narrower, which shifts the icon beside it.
    placeItemsLeft();
}

// The counter and the coin box share the bar as parent, so the box's bounds serve directly as
// positions. The number's right edge stays 20 points inside the box's right edge, and it grows
// leftwards.
void LevelHud::placeItemsLeft() {
    if (!itemsLeftLabel_ || !coinBox_) {
        return;
    }
    const engine::Rect box = coinBox_->getBoundingBox();
    itemsLeftLabel_->setPosition(box.getMaxX() - kItemsLeftInset, box.getMinY() - kItemsLeftGap);
    if (itemsLeftIcon_) {
        // Just left of the number, whatever its width.
        const engine::Rect text = itemsLeftLabel_->getBoundingBox();
        itemsLeftIcon_->setPosition(text.getMinX() - kItemsLeftGap, text.getMidY());
    }
}

void LevelHud::bossShown(const char* head, const char* points) {
    if (bossLabel_) {
        bossLabel_->setString(points);
    }
    if (bossHead_) {
        bossHead_->setSpriteFrame(head);
        bossHead_->setVisible(true);
    }
}

// The colour warns as the points run out: 4 or more white, 3 and 2 yellow, 1 red. At 0 or below
// the head is hidden, and the label with it.
void LevelHud::bossHit(int hitPoints) {
    if (!bossLabel_) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "+%d", hitPoints);
    bossLabel_->setString(text);
    // White is set first, so a higher count after a low one loses the warning colour.
    bossLabel_->setTextColor(kWhite);
    if (hitPoints <= 0) {
        if (bossHead_) {
            bossHead_->setVisible(false);
        }
    } else if (hitPoints == 1) {
        bossLabel_->setTextColor(kRed);
    } else if (hitPoints <= 3) {
        bossLabel_->setTextColor(kYellow);
    }
}

void LevelHud::levelStarted() {
    if (bossLabel_) {
        bossLabel_->setTextColor(kWhite);
    }
}

bool LevelHud::showsBoss() const {
    return bossHead_ && bossHead_->isVisible();
}
