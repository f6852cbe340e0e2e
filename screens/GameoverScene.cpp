// The results scene: the layout, the won and lost branches and the three buttons.
#include "screens/GameoverScene.h"

#include "engine/action/Actions.h"
#include "engine/action/Animate.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "platform/AdsHandler.h"
#include "platform/WrapperX.h"
#include "screens/FrameAnimation.h"
#include "screens/MenuScene.h"
#include "screens/SceneFlow.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/Fonts.h"
#include "ui/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr float kRootTwo = 1.4142f; // the backdrop is this much wider than the window
constexpr float kStartScale = 0.1f;
constexpr float kHeroHeightShare = 0.42f;
constexpr float kTitleFontSize = 36.0f;
constexpr float kTitleHeight = 48.0f; // points; also its distance from the top edge
constexpr int kOutline = 2;
constexpr float kButtonStartY = -200.0f; // below the bottom edge
constexpr float kButtonRestY = 10.0f;
constexpr float kButtonGap = 10.0f;  // three buttons
constexpr float kPairHalfGap = 5.0f; // two buttons
constexpr float kButtonSlideSeconds = 0.3f;
constexpr float kAbortDelay = 1.0f;
constexpr float kReplayDelay = 1.2f;
constexpr float kContinueDelay = 1.4f;

constexpr float kFrameSeconds = 0.05f;
constexpr int kWinFrames = 20;
constexpr int kLoseFrames = 126;
constexpr float kHeroShowSeconds = 1.0f;
constexpr float kFlashWait = 1.3f; // seconds before the flash sound
constexpr float kFlashRest = 5.0f; // seconds after it

constexpr float kStarFlySeconds = 0.5f;
constexpr float kStarSoundWait = 0.05f;
// One star's flight. An entry's index is also the star's index in GameoverScene::stars, so both
// must keep the order left, middle, right.
struct StarFlight {
    float delay;         // seconds
    engine::Vec2 offset; // from the window's centre
    const char* sound;
    int needs; // stars earned for the sound
};
// The half-second steps between delays match kStarFlySeconds, so one star sets off as the one
// before it lands: the first flies from 2.0 to 2.5 seconds and the second leaves at 2.5.
constexpr StarFlight kStarFlights[3] = {
    {2.0f, {-240.0f, 120.0f}, "sfx_rank1.mp3", 1},
    {2.5f, {0.0f, 160.0f}, "sfx_rank2.mp3", 2},
    {3.0f, {240.0f, 120.0f}, "sfx_rank3.mp3", 3},
};
// Has to name the same file as the first flight, because playSound recognises the first star's
// landing by this name.
constexpr const char* kRateSound = "sfx_rank1.mp3";

constexpr float kTitleWait = 1.0f;
constexpr float kTitleStepSeconds = 1.0f;

// Makes a new action on every call, since two of them run on the backdrop at once. The turn is
// relative, so they add up instead of fighting over one angle: 360 degrees in 6 seconds is 60
// degrees a second from each.
engine::Action* endlessTurn() {
    return engine::RepeatForever::create(
        engine::RotateBy::create(GameoverScene::kTurnSeconds, 360.0f));
}

} // namespace

// Returns null if either the scene or the layer could not be made. The layer is complete before it
// joins the scene: create builds the pieces in their hidden start state, then startScene picks the
// won or lost branch.
engine::Scene* GameoverScene::createScene(int won, int stars) {
    engine::Scene* scene = engine::Scene::create();
    GameoverScene* layer = GameoverScene::create();
    if (!scene || !layer) {
        return nullptr;
    }
    layer->startScene(won, stars);
    scene->addChild(layer);
    return scene;
}

