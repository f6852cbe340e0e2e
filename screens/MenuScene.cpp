// The main menu's construction, its entry, the buttons and the Back key.
#include "screens/MenuScene.h"

#include "actors/GameSheets.h"
#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "platform/AdsHandler.h"
#include "platform/WrapperX.h"
#include "screens/FrameAnimation.h"
#include "screens/HelpScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/OptionsScene.h"
#include "screens/SceneFlow.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/CrystalsBox.h"
#include "ui/MenuFocus.h"
#include "ui/QuitAlert.h"
#include "ui/ToastAlert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kWideScreen = 1136.0f; // points; wider windows stretch the cave
constexpr float kSwayDistance = 15.0f; // points either side of the centre
constexpr float kSwaySeconds = 3.0f;   // one way
constexpr float kTopGap = 10.0f;       // points
constexpr float kHeroDesignX = 568.5f; // of a 1136-point-wide design
constexpr float kHeroDesignY = 180.0f; // of a 640-point-high design
constexpr int kHeroFrames = 94;
constexpr float kFrameSeconds = 0.05f;
constexpr float kButtonMargin = 10.0f; // points from the window's edges
constexpr float kButtonGap = 5.0f;     // half the gap between stacked buttons
constexpr float kButtonSlideSeconds = 1.0f;
constexpr const char* kStatusKey = "check_status";
constexpr const char* kZubIconEvent = "notif_update_zub_icon";

// Row of the button table: its slot in the column (0 for Play, which has none) and its delay.
struct ButtonRow {
    int columnSlot; // how many half-heights-plus-gap below the top margin
    float delay;    // seconds
};
// Indexed by the button's code, in the order of kButtonNames. An odd slot is a button's centre
// counted in half heights: at 100 points high, slots 1, 3 and 5 lie 65, 175 and 285 points below
// the top, which leaves 10 points between neighbours.
constexpr ButtonRow kButtonRows[4] = {{5, 0.8f}, {3, 0.6f}, {1, 0.4f}, {0, 0.2f}};

} // namespace

engine::Scene* MenuScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MenuScene* layer = MenuScene::create();
    if (!scene || !layer) {
        return nullptr;
    }
    // The tag lets LogoScene::gotoGame find this layer in the finished scene.
    scene->addChild(layer, 0, kTag);
    return scene;
}

MenuScene* MenuScene::create() {
    auto* layer = new MenuScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MenuScene::~MenuScene() {
    // init hands WrapperX a plain pointer to this object, which must not outlive it. The
    // destructor also covers the case where create deletes the layer after a failed init.
    WrapperX::forgetDelegate(this);
}

bool MenuScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Every picture below comes from the eight sheets; decoding started during the logo.
    GameSheets::load();
    ToastAlert::initialize();
    WrapperX::sharedWrapperX()->delegate = this;
    leaving = false;

    layout = std::make_unique<ScreenLayout>();
    layout->fit([this](const engine::Size& visible) { setContentSize(visible); });
    addBackdrop();
    addLogoAndTitle();
    addHero();
    addButtons();
    addCoinBox();
    std::srand(static_cast<unsigned>(engine::Clock::lowresTime()));
    Utils::playMusic("music_main.mp3", true);
    addListeners();
    addChild(MenuFocus::create({buttons[CodePlay].get()}));
    addZUBIcon();
    paradeTimer = kFirstParadeSeconds;
    paradeWidth_ = layout->visible().width;
    layout->fit([this](const engine::Size& visible) { stretchParade(visible); });
    scheduleUpdate();
    return true;
}

void MenuScene::addBackdrop() {
    backdrop = Utils::createSprite("cave.png");
    backdrop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->fit([this](const engine::Size& visible) {
        const float frameWidth = backdrop->getContentSize().width;
        // Only windows wider than 1136 points stretch the cave, and only sideways: a frame of 1136
        // in a window of 1420 gets 1.25. Otherwise the scale goes back to 1, also after a resize.
        // The width test avoids a division by zero.
        const bool wide = visible.width > kWideScreen && frameWidth > 0.0f;
        backdrop->setScaleX(wide ? visible.width / frameWidth : 1.0f);
    });
    layout->place(backdrop, [](const engine::Size& visible) {
        return engine::Vec2(std::floor(visible.width / 2.0f), std::floor(visible.height / 2.0f));
    });
    addChild(backdrop);
}

