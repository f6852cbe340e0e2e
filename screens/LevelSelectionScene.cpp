// The level map's construction, its buttons, the page turns and the way into a level.
#include "screens/LevelSelectionScene.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "screens/SceneFlow.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"
#include "ui/LoadingAnim.h"
#include "ui/MenuFocus.h"
#include "ui/SkipAlert.h"

namespace {

constexpr float kMargin = 10.0f; // points from the window's edges
constexpr float kArrowScale = 0.7f;
constexpr float kArrowGap = 10.0f; // points between the two arrows
constexpr float kTitleFontSize = 36.0f;
constexpr float kTitleDrop = 5.0f; // points below the top edge
constexpr int kOutline = 2;
constexpr const char* kTitleFont = Fonts::kBold;

engine::MenuItemSprite* frameButton(const char* normal, const char* pressed,
                                    engine::MenuCallback callback) {
    return engine::MenuItemSprite::create(Utils::createSprite(normal), Utils::createSprite(pressed),
                                          std::move(callback));
}

} // namespace

// With 4 as the highest completed level, 5 is playable and 6 is locked, because 6 lies below the
// first level that can be bought. With 5 completed, 6 is playable, 7 is unlockable and 8 is
// locked. The box picture, the enabled flag and the tap handling in gotoLevel all rest on these
// borders, so they have to move together.
LevelSelectionScene::LevelState LevelSelectionScene::levelState(int level, int maxLevel) {
    if (level <= maxLevel + 1) {
        return LevelState::Playable;
    }
    if (level == maxLevel + 2 && level >= kFirstUnlockableLevel) {
        return LevelState::Unlockable;
    }
    return LevelState::Locked;
}

// Works in blocks of five levels: block 0 is page 0, and after it two blocks share a page. Level 5
// gives 4 / 5 = 0, level 6 gives 1 and so page (1 + 1) / 2 = 1, level 15 gives 2 and again page 1,
// level 16 gives 3 and page 2, level 35 gives 6 and page 3. A saved 0 also lands on page 0, since
// integer division rounds towards zero. The split repeats kFirstLevelOfPage by arithmetic, so a
// change to that table needs one here.
int LevelSelectionScene::pageForLevel(int savedCurLevel) {
    int page = (savedCurLevel - 1) / 5;
    if (page >= 1) {
        page = (page + 1) / 2;
    }
    return page;
}