// Deletes the layer itself when init fails, as nothing else holds it yet. A finished layer goes to
// the autorelease pool, so the caller has to add it to a parent or retain it.
GameoverScene* GameoverScene::create() {
    auto* layer = new GameoverScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Builds what both outcomes share, with the stars, hero and title small and transparent and the
// buttons below the edge. The outcome is not known here; startScene swaps the pictures and starts
// the movements.
bool GameoverScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    layout = std::make_unique<ScreenLayout>();
    layout->fit([this](const engine::Size& visible) { setContentSize(visible); });
    const engine::Size visible = layout->visible();
    const auto centre = [](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, v.height / 2.0f);
    };

    backdrop = Utils::createSprite("win.png");
    layout->fit([this](const engine::Size& v) {
        // The square turns: its side spans the window's longer side times the root of two, so
        // no corner of the window is ever left uncovered.
        if (const float frameWidth = backdrop->getContentSize().width; frameWidth > 0.0f) {
            // Only the frame's width is read, so the picture has to be square. For a 960 by 640
            // window and a 1000 wide frame the scale is 960 / (1000 / 1.4142), about 1.36. The
            // side is then about 1358, more than the window's diagonal of about 1154.
            backdrop->setScale(std::max(v.width, v.height) / (frameWidth / kRootTwo));
        }
    });
    layout->place(backdrop, centre);
    addChild(backdrop);
    backdrop->runAction(endlessTurn());

    // Each star starts as an earned one, invisible at the centre. startWon changes the frames of
    // those not earned, and after a loss the stars simply stay transparent.
    for (engine::Sprite*& star : stars) {
        star = Utils::createSprite("star_on.png");
        star->setScale(kStartScale);
        star->setOpacity(0);
        layout->place(star, centre);
        addChild(star);
    }

    hero = Utils::createSprite("tolvane_win_01.png");
    hero->setScale(kStartScale);
    hero->setOpacity(0);
    layout->place(hero, [](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, kHeroHeightShare * v.height);
    });
    addChild(hero);

    titleLabel = Utils::createWithTTF(
        "", Fonts::kBold, kTitleFontSize, engine::Size(visible.width, kTitleHeight),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // startScene and the lines below use titleLabel without a check, so an empty label takes its
    // place when the font label could not be made.
    if (!titleLabel) {
        titleLabel = engine::Label::create();
    }
    layout->fit(
        [this](const engine::Size& v) { titleLabel->setDimensions(v.width, kTitleHeight); });
    titleLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    titleLabel->enableOutline(engine::Color4B(0, 0, 0, 255), kOutline);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    titleLabel->setScale(kStartScale);
    titleLabel->setOpacity(0);
    layout->place(titleLabel, [](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f, v.height - kTitleHeight);
    });
    addChild(titleLabel);

    buttonMenu = engine::Menu::create();
    // With the menu at the origin, the buttons' positions are window coordinates, which is what
    // buttonPlace computes.
    buttonMenu->setPosition(engine::Vec2::ZERO);
    addChild(buttonMenu);
    auto button = [this](const char* normal, const char* pressed, int code) {
        auto* item = engine::MenuItemSprite::create(
            Utils::createSprite(normal), Utils::createSprite(pressed),
            [this, code](engine::Ref* sender) { menuPressed(sender, code); });
        // Anchored at the middle of its foot, so kButtonRestY is the space left under the button,
        // whatever its height.
        item->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        return item;
    };
    replayButton = button("button_replay.png", "button_replay_pressed.png", kCodeReplay);
    abortButton = button("button_abort.png", "button_abort_pressed.png", kCodeAbort);
    continueButton = button("button_continue.png", "button_continue_pressed.png", kCodeContinue);
    const float replayWidth = replayButton->getContentSize().width;
    // Spacing for three buttons, based on the Replay button's width: at 100 points the offsets are
    // -110, 0 and 110, which leaves 10 points between buttons of that width.
    buttonOffsets_ = {-replayWidth - kButtonGap, 0.0f, replayWidth + kButtonGap};
    // The order must match buttonOffsets_, which is read by the same index here and in
    // slideButtonsUp.
    const std::array<engine::MenuItemSprite*, 3> row = {abortButton, replayButton, continueButton};
    for (size_t k = 0; k < row.size(); ++k) {
        const engine::Vec2 rest = buttonPlace(buttonOffsets_[k])(visible);
        row[k]->setPosition(rest.x, kButtonStartY);
    }
    continueButton->setVisible(false);
    buttonMenu->addChild(replayButton);
    buttonMenu->addChild(abortButton);
    buttonMenu->addChild(continueButton);
    addChild(MenuFocus::create({continueButton, replayButton}));
    return true;
}

