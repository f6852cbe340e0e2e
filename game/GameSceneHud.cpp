// The sky, the parallax strips and the head-up display of the level scene.
#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <cstdio>

namespace {

// Builds the level's scenery strips and its head-up display, and places both for a given visible
// size. Creation and placing are split: addBackgrounds and buildHud make the nodes once and end by
// calling layoutBackgrounds and layoutHud, which can be called again with a new size but need
// those nodes to exist. buildHud also sets the starting values of the run, such as lives, coins
// and speeds, so it is more than drawing and has to come before the level's records are built.
constexpr const char* kTextFont = "fonts/Blogger_Sans.otf";

struct StripSpec {
    float yOfHeight;     // share of the visible height
    float widthOfScreen; // share of the visible width
};
// From the far strip to the near one. On a visible size of 800 by 480 the first sits at y 192 and
// is 1200 wide, the last at y -96 and 1600 wide; all are wider than the screen, which leaves room
// to scroll them.
constexpr StripSpec kStrips[3] = {{0.4f, 1.5f}, {0.1f, 1.75f}, {-0.2f, 2.0f}};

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
constexpr uint8_t kPadOpacity = 150;
constexpr float kPadInset = 60.0f;
constexpr float kPadY = 10.0f;
constexpr float kPadRightExtra = 110.0f;
constexpr float kPauseScale = 0.7f;
constexpr engine::Vec2 kPauseInset{20.0f, 10.0f}; // from the top right corner
constexpr int kPauseMenuZ = 1;
const engine::Color4B kCoinYellow{246, 253, 36, 255};
const engine::Color4B kBlack{0, 0, 0, 255};
const engine::Color4B kWhite{255, 255, 255, 255};
constexpr int kOutline = 2;

engine::Label* boxLabel(float fontSize, const engine::Size& box) {
    engine::Label* label =
        Utils::createWithTTF("", kTextFont, fontSize, box, engine::TextHAlignment::CENTER,
                             engine::TextVAlignment::CENTER);
    if (!label) {
        // An empty label stands in when the font gives none, so callers can use the result without
        // a null check.
        label = engine::Label::create();
    }
    label->setAnchorPoint(engine::Vec2::ZERO);
    return label;
}

} // namespace

void GameScene::addBackgrounds(const engine::Size& visible) {
    const char* images[3] = {kFarStrip, kMiddleStrip,
                             nearStripForLevel(Utils::sharedUtils()->currentLevel)};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* strip = engine::Sprite::create(images[i]);
        if (!strip) {
            engine::log("GameScene: background %s is missing", images[i]);
            // An empty sprite keeps the slot filled, because layoutBackgrounds uses all three
            // entries without checking them.
            strip = engine::Sprite::create();
        }
        strip->setAnchorPoint(engine::Vec2::ZERO);
        if (engine::Texture2D* texture = strip->getTexture()) {
            // Repeat wrapping is what lets layoutBackgrounds ask for a rectangle wider than the
            // picture and get it tiled.
            texture->setTexParameters({engine::Texture2D::Filter::Nearest,
                                       engine::Texture2D::Wrap::Repeat,
                                       engine::Texture2D::Wrap::Repeat});
        }
        // Strips share one drawing order, so the order of adding decides: far first, near last and
        // on top.
        addChild(strip);
        backgrounds[i] = strip;
    }
    layoutBackgrounds(visible);
}

void GameScene::layoutBackgrounds(const engine::Size& visible) {
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* strip = backgrounds[i];
        strip->setPositionY(kStrips[i].yOfHeight * visible.height);
        if (engine::Texture2D* texture = strip->getTexture()) {
            strip->setTextureRect(engine::Rect(0.0f, 0.0f, kStrips[i].widthOfScreen * visible.width,
                                               static_cast<float>(texture->getPixelsHigh())));
        } else {
            // Without a texture there is nothing to tile, but the strip still gets the width it
            // would have had.
            strip->setContentSize(engine::Size(kStrips[i].widthOfScreen * visible.width, 0.0f));
        }
    }
}