engine::Scene* LevelSelectionScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LevelSelectionScene* layer = LevelSelectionScene::create();
    if (!scene || !layer) {
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

LevelSelectionScene* LevelSelectionScene::create() {
    auto* layer = new LevelSelectionScene();
    // A failed init leaves nothing else owning the layer, so it is deleted here and the caller
    // gets null, which createScene passes on.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LevelSelectionScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    layout = std::make_unique<ScreenLayout>();
    layout->fit([this](const engine::Size& visible) { setContentSize(visible); });
    addBackdrop();
    addButtons();
    addTitle();
    addChild(buttonMenu, kButtonMenuZ);
    addListeners();
    addChild(MenuFocus::create({})); // on the highest open level, set as the page is built
    const int saved = engine::UserDefault::getInstance()->getIntegerForKey(
        SavedKeys::SAVED_CUR_LEVEL, SavedKeys::DEFAULT_CUR_LEVEL);
    Utils::sharedUtils()->levelPage = pageForLevel(saved);
    refreshScene();
    return true;
}

void LevelSelectionScene::addBackdrop() {
    const engine::Size visible = layout->visible();
    backdrop = Utils::createSprite("forest.png");
    const float frameHeight = backdrop->getContentSize().height;
    // Scales the picture to the window's height: a 640-point frame in a 960-point window gets 1.5.
    // A frame without height keeps its own scale, which avoids a division by zero.
    if (frameHeight > 0.0f) {
        backdrop->setScale(visible.height / frameHeight);
    }
    // Anchored at the middle of its left edge, so that x is where the picture starts; refreshScene
    // turns the page by sliding x to zero or below.
    backdrop->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    backdrop->setPosition(0.0f, visible.height / 2.0f);
    addChild(backdrop);
}

void LevelSelectionScene::addButtons() {
    const engine::Size visible = layout->visible();
    backButton = frameButton("button_back.png", "button_back_pressed.png",
                             [this](engine::Ref*) { menuPressed(kCodeBack); });
    backButton->setTag(kCodeBack);
    backButton->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    backButton->setPosition(kMargin, visible.height - kMargin);

    nextArrow = frameButton("button_continue.png", "button_continue_pressed.png",
                            [this](engine::Ref*) { menuPressed(kCodeNext); });
    nextArrow->setTag(kCodeNext);
    nextArrow->setScale(kArrowScale);
    nextArrow->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    layout->place(nextArrow,
                  [](const engine::Size& v) { return engine::Vec2(v.width - kMargin, kMargin); });

    previousArrow = frameButton("button_continue.png", "button_continue_pressed.png",
                                [this](engine::Ref*) { menuPressed(kCodePrevious); });
    previousArrow->setTag(kCodePrevious);
    // The negative x scale mirrors the one arrow picture to point left. It also turns the picture
    // about its anchor, so the zero anchor ends up at the arrow's right edge on the screen.
    previousArrow->setScale(-kArrowScale, kArrowScale);
    previousArrow->setAnchorPoint(engine::Vec2::ZERO);
    // The content size ignores the scale, so the arrow's width on the screen has to be worked out.
    const float nextWidth = nextArrow->getContentSize().width * kArrowScale;
    layout->place(previousArrow, [nextWidth](const engine::Size& v) {
        // The x is for this arrow's right edge. In a 960-point window with a next arrow 70 points
        // wide, that one spans 880 to 950 and this one ends at 870. One of the two gaps subtracted
        // stands for the margin at the window's edge, which works while kMargin and kArrowGap are
        // equal.
        return engine::Vec2(v.width - 2.0f * kArrowGap - nextWidth, kMargin);
    });

    buttonMenu = engine::Menu::create(backButton, nextArrow, previousArrow);
    // With the menu at the origin, its items use the layer's own coordinates. The level boxes join
    // this menu later and count on that for levelPoint.
    buttonMenu->setPosition(engine::Vec2::ZERO);
}

void LevelSelectionScene::addTitle() {
    const engine::Size back = backButton->getContentSize();
    // Between the Back button and its mirror image at the right edge.
    const auto box = [back](const engine::Size& v) {
        // Taking the button's width off both sides keeps the title centred: 960 points with a
        // 100-point button leave 760.
        return engine::Size(v.width - 2.0f * back.width, back.height);
    };
    engine::Label* title = Utils::createWithTTF(
        LocalizedString("0201", "Level Selection"), kTitleFont, kTitleFontSize,
        box(layout->visible()), engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // Without a label the map still opens, just untitled.
    if (!title) {
        return;
    }
    title->setTextColor(engine::Color4B(255, 255, 255, 255));
    title->enableOutline(engine::Color4B(0, 0, 0, 255), kOutline);
    layout->fit(
        [title, box](const engine::Size& v) { title->setDimensions(box(v).width, box(v).height); });
    layout->place(title, [back](const engine::Size& v) {
        // Level with the middle of an 80-point button this gives 5 + 40 = 45 points below the top
        // edge.
        return engine::Vec2(v.width / 2.0f, v.height - kTitleDrop - back.height / 2.0f);
    });
    addChild(title);
}

void LevelSelectionScene::addListeners() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) {
            onBackKey();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

void LevelSelectionScene::onBackKey() {
    // When clickDelayer refuses, the key is dropped and not kept for later. The buttons and the
    // level boxes ask the same gate.
    if (!Utils::clickDelayer()) {
        return;
    }
    Utils::playSound("sfx_menu_close.mp3");
    engine::Director::getInstance()->popScene();
}

// Serves the three buttons and the swipes, which pass the arrows' codes.
void LevelSelectionScene::menuPressed(int code) {
    if (!Utils::clickDelayer()) {
        return;
    }
    if (code == kCodeBack) {
        Utils::playSound("sfx_menu_close.mp3");
        engine::Director::getInstance()->popScene();
        return;
    }
    Utils::playSound("sfx_push_button.mp3");
    // A reference into the shared Utils object, so the steps below change the very number that
    // refreshScene and drawPath read.
    int& page = Utils::sharedUtils()->levelPage;
    // The two limits hold the page within 0 to 3, the range that the page table can answer for.
    if (code == kCodePrevious && page > 0) {
        --page;
    } else if (code == kCodeNext && page <= 2) {
        ++page;
    }
    refreshScene();
}

void LevelSelectionScene::gotoLevel(int level) {
    // One tap leads to one level: a second one while the first level loads would build another.
    if (levelChosen || !Utils::clickDelayer()) {
        return;
    }
    Utils::playSound("sfx_menu_open.mp3");
    const int maxLevel =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0);
    if (level == maxLevel + 2) {
        Utils::sharedUtils()->currentLevel = level;
        openSkipOffer(level);
        return;
    }
    openLoadingOverlay(level);
}

void LevelSelectionScene::startLevel(int level) {
    if (levelStarted) {
        return;
    }
    levelChosen = true;
    levelStarted = true;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, level);
    store->flush();
    // Nothing returns to the menu under the map once a level is chosen (the level leaves
    // through the results or the pause popup, both to a new scene), so the level replaces the
    // whole stack and the menu and the map are released while it is played.
    SceneFlow::replaceAll(GameScene::createScene(level), true);
}

void LevelSelectionScene::preloadPictures(std::vector<std::string> names) {
    // An empty list must stop here, because count - 1 on an unsigned zero would wrap to a huge
    // repeat count.
    if (names.empty()) {
        return;
    }
    // The queue and the position live behind shared pointers, so copies of the callback go on from
    // the same place, and the const call operator can still advance the counter.
    auto queue = std::make_shared<std::vector<std::string>>(std::move(names));
    const auto count = static_cast<unsigned>(queue->size());
    auto next = std::make_shared<size_t>(0);
    // The repeat count comes on top of the first run: three pictures ask for two repeats and so
    // get three ticks. The bounds test inside makes a surplus tick do nothing.
    schedule(
        [this, queue, next](float) {
            if (*next < queue->size()) {
                preloaded.emplace_back(
                    engine::TextureCache::getInstance()->addImage((*queue)[(*next)++]));
            }
        },
        0.0f, count - 1, 0.0f, "preload");
}

void LevelSelectionScene::openLoadingOverlay(int level) {
    levelChosen = true;
    preloadPictures(GameScene::picturesOf(level));
    LoadingAnim* loading = LoadingAnim::createLoadingAnim([this, level] { startLevel(level); });
    if (loading) {
        addChild(loading, kLoadingZ);
    } else {
        startLevel(level);
    }
}

void LevelSelectionScene::openSkipOffer(int level) {
    // Unlocked, the level opens at once: the offer was the wait.
    skipAlert = SkipAlert::createSkipAlert(level, [this](int unlocked) { startLevel(unlocked); });
    if (skipAlert) {
        addChild(skipAlert, kSkipAlertZ);
    }
}