void GameoverScene::onEnter() {
    engine::Layer::onEnter();
}

void GameoverScene::update(float) {}

// Expects init to have succeeded, and is meant to run once per layer because it starts actions
// that add to those already running. The button offsets must be settled before slideButtonsUp
// reads them at the end.
void GameoverScene::startScene(int wonLevel, int earned) {
    won = wonLevel;
    starCount = earned;
    continueButton->setVisible(true);

    // Without a next level to go to, Continue is hidden and the other two are centred as a pair,
    // Replay on the left and Abort on the right. With both 100 wide, their centres are at -55 and
    // 55, leaving a gap of 10.
    if (won == 0 || Utils::sharedUtils()->currentLevel >= kLastLevel) {
        continueButton->setVisible(false);
        buttonOffsets_[1] = -replayButton->getContentSize().width / 2.0f - kPairHalfGap;
        buttonOffsets_[0] = abortButton->getContentSize().width / 2.0f + kPairHalfGap;
    }
    titleLabel->setString(won ? LocalizedString("0207", "Level Completed!")
                              : LocalizedString("0208", "Game Over"));
    if (won) {
        startWon();
    } else {
        startLost();
    }
    // With the turn begun at construction: one full turn every three seconds.
    backdrop->runAction(endlessTurn());
    pulseTitle();
    slideButtonsUp();
}

// The fade and the growth run side by side while the frame loop waits for them to end, so the
// caller must already have set the first frame. A full win loop takes 20 * 0.05 = 1 second, a full
// lose loop 126 * 0.05 = 6.3 seconds.
void GameoverScene::showHero(const char* pattern, int frames) {
    hero->runAction(engine::FadeIn::create(kHeroShowSeconds));
    hero->runAction(engine::ScaleTo::create(kHeroShowSeconds, 1.0f));
    hero->runAction(
        engine::Sequence::create({engine::DelayTime::create(kHeroShowSeconds),
                                  engine::RepeatForever::create(engine::Animate::create(
                                      frameAnimation(pattern, frames, kFrameSeconds)))}));
}

void GameoverScene::startWon() {
    hero->setSpriteFrame("tolvane_win_01.png");
    backdrop->setSpriteFrame("win.png");
    showHero("tolvane_win_%02d.png", kWinFrames);
    // The left star needs no test, as a won level earns at least one. With two earned, only the
    // right star turns to its unlit frame.
    if (starCount < 2) {
        stars[1]->setSpriteFrame("star_off.png");
    }
    if (starCount < 3) {
        stars[2]->setSpriteFrame("star_off.png");
    }
    // Unearned stars fly in as well; they differ only in their frame and their silence.
    for (int k = 0; k < 3; ++k) {
        flyStar(k);
    }
    Utils::playMusic("music_win.mp3", true);
}

// The movement belongs to the layout, which can aim it anew after a resize, while fade, growth and
// sound are actions on the star. Both sides use the same delay and duration, which keeps them in
// step.
void GameoverScene::flyStar(int index) {
    const StarFlight& flight = kStarFlights[index];
    const engine::Vec2 offset = flight.offset;
    engine::Sprite* star = stars[index];
    layout->slide(
        star,
        [offset](const engine::Size& v) {
            return engine::Vec2(v.width / 2.0f, v.height / 2.0f) + offset;
        },
        star->getPosition(), flight.delay, kStarFlySeconds);
    // With two stars earned, the third flight needs 3 and so lands without a sound.
    const bool sounds = starCount >= flight.needs;
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::DelayTime::create(flight.delay),
        engine::Spawn::create({engine::FadeIn::create(kStarFlySeconds),
                               engine::ScaleTo::create(kStarFlySeconds, 1.0f)}),
        engine::DelayTime::create(kStarSoundWait)};
    if (sounds) {
        // Copies a pointer to a string literal, which outlives the delayed call.
        const char* sound = flight.sound;
        steps.push_back(engine::CallFunc::create([this, sound] { playSound(sound); }));
    }
    stars[index]->runAction(engine::Sequence::create(steps));
}

