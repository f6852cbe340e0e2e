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
constexpr ButtonRow kButtonRows[4] = {{5, 0.8f}, {3, 0.6f}, {1, 0.4f}, {0, 0.2f}};

} // namespace

engine::Scene* MenuScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MenuScene* layer = MenuScene::create();
    if (!scene || !layer) {
        return nullptr;
    }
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

    addBackdrop();
    addLogoAndTitle();
    addHero();
    addButtons();
    addCoinBox();
    std::srand(static_cast<unsigned>(engine::Clock::lowresTime()));
    Utils::playMusic("music_main.mp3", true);
    addListeners();
    addZUBIcon();
    paradeTimer = kFirstParadeSeconds;
    scheduleUpdate();
    return true;
}

void MenuScene::addBackdrop() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    backdrop = Utils::createSprite("cave.png");
    backdrop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    backdrop->setPosition(std::floor(visible.width / 2.0f), std::floor(visible.height / 2.0f));
    const float frameWidth = backdrop->getContentSize().width;
    if (visible.width > kWideScreen && frameWidth > 0.0f) {
        backdrop->setScaleX(visible.width / frameWidth);
    }
    addChild(backdrop);
}

void MenuScene::addLogoAndTitle() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float centre = visible.width / 2.0f;
    auto sway = [centre](engine::Sprite* sprite, float firstSide) {
        const float y = sprite->getPositionY();
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveTo::create(kSwaySeconds,
                                    engine::Vec2(centre + firstSide * kSwayDistance, y)),
             engine::MoveTo::create(kSwaySeconds,
                                    engine::Vec2(centre - firstSide * kSwayDistance, y))})));
    };

    logo = Utils::createSprite("logo.png");
    logo->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    logo->setPosition(centre, visible.height - kTopGap);
    addChild(logo);
    sway(logo, 1.0f);

    title = Utils::createSprite("title.png");
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    title->setPosition(centre, logo->getPositionY() - logo->getContentSize().height - kTopGap);
    addChild(title);
    sway(title, -1.0f);
}

void MenuScene::addHero() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    hero = Utils::createSprite("tolvane_main_01.png");
    hero->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    hero->setPosition(std::floor(visible.width * kHeroDesignX / kWideScreen),
                      std::floor(visible.height * kHeroDesignY / 640.0f));
    addChild(hero, kHeroZ);
    hero->runAction(engine::RepeatForever::create(engine::Animate::create(
        frameAnimation("tolvane_main_%02d.png", kHeroFrames, kFrameSeconds))));
}

void MenuScene::addButtons() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    buttonMenu = engine::Menu::create();
    buttonMenu->setPosition(engine::Vec2::ZERO);
    buttonMenu->setVisible(true);
    buttonMenu->setEnabled(true);
    addChild(buttonMenu, kButtonMenuZ);

    char normal[48];
    char pressed[48];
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
        engine::Vec2 final;
        engine::Vec2 start;
        if (index == CodePlay) {
            final =
                engine::Vec2(visible.width - kButtonMargin - w / 2.0f, h / 2.0f + kButtonMargin);
            start = engine::Vec2(final.x, -h);
        } else {
            final = engine::Vec2(w / 2.0f + kButtonMargin,
                                 visible.height - kButtonMargin -
                                     static_cast<float>(row.columnSlot) * (h / 2.0f + kButtonGap));
            start = engine::Vec2(-w, final.y);
        }
        button->setPosition(start);
        button->runAction(
            engine::Sequence::create({engine::DelayTime::create(row.delay),
                                      engine::EaseExponentialInOut::create(
                                          engine::MoveTo::create(kButtonSlideSeconds, final))}));
        buttonMenu->addChild(button);
        buttons.emplace_back(button);
    }
}

void MenuScene::addListeners() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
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
    if (closeQuitPopup()) {
        return;
    }
    gotoMenu(CodeQuit);
}

void MenuScene::addCoinBox() {
    coinBox = CrystalsBox::createCrystalsBox(true);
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
        addChild(popup, kQuitPopupZ);
    }
}

bool MenuScene::closeQuitPopup() {
    for (engine::Node* child : getChildren()) {
        auto* popup = dynamic_cast<QuitAlert*>(child);
        // One already sliding out counts as closed: Back then opens a new one.
        if (popup && !popup->isClosing()) {
            popup->closeAlert(0);
            return true;
        }
    }
    return false;
}