void GameScene::buildHud(const engine::Size& visible) {
    engine::UserDefault* store = engine::UserDefault::getInstance();

    hudLayer = engine::Layer::create();
    hudLayer->setAnchorPoint(engine::Vec2::ZERO);
    addChild(hudLayer);

    timeBox = Utils::createSprite("box_time.png");
    timeBox->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    timeBox->setScale(kBoxScale);
    timeBox->setPosition(kTimeBoxX, kBoxY);
    timeBox->setOpacity(kBoxOpacity);
    hudLayer->addChild(timeBox);
    timeLabel = boxLabel(kBoxFontSize, kBoxLabelSize);
    timeLabel->setTextColor(kBlack);
    timeLabel->setPosition(kBoxLabelAt);
    // As a child of the box the label shrinks with it: the font size of 50 shows as 35 at the
    // box's scale of 0.7.
    timeBox->addChild(timeLabel);

    coinBox = Utils::createSprite("box_coins.png");
    coinBox->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    coinBox->setScale(kBoxScale);
    coinBox->setOpacity(kBoxOpacity);
    hudLayer->addChild(coinBox);
    coinLabel = boxLabel(kBoxFontSize, kBoxLabelSize);
    // The coin count can grow past the box, so its text is shrunk to fit.
    coinLabel->setOverflow(engine::Label::Overflow::SHRINK);
    coinLabel->setTextColor(kCoinYellow);
    coinLabel->enableOutline(kBlack, kOutline);
    coinLabel->setPosition(kBoxLabelAt);
    coinLabel->setString("0");
    coinBox->addChild(coinLabel);

    // The bounding box includes the scale, so the life icons start beside the box as it is seen.
    // Its scale and position must therefore be set before this.
    const engine::Rect timeBounds = timeBox->getBoundingBox();
    float x = timeBox->getPositionX() + timeBounds.size.width + kLifeIconGap;
    const float y = timeBox->getPositionY() - kLifeIconDrop * timeBounds.size.height;
    for (auto& icon : lifeIcons) {
        icon = Utils::createSprite("burger_stand_06.png");
        icon->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        icon->setScale(kLifeIconScale);
        icon->setPosition(x, y);
        hudLayer->addChild(icon);
        x += icon->getBoundingBox().size.width + kLifeIconGap;
    }

    // Lives start afresh with each build and overwrite the stored number, while the coins below
    // are carried on from the store.
    lives = kStartLives;
    store->setIntegerForKey(SavedKeys::SAVED_LIVES, lives);
    store->flush();
    for (size_t k = 0; k < lifeIcons.size(); ++k) {
        // Icon k stands for life k + 1: with two lives, icons 0 and 1 show.
        lifeIcons[k]->setVisible(lives >= static_cast<int>(k) + 1);
    }

    coins = store->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%d", coins);
    coinLabel->setString(text);

    // createRecordActor counts this up and initLevel does not reset it, so building the HUD after
    // the records would lose the count.
    chestTotal = 0;
    walkSpeed = kWalkSpeed;
    jumpSpeed = kJumpSpeed;
    carrierRange = kCarrierRange;

    bossHead = Utils::createSprite("head_brakk.png");
    bossHead->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bossHead->setOpacity(kBoxOpacity);
    // Hidden until setUpBoss shows it. The exit flag's record reads this visibility as the sign
    // that the level has a boss.
    bossHead->setVisible(false);
    hudLayer->addChild(bossHead);
    bossLabel =
        boxLabel(kBossFontSize, engine::Size(bossHead->getContentSize().width, kBossLabelHeight));
    bossLabel->setTextColor(kWhite);
    bossLabel->enableOutline(kBlack, kOutline);
    bossLabel->setPosition(engine::Vec2::ZERO);
    bossLabel->setString("+12");
    bossHead->addChild(bossLabel);

    padLeft = Utils::createSprite("pad_off.png");
    padLeft->setAnchorPoint(engine::Vec2::ZERO);
    padLeft->setOpacity(kPadOpacity);
    padLeft->setPosition(kPadInset, kPadY);
    padLeft->setVisible(!swipeControls);
    addChild(padLeft);

    padRight = Utils::createSprite("pad_off.png");
    padRight->setAnchorPoint(engine::Vec2::ZERO);
    // Mirrored about its left anchor, the picture reaches leftwards from its position. With a pad
    // 100 wide, the left pad covers x 60 to 160 and the right one 210 to 310; readButtons relies
    // on this when it subtracts the width from the position.
    padRight->setScale(-1.0f, 1.0f);
    padRight->setOpacity(kPadOpacity);
    padRight->setPosition(2.0f * padLeft->getBoundingBox().size.width + kPadRightExtra, kPadY);
    padRight->setVisible(!swipeControls);
    addChild(padRight);

    padUp = Utils::createSprite("pad_up_off.png");
    padUp->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    padUp->setOpacity(kPadOpacity);
    // Unlike the two run pads this one stays visible in the swipe scheme, which also has a jump
    // button on the right.
    addChild(padUp);

    auto* pauseItem = engine::MenuItemSprite::create(
        Utils::createSprite("button_pause.png"), Utils::createSprite("button_pause_pressed.png"),
        [this](engine::Ref* sender) { menuPressed(sender, kPauseCode); });
    pauseItem->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    pauseItem->setScale(kPauseScale);
    pauseButton = pauseItem;
    pauseMenu = engine::Menu::create(pauseItem);
    // With the menu at the origin, the button's position in layoutHud can be given in the scene's
    // own coordinates.
    pauseMenu->setPosition(engine::Vec2::ZERO);
    addChild(pauseMenu, kPauseMenuZ);
    layoutHud(visible);
}

// What hangs on the right edge, the top and the middle of the screen: placed again whenever
// the visible size changes, so the HUD stays in its corners.
void GameScene::layoutHud(const engine::Size& visible) {
    hudLayer->setContentSize(engine::Size(visible.width, kHudHeight));
    // The layer is a band along the top edge, so the heights of the boxes and the boss's head are
    // measured from the band's foot, not from the screen's.
    hudLayer->setPosition(0.0f, visible.height - kHudHeight);
    coinBox->setPosition(visible.width - kCoinBoxInset, kBoxY);
    bossHead->setPosition(visible.width / 2.0f, kBossHeadY);
    padUp->setPosition(visible.width - kPadInset, kPadY);
    pauseButton->setPosition(visible.width - kPauseInset.x, visible.height - kPauseInset.y);
    placeItemsLeft();
}