void GameoverScene::startLost() {
    hero->setSpriteFrame("lose_001.png");
    // The lost hero stands at mid-height instead of the 0.42 share that init gave the winning one.
    layout->place(
        hero, [](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, v.height / 2.0f); });
    showHero("lose_%03d.png", kLoseFrames);
    // One round lasts 1.3 + 5.0 = 6.3 seconds, the same as the full lose loop. The loop starts
    // after 1 second, so the flash is heard 0.3 seconds into each pass; changing the frame count
    // or either wait would let them drift apart.
    hero->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kFlashWait),
         engine::CallFunc::create([] { Utils::playSound("sfx_flash.mp3"); }),
         engine::DelayTime::create(kFlashRest)})));
    backdrop->setSpriteFrame("gameover.png");
    Utils::playMusic("music_lost.mp3", true);
}

// Plays once: hidden for a second, then five one-second steps, so the title settles at its normal
// size after 6 seconds.
void GameoverScene::pulseTitle() {
    titleLabel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTitleWait),
         engine::Spawn::create({engine::FadeIn::create(kTitleStepSeconds),
                                engine::ScaleTo::create(kTitleStepSeconds, 1.5f)}),
         engine::ScaleTo::create(kTitleStepSeconds, 0.5f),
         engine::ScaleTo::create(kTitleStepSeconds, 1.5f),
         engine::ScaleTo::create(kTitleStepSeconds, 0.5f),
         engine::ScaleTo::create(kTitleStepSeconds, 1.0f)}));
}

// Returns a function of the window size, not a point, so the layout can work it out again after a
// resize. For a width of 960 and an offset of 110 it gives (590, 10).
ScreenLayout::Point GameoverScene::buttonPlace(float fromCentre) {
    return [fromCentre](const engine::Size& v) {
        return engine::Vec2(v.width / 2.0f + fromCentre, kButtonRestY);
    };
}

void GameoverScene::slideButtonsUp() {
    const std::array<engine::MenuItemSprite*, 3> row = {abortButton, replayButton, continueButton};
    const float delays[3] = {kAbortDelay, kReplayDelay, kContinueDelay};
    for (size_t k = 0; k < row.size(); ++k) {
        const ScreenLayout::Point place = buttonPlace(buttonOffsets_[k]);
        // The starting x comes from the final offsets, not from where init put the button, so each
        // one rises straight up even when startScene regrouped them. The last comes to rest at 1.4
        // + 0.3 = 1.7 seconds.
        layout->slide(row[k], place, engine::Vec2(place(layout->visible()).x, kButtonStartY),
                      delays[k], kButtonSlideSeconds);
    }
}

void GameoverScene::menuPressed(engine::Ref*, int action) {
    const auto params = Utils::levelParams();
    // The press is dropped when the click guard refuses it, before any event, ad or scene change.
    if (!Utils::clickDelayer()) {
        return;
    }
    const int level = Utils::sharedUtils()->currentLevel;
    switch (action) {
    case kCodeReplay:
        Utils::sendFlurry("LevelReplay", params);
        AdsHandler::getShared()->showInterstitial();
        SceneFlow::replaceAll(GameScene::createScene(level), true);
        break;
    case kCodeAbort:
        AdsHandler::getShared()->showInterstitial();
        SceneFlow::replaceAll(MenuScene::createScene(), false);
        break;
    case kCodeContinue:
        // The button is hidden on the last level, but the test also keeps a number beyond
        // kLastLevel from being saved or started.
        if (level < kLastLevel) {
            engine::UserDefault* store = engine::UserDefault::getInstance();
            store->setIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, level + 1);
            // The new level is written out before the scene changes: after level 5, the store
            // holds 6 by the time level 6 is created.
            store->flush();
            SceneFlow::replaceAll(GameScene::createScene(level + 1), true);
        }
        break;
    default:
        break;
    }
}

void GameoverScene::playSound(const char* file) {
    Utils::playSound(file);
    // Compares the text, not the pointers, as equal literals need not share an address. The first
    // star's sound plays on any win with a star, so that landing is also the moment for checkRate.
    if (std::strcmp(file, kRateSound) == 0) {
        WrapperX::sharedWrapperX()->checkRate();
    }
}
