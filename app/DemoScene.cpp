/*
 * Shows four squares that swing, turn, pulse and blink without end, and a smaller white one that
 * follows taps. init() builds the squares before the listeners and the frame update, since both of
 * those use the white square. Taps and frames are counted into one file-wide record, which
 * update() refreshes with node and action counts and the white square's position; lastStats() and
 * summary() read it without needing a scene.
 */
#include "app/DemoScene.h"

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/system/Director.h"

#include <cstdio>

using namespace engine;

namespace {
constexpr float kSquareSize = 80.0f;     // points
constexpr float kSwingDistance = 300.0f; // points
constexpr float kSwingSeconds = 1.5f;
constexpr float kTurnSeconds = 2.0f; // one full turn
constexpr float kPulseSeconds = 0.8f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFollowSeconds = 0.4f;

// Shared by all scenes of this class: init() zeroes it, so a new scene starts counting afresh.
DemoScene::Stats gStats;

LayerColor* square(const Color4B& color, float x, float y) {
    auto* layer = LayerColor::create(color, kSquareSize, kSquareSize);
    // Lets the position name the square's centre instead of its lower left corner.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    layer->setPosition(x, y);
    return layer;
}
} // namespace

DemoScene* DemoScene::create() {
    auto* scene = new DemoScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Not yet handed to the autorelease pool at this point, so a failed scene is deleted directly.
    delete scene;
    return nullptr;
}

bool DemoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    gStats = Stats{};
    // Order -1 keeps the backdrop behind the squares, which are added at the default order or
    // above.
    addChild(LayerColor::create(Color4B(30, 34, 48, 255)), -1);
    addSquares();
    addListeners();
    scheduleUpdate();
    return true;
}

void DemoScene::addSquares() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;

    // Starts half a swing left of the middle, so the path is centred: at a visible width of 960 it
    // runs from 330 to 630. The reversed move brings the square back to its start, so repeats
    // don't drift.
    auto* swing = square(Color4B::RED, w * 0.5f - kSwingDistance / 2, h * 0.75f);
    auto* go = EaseSineInOut::create(MoveBy::create(kSwingSeconds, {kSwingDistance, 0}));
    swing->runAction(RepeatForever::create(Sequence::create({go, go->reverse()})));
    addChild(swing);

    auto* turn = square(Color4B::GREEN, w * 0.25f, h * 0.4f);
    turn->runAction(RepeatForever::create(RotateBy::create(kTurnSeconds, 360)));
    addChild(turn);

    auto* pulse = square(Color4B::BLUE, w * 0.5f, h * 0.4f);
    // Both targets are absolute scales, and ending on 1.0 lets the next round start where this one
    // stopped.
    pulse->runAction(RepeatForever::create(
        Sequence::create({EaseBackOut::create(ScaleTo::create(kPulseSeconds, 1.4f)),
                          EaseBackIn::create(ScaleTo::create(kPulseSeconds, 1.0f))})));
    addChild(pulse);

    auto* blink = square(Color4B::YELLOW, w * 0.75f, h * 0.4f);
    // Dims to an opacity of 60 out of 255, then returns to full, so the square never vanishes.
    blink->runAction(RepeatForever::create(
        Sequence::create({FadeTo::create(kFadeSeconds, 60), FadeIn::create(kFadeSeconds)})));
    addChild(blink);

    _follower = square(Color4B::WHITE, w * 0.5f, h * 0.15f);
    // Half of 80 points, so the follower shows 40 points wide; order 1 draws it over the other
    // squares.
    _follower->setScale(0.5f);
    addChild(_follower, 1);
}

void DemoScene::addListeners() {
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) {
        ++gStats.taps;
        // A new tap drops the move still under way; otherwise two moves would set the position at
        // once.
        _follower->stopAllActions();
        _follower->runAction(
            EaseExponentialOut::create(MoveTo::create(kFollowSeconds, t->getLocation())));
        // Claims the touch; with swallowing on, listeners of lower priority don't get it.
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) {
            Director::getInstance()->end();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void DemoScene::update(float) {
    ++gStats.frames;
    size_t nodes = 0;
    enumerate([&nodes](Node*) {
        ++nodes;
        return false;
    });
    gStats.nodes = nodes;
    gStats.actions = Director::getInstance()->getActionManager()->getNumberOfRunningActions();
    gStats.squareX = _follower->getPositionX();
    gStats.squareY = _follower->getPositionY();
}

const DemoScene::Stats& DemoScene::lastStats() {
    return gStats;
}

std::string DemoScene::summary() {
    char line[200];
    std::snprintf(line, sizeof line,
                  "demo: %llu frames, %zu nodes, %zu actions running, %zu taps, white square at "
                  "(%.1f, %.1f)",
                  static_cast<unsigned long long>(gStats.frames), gStats.nodes, gStats.actions,
                  gStats.taps, gStats.squareX, gStats.squareY);
    return line;
}