void MenuScene::addLogoAndTitle() {
    // From the centre out to one side, then side to side for ever. Moves by, not to: a new
    // window width carries the sway along to the new centre.
    auto sway = [](engine::Sprite* sprite, float firstSide) {
        // The full swing from one side to the other. For a first side of 1 it is 30 points: the
        // opening move goes 15 to the right, then the loop goes 30 left and 30 right, so the
        // sprite stays within 15 points of the centre.
        const engine::Vec2 across(2.0f * firstSide * kSwayDistance, 0.0f);
        // An endless action can't be a step of a sequence, so a callback starts it after the
        // opening move. The RefPtr in the callback keeps it alive until then.
        engine::RefPtr<engine::Action> swing(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(kSwaySeconds, -across),
                                      engine::MoveBy::create(kSwaySeconds, across)})));
        sprite->runAction(engine::Sequence::create(
            {engine::MoveBy::create(kSwaySeconds, across / 2.0f),
             engine::CallFunc::create([sprite, swing] { sprite->runAction(swing.get()); })}));
    };

    logo = Utils::createSprite("logo.png");
    logo->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    layout->placeMoving(logo, [](const engine::Size& visible) {
        return engine::Vec2(visible.width / 2.0f, visible.height - kTopGap);
    });
    addChild(logo);
    sway(logo, 1.0f);

    title = Utils::createSprite("title.png");
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // Measured from the logo, which therefore has to be placed first. In a window 640 points high
    // with a logo of 150, the title's top is at 640 - 10 - 150 - 10 = 470.
    const float titleTop = logo->getPositionY() - logo->getContentSize().height - kTopGap;
    layout->placeMoving(title, [titleTop](const engine::Size& visible) {
        return engine::Vec2(visible.width / 2.0f, titleTop);
    });
    addChild(title);
    // The opposite first side makes the title sway against the logo.
    sway(title, -1.0f);
}

void MenuScene::addHero() {
    hero = Utils::createSprite("tolvane_main_01.png");
    hero->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->place(hero, [](const engine::Size& visible) {
        // Scales the design position to the window and rounds down to whole points: a width of 960
        // gives 480.4 and so 480.
        return engine::Vec2(std::floor(visible.width * kHeroDesignX / kWideScreen),
                            std::floor(visible.height * kHeroDesignY / 640.0f));
    });
    addChild(hero, kHeroZ);
    // The 94 frames of 0.05 seconds make a loop of 4.7 seconds.
    hero->runAction(engine::RepeatForever::create(engine::Animate::create(
        frameAnimation("tolvane_main_%02d.png", kHeroFrames, kFrameSeconds))));
}

void MenuScene::addButtons() {
    buttonMenu = engine::Menu::create();
    buttonMenu->setPosition(engine::Vec2::ZERO);
    buttonMenu->setVisible(true);
    buttonMenu->setEnabled(true);
    addChild(buttonMenu, kButtonMenuZ);

    char normal[48];
    char pressed[48];
    // The index picks the pictures and the table row and is also the code passed to gotoMenu, so
    // the names, the rows and the codes have to keep one order.
    for (int index = 0; index < static_cast<int>(kButtonNames.size()); ++index) {
        std::snprintf(normal, sizeof normal, "%s.png", kButtonNames[index]);
        std::snprintf(pressed, sizeof pressed, "%s_pressed.png", kButtonNames[index]);
        auto* button = engine::MenuItemSprite::create(
            Utils::createSprite(normal), Utils::createSprite(pressed),
            [this, index](engine::Ref*) { gotoMenu(index); });
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const float w = button->getContentSize().width;
        const float h = button->getContentSize().height;
        const ButtonRow& row = kButtonRows[index];
        // Play in the bottom-right corner, the others down the left edge.
        ScreenLayout::Point place;
        if (index == CodePlay) {
            place = [w, h](const engine::Size& visible) {
                return engine::Vec2(visible.width - kButtonMargin - w / 2.0f,
                                    h / 2.0f + kButtonMargin);
            };
        } else {
            const float belowTop =
                kButtonMargin + static_cast<float>(row.columnSlot) * (h / 2.0f + kButtonGap);
            place = [w, belowTop](const engine::Size& visible) {
                return engine::Vec2(w / 2.0f + kButtonMargin, visible.height - belowTop);
            };
        }
        const engine::Vec2 final = place(layout->visible());
        // Starts outside the window, Play below the bottom edge and the others beyond the left
        // one. The anchor is the centre, so a whole width or height beyond the edge hides the
        // button fully.
        const engine::Vec2 start =
            index == CodePlay ? engine::Vec2(final.x, -h) : engine::Vec2(-w, final.y);
        buttonMenu->addChild(button);
        layout->slide(button, place, start, row.delay, kButtonSlideSeconds,
                      [](engine::ActionInterval* move) {
                          return engine::EaseExponentialInOut::create(move);
                      });
        buttons.emplace_back(button);
    }
}

