#include "screens/LogoScene.h"

#include "actors/GameSheets.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "platform/AdsHandler.h"
#include "screens/MenuScene.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "ui/Fonts.h"

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr float kFirstLogoRest = 1.0f; // shown fully, 0.2 s to 1.2 s
// The moment the first logo is gone: 0.2 s fading in, 1.0 s at rest and 0.2 s fading out. The
// cover then clears by 1.6 s, before the second logo starts.
constexpr float kCoverFadeAt = 1.4f;   // seconds from the start
constexpr float kSecondLogoAt = 1.8f;
constexpr float kLoadingTextAt = 2.2f;
constexpr float kTextFontSize = 30.0f;
constexpr engine::Size kTextBox{500.0f, 80.0f};
constexpr int kOutline = 2;
constexpr int kFrontZ = 1;
constexpr int kBackZ = 0;

engine::Vec2 centreOf(const engine::Size& visible) {
    return engine::Vec2(visible.width / 2.0f, visible.height / 2.0f);
}

engine::Sprite* logoImage(const char* file, ScreenLayout& layout) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        // An empty sprite stands in for a missing picture, so that the placing and the fades have
        // a node to work on and the sequence keeps its timing.
        sprite = engine::Sprite::create(); // logged by the texture cache
    }
    layout.place(sprite, centreOf);
    // Starts invisible; the fades set up in init bring it in.
    sprite->setOpacity(0);
    return sprite;
}

engine::Action* fadeInAt(float seconds) {
    return engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::FadeIn::create(kFadeSeconds)});
}

} // namespace

engine::Scene* LogoScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LogoScene* layer = LogoScene::create();
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

LogoScene* LogoScene::create() {
    auto* layer = new LogoScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LogoScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The menu's first step then finds the pictures decoded.
    GameSheets::startDecoding();

    layout = std::make_unique<ScreenLayout>();
    const engine::Color4B white(255, 255, 255, 255);

    frontCover = engine::LayerColor::create(white);
    addChild(frontCover, kFrontZ);
    firstLogo = logoImage("mwlogo.webp", *layout);
    addChild(firstLogo, kFrontZ);
    backCover = engine::LayerColor::create(white);
    addChild(backCover, kBackZ);
    secondLogo = logoImage("qmlogo.webp", *layout);
    addChild(secondLogo, kBackZ);
    layout->fit([this](const engine::Size& visible) {
        setContentSize(visible);
        frontCover->setContentSize(visible);
        backCover->setContentSize(visible);
    });

    engine::Label* loading = Utils::createWithTTF(
        LocalizedString("0101", "Loading ..."), Fonts::kBold, kTextFontSize, kTextBox,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (loading) {
        loading->enableOutline(engine::Color4B(0, 0, 0, 255), kOutline);
        loading->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        layout->place(loading, [](const engine::Size& visible) {
            return engine::Vec2(visible.width / 2.0f, visible.height / 10.0f);
        });
        loading->setOpacity(0);
        addChild(loading, kBackZ);
        loading->runAction(fadeInAt(kLoadingTextAt));
        loadingText = loading;
    }

    firstLogo->runAction(engine::Sequence::create({engine::FadeIn::create(kFadeSeconds),
                                                   engine::DelayTime::create(kFirstLogoRest),
                                                   engine::FadeOut::create(kFadeSeconds)}));
    frontCover->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kCoverFadeAt), engine::FadeOut::create(kFadeSeconds)}));
    secondLogo->runAction(fadeInAt(kSecondLogoAt));
    runAction(engine::Sequence::create({engine::DelayTime::create(kShowSeconds),
                                        engine::CallFunc::create([this] { gotoGame(); })}));
    return true;
}

void LogoScene::gotoGame() {
    engine::Scene* menu = MenuScene::createScene();
    // If the menu can't be built, the logo scene stays where it is.
    if (!menu) {
        return;
    }
    engine::Director::getInstance()->replaceScene(menu);
    AdsHandler* ads = AdsHandler::getShared();
    ads->cacheInterstitial();
    // MenuScene::createScene adds its layer under kTag, which is how the layer is found again
    // inside the scene to go along with the rewarded video request.
    ads->cacheRewardedVideo(dynamic_cast<MenuScene*>(menu->getChildByTag(MenuScene::kTag)));
}
