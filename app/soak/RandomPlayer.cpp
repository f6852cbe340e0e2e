/*
 * Turns one seeded generator into a frame-by-frame stream of key, touch, Back and background
 * events. A playFrame call advances either a long run or a single held key, then the touch, and
 * may add Back or a button tap; lifecycle separately moves the application in and out of the
 * background. Frame counters carry held keys, touches and spells over from one call to the next.
 * Since every draw comes from the same generator, adding, dropping or reordering one changes all
 * later input for a given seed.
 */
#include "app/soak/RandomPlayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/system/Application.h"
#include "engine/system/Director.h"

#include <vector>

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;
using TouchCode = engine::EventTouch::EventCode;

// Per-frame odds and lengths, at 60 frames a second.
constexpr double kKeyOdds = 0.04;
constexpr double kTouchOdds = 0.03;
constexpr double kBackOdds = 0.002;
constexpr double kButtonOdds = 0.01;
// About one frame in 2000, so a spell starts roughly every 33 seconds of foreground play.
constexpr double kBackgroundOdds = 0.0005;
constexpr int kMaxKeyFrames = 90;
constexpr double kRunOdds = 0.004;
constexpr double kRunRightShare = 0.75; // levels lead right
constexpr int kMinRunFrames = 120;
constexpr int kMaxRunFrames = 900;
constexpr double kRunJumpOdds = 0.05;
constexpr int kMaxRunJumpFrames = 20;
constexpr int kMaxTouchFrames = 40;
constexpr int kMaxBackgroundFrames = 120;
constexpr float kMaxSwipeStep = 40.0f; // points a frame
// playRun takes index 0 as left and 1 as right, so those two must keep their places.
constexpr KeyCode kGameKeys[] = {KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_RIGHT_ARROW,
                                 KeyCode::KEY_UP_ARROW, KeyCode::KEY_SPACE};

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Depth first. A hidden node drops its whole subtree, while a disabled item is left out alone and
// its children are still searched. `node` must not be null.
void collectButtons(engine::Node* node, std::vector<engine::MenuItem*>& out) {
    if (!node->isVisible()) {
        return;
    }
    if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && item->isEnabled()) {
        out.push_back(item);
    }
    for (engine::Node* child : node->getChildren()) {
        collectButtons(child, out);
    }
}

} // namespace

RandomPlayer::RandomPlayer(engine::Application& app, uint64_t seed) : _app(app), _rng(seed) {}

engine::Vec2 RandomPlayer::randomPoint() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return {std::uniform_real_distribution<float>(0, visible.width)(_rng),
            std::uniform_real_distribution<float>(0, visible.height)(_rng)};
}

void RandomPlayer::lifecycle() {
    // A spell drawn as 3 counts 2, 1, 0 over the next three calls, and the third returns to the
    // foreground. That call also leaves here, so a new spell cannot start before the next one.
    if (_backgroundFrames > 0) {
        if (--_backgroundFrames == 0) {
            _app.enterForeground();
        }
        return;
    }
    if (chance(kBackgroundOdds)) {
        _app.enterBackground();
        _backgroundFrames = between(1, kMaxBackgroundFrames);
        ++_backgroundSpells;
    }
}

void RandomPlayer::playFrame() {
    // A run starts only while no single key is held, and playKeys is not called until it ends, so
    // the two never press or release each other's key.
    if (_runFrames > 0 || (_heldKey < 0 && chance(kRunOdds))) {
        playRun();
    } else {
        playKeys();
    }
    playTouch();
    if (chance(kBackOdds)) {
        dispatcher()->dispatchKey(KeyCode::KEY_BACK, true);
        dispatcher()->dispatchKey(KeyCode::KEY_BACK, false);
    }
    if (_touchFrames == 0 && chance(kButtonOdds)) {
        tapAButton();
    }
}

void RandomPlayer::playKeys() {
    // A key drawn for 1 frame goes down in one call and up in the next, where another key may go
    // down at once.
    if (_heldKey >= 0 && --_keyFrames <= 0) {
        dispatcher()->dispatchKey(kGameKeys[_heldKey], false);
        _heldKey = -1;
    }
    if (_heldKey < 0 && chance(kKeyOdds)) {
        _heldKey = between(0, static_cast<int>(std::size(kGameKeys)) - 1);
        _keyFrames = between(1, kMaxKeyFrames);
        dispatcher()->dispatchKey(kGameKeys[_heldKey], true);
    }
}

// One run key held for seconds, jump pressed now and then on the way.
void RandomPlayer::playRun() {
    if (_runFrames == 0) {
        _runKey = chance(kRunRightShare) ? 1 : 0;
        _runFrames = between(kMinRunFrames, kMaxRunFrames);
        dispatcher()->dispatchKey(kGameKeys[_runKey], true);
    }
    if (_jumpFrames > 0 && --_jumpFrames == 0) {
        dispatcher()->dispatchKey(KeyCode::KEY_SPACE, false);
    } else if (_jumpFrames == 0 && chance(kRunJumpOdds)) {
        _jumpFrames = between(1, kMaxRunJumpFrames);
        dispatcher()->dispatchKey(KeyCode::KEY_SPACE, true);
    }
    if (--_runFrames == 0) {
        dispatcher()->dispatchKey(kGameKeys[_runKey], false);
        // Only playRun counts a jump down, so one outlasting its run would keep space pressed
        // until a later run.
        if (_jumpFrames > 0) {
            dispatcher()->dispatchKey(KeyCode::KEY_SPACE, false);
            _jumpFrames = 0;
        }
    }
}

// A tap (one frame), a held touch (the pads) or a swipe (moving every frame).
void RandomPlayer::playTouch() {
    if (_touchFrames > 0) {
        // The step comes before the release, so a swipe ends one step past its last MOVED. Nothing
        // clamps the point: 40 frames of 40 points carry it 1600 points along an axis.
        _touchAt += _touchStep;
        if (--_touchFrames == 0) {
            dispatcher()->dispatchTouch(TouchCode::ENDED, 0, _touchAt);
        } else if (_touchStep != engine::Vec2::ZERO) {
            dispatcher()->dispatchTouch(TouchCode::MOVED, 0, _touchAt);
        }
        return;
    }
    if (!chance(kTouchOdds)) {
        return;
    }
    _touchAt = randomPoint();
    _touchFrames = between(1, kMaxTouchFrames);
    _touchStep =
        chance(0.5)
            ? engine::Vec2(
                  std::uniform_real_distribution<float>(-kMaxSwipeStep, kMaxSwipeStep)(_rng),
                  std::uniform_real_distribution<float>(-kMaxSwipeStep, kMaxSwipeStep)(_rng))
            : engine::Vec2::ZERO;
    dispatcher()->dispatchTouch(TouchCode::BEGAN, 0, _touchAt);
}

// Presses one of the buttons on screen (the pause button, a popup's, the results scene's).
void RandomPlayer::tapAButton() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    std::vector<engine::MenuItem*> buttons;
    collectButtons(scene, buttons);
    // An empty list would ask between for the invalid range 0 to -1.
    if (buttons.empty()) {
        return;
    }
    engine::MenuItem* button =
        buttons[static_cast<size_t>(between(0, static_cast<int>(buttons.size()) - 1))];
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at =
        button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // Touch id 1 keeps the tap apart from playTouch's id 0. It counts as a tap whether or not the
    // button reacts.
    dispatcher()->dispatchTouch(TouchCode::BEGAN, 1, at);
    dispatcher()->dispatchTouch(TouchCode::ENDED, 1, at);
    ++_buttonTaps;
}