void MenuScene::addListeners() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // addZUBIcon thus runs once from init and again each time this event arrives.
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kZubIconEvent,
                                            [this](engine::EventCustom*) { addZUBIcon(); }),
        this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) {
            onBackKey();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

// Runs on the first showing and again when a scene pushed over the menu is popped, whereas init
// runs once. What may have changed in between is renewed here: the leaving flag and the coins
// shown.
void MenuScene::onEnter() {
    engine::Layer::onEnter();
    leaving = false;
    refreshCoinBox();
    scheduleOnce([this](float) { checkStatus(); }, kStatusDelaySeconds, kStatusKey);
}

void MenuScene::update(float dt) {
    updateParade(dt);
}

void MenuScene::pushOver(engine::Scene* scene) {
    // The menu stays on the stack below the new scene, so the popScene calls in the level map come
    // back to it.
    SceneFlow::pushForward(scene);
}

void MenuScene::gotoMenu(int code) {
    if (!Utils::clickDelayer()) {
        return;
    }
    switch (code) {
    case CodeQuit:
        Utils::sendFlurry("QuitEnter", SceneFlow::maxlevParams());
        Utils::playSound("sfx_menu_open.mp3");
        // The popup belongs to this scene, so unlike the next two cases nothing is pushed.
        openQuitPopup();
        AdsHandler::getShared()->showInterstitial();
        break;
    case CodeOptions:
        Utils::sendFlurry("SettingsEnter", SceneFlow::maxlevParams());
        Utils::playSound("sfx_menu_open.mp3");
        pushOver(OptionsScene::createScene());
        break;
    case CodeHelp:
        Utils::sendFlurry("MainHelpEnter", SceneFlow::maxlevParams());
        Utils::playSound("sfx_menu_open.mp3");
        pushOver(HelpScene::createScene());
        break;
    case CodePlay:
        // Set for Play alone, before the map is pushed; onEnter clears it when the menu comes
        // back.
        leaving = true;
        Utils::sendFlurry("PlayEnter", SceneFlow::maxlevParams());
        Utils::playSound("sfx_menu_open.mp3");
        pushOver(LevelSelectionScene::createScene());
        break;
    default:
        break;
    }
}

void MenuScene::onBackKey() {
    if (engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_ACCEPT, 0) == 0) {
        return; // the terms popup is open
    }
    // Back first closes an open quit popup and stops there. Otherwise it acts as the Quit button,
    // with the same click gate, sound and popup.
    if (closeQuitPopup()) {
        return;
    }
    gotoMenu(CodeQuit);
}

void MenuScene::addCoinBox() {
    coinBox = CrystalsBox::createCrystalsBox(true);
    // The box may be missing, in which case the menu goes on without it; refreshCoinBox makes the
    // same test.
    if (coinBox) {
        buttonMenu->addChild(coinBox);
    }
}

void MenuScene::refreshCoinBox() {
    if (coinBox) {
        coinBox->updateCrystalBox();
    }
}

void MenuScene::openQuitPopup() {
    if (QuitAlert* popup = QuitAlert::createQuitAlert()) {
        // Added directly to this layer, since closeQuitPopup searches only the layer's own
        // children.
        addChild(popup, kQuitPopupZ);
    }
}

bool MenuScene::closeQuitPopup() {
    for (engine::Node* child : getChildren()) {
        auto* popup = dynamic_cast<QuitAlert*>(child);
        // One already sliding out counts as closed: Back then opens a new one.
        if (popup && !popup->isClosing()) {
            popup->closeAlert(0);
            // Leaving at once closes one popup per key press, and the loop doesn't go on over a
            // child list that closing might change.
            return true;
        }
    }
    return false;
}
