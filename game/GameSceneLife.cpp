// The level's life cycle around the hero: pause and resume, the coin balance, deaths with their
// black wipe, the lives, the restart at the checkpoint, the revive offer and the hand-over to
// the results scene.
#include "actors/Actor.h"
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/scene/TransitionSlideInR.h"
#include "engine/system/Device.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "game/ResultsSceneHook.h"
#include "platform/AdsHandler.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/SavedRange.h"
#include "services/Utils.h"
#include "ui/PauseAlert.h"
#include "ui/ReviveAlert.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kResultsSlide = 0.5f; // seconds
constexpr float kLoadingSize = 50.0f;
constexpr float kLoadingBoxHeight = 70.0f;
constexpr int kLoadingOutline = 2;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

} // namespace

// --- Pause ---

void GameScene::menuPressed(engine::Ref* /*sender*/, int code) {
    // The click guard is asked last, so a press refused for its code or on a paused level never
    // reaches it. Refusing a paused level also keeps a second popup from opening over the first.
    if (code != kPauseCode || paused || !Utils::clickDelayer()) {
        return;
    }
    Utils::playSound("sfx_menu_open.mp3");
    sendLevelEvent("GamePause");
    pauseAlert = PauseAlert::createPauseAlert();
    if (pauseAlert) {
        addChild(pauseAlert, kPopupZ);
    }
    stopLevel();
    Utils::DebugFile("aaa level paused under the pause popup");
}

// Stops the frame updates and sets the physics speed to 0, but leaves node actions alone.
// lostLife() counts on that: the hero's fade and the wipe play as actions while the level stands
// still.
void GameScene::stopLevel() {
    unscheduleUpdate();
    if (engine::PhysicsWorld* world = physicsWorld()) {
        world->setSpeed(0.0f);
    }
    paused = true;
}

// Reverses stopLevel() and forgets both popups. A pauseAlert left set here would make
// backPressed() try to close a popup that is gone instead of opening a new one.
void GameScene::unpauseGame() {
    paused = false;
    reviveAlert = nullptr; // the popups close themselves
    pauseAlert = nullptr;
    if (engine::PhysicsWorld* world = physicsWorld()) {
        world->setSpeed(1.0f);
    }
    scheduleUpdate();
    Utils::DebugFile("aaa level resumed");
}

void GameScene::backPressed() {
    // Back opens the pause popup, and closes it again; a death or an offer keeps it idle.
    if (pauseAlert) {
        // As its Continue; the level forgets it once it closes (a click too soon leaves it).
        closePauseAlert();
    } else {
        menuPressed(nullptr, kPauseCode);
    }
}

void GameScene::closePauseAlert() {
    if (pauseAlert) {
        pauseAlert->closeAlert(nullptr, GenericAlert::kTagMainButton);
    }
}

// --- Coins and lives ---

void GameScene::addCoins(int n) {
    coins = SavedRange::sum(coins, n);
    hud_.coinsChanged(coins);
    // Saved at once because restartCheckpoint() reads the balance back from the store; coins held
    // only in memory would vanish at the next restart.
    store()->setIntegerForKey(SavedKeys::SAVED_COINS, coins);
    store()->flush();
}

// Writes lives as they stand, so callers change the count first. restartCheckpoint() reloads it
// from the store, and a loss not yet saved would be undone there.
void GameScene::storeLives() {
    store()->setIntegerForKey(SavedKeys::SAVED_LIVES, lives);
    store()->flush();
    hud_.livesChanged(lives);
}

// --- Death ---

void GameScene::lostLife() {
    // Two locks cover one death. The Death animation holds from the first hit until
    // checkGameover() clears it, and the dot, shown before that, holds until the restart's wipe
    // hides it, so a hit during either costs no second life.
    if (!player || player->currentAnim == AnimSlot::Death || (irisDot && irisDot->isVisible())) {
        return; // already dying, or the wipe is running
    }
    Utils::playSound("sfx_bear_kill.mp3");
    engine::Device::vibrate(kVibrateSeconds);

    player->startAnim(AnimSlot::Death);
    const float deathSeconds = player->getAnimDuration(AnimSlot::Death);
    // A fade-in from the last restart may still be running under this tag; two fades at once would
    // fight over the hero's opacity.
    player->stopActionByTag(kHeroFadeTag);
    auto* fade = engine::Sequence::create(
        {engine::DelayTime::create(deathSeconds), engine::FadeOut::create(kDeathFadeSeconds)});
    fade->setTag(kHeroFadeTag);
    player->runAction(fade);

    stopLevel();

    irisDot->stopAllActions();
    // The black grows from where the hero died. The dot stays hidden through the delay, and
    // checkGameover() runs once it has reached full size, so the move to the checkpoint goes
    // unseen.
    irisDot->setPosition(player->getPosition());
    irisDot->setScale(kWipeSmallScale);
    irisDot->setVisible(false);
    irisDot->runAction(engine::Sequence::create(
        {engine::DelayTime::create(deathSeconds + kWipeGrowDelay), engine::Show::create(),
         engine::ScaleTo::create(kWipeSeconds, 1.0f),
         engine::CallFunc::create([this] { checkGameover(); })}));
}

void GameScene::checkGameover() {
    player->currentAnim = -1; // lifts the death lock
    // A count above the limit falls to it in one death: kMaxLives + 5 becomes kMaxLives, not
    // kMaxLives + 4.
    lives = std::min(lives - 1, kMaxLives);
    storeLives();
    // With 2 lives the death leaves 1 and the hero restarts at once; with 1 it leaves 0 and the
    // revive offer opens.
    if (lives > 0) {
        restartCheckpoint();
        return;
    }
    openReviveAlert();
}

void GameScene::openReviveAlert() {
    reviveAlert = ReviveAlert::createReviveAlert([this](ScrollItem*) { restartCheckpoint(); },
                                                 [this](ScrollItem*) { rewardedCheckpoint(); });
    if (!reviveAlert) {
        gotoGameover();
        return;
    }
    // gotoGameover() pushes the results without closing this alert, so the click guard is what
    // holds back a second push from a double click.
    const engine::MenuCallback giveUp = [](engine::Ref*) {
        if (Utils::clickDelayer()) {
            gotoGameover();
        }
    };
    reviveAlert->mainButton->setCallback(giveUp);
    reviveAlert->backdropItem->setCallback(giveUp);
    addChild(reviveAlert, kPopupZ); // the level stays paused under it
}

// Clearing the pointer makes a second call do nothing: after a video, rewardedCheckpoint() has
// closed the alert already when restartCheckpoint() asks again.
void GameScene::closeReviveAlert() {
    if (!reviveAlert) {
        return;
    }
    Utils::sharedUtils()->lastClickTime = 0.0; // so the next click passes the guard
    reviveAlert->closeAlert(nullptr, GenericAlert::kTagMainButton);
    reviveAlert = nullptr;
}

// --- Restart ---

void GameScene::restartCheckpoint() {
    // Reached from checkGameover() with lives left, from the alert's first choice and after an
    // earned video. Of these, the alert is still open in the second alone.
    closeReviveAlert();

    lives = std::min(store()->getIntegerForKey(SavedKeys::SAVED_LIVES, SavedKeys::DEFAULT_LIVES),
                     kMaxLives);
    storeLives();
    coins = store()->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
    hud_.coinsChanged(coins);
    carrier = nullptr;
    fadeOutProjectiles();

    if (engine::PhysicsBody* body = player->getPhysicsBody()) {
        // Speed kept from before the death would carry the hero away from the checkpoint once the
        // physics runs again.
        body->resetForces();
        body->setVelocity(engine::Vec2::ZERO);
    }
    // A level without a checkpoint record starts again where the hero first stood.
    player->setPosition(checkpointPos.x == kNotSet ? startPos : checkpointPos);
    player->changeAnims(Player::kLookStar);
    blinkUntil = static_cast<int64_t>(Utils::lowresTime()) + kStarLookSeconds;

    // After a plain death this runs inside the dot's own sequence, from its last step, so that
    // sequence is ended before the next one starts. The level resumes behind the full black, and
    // the dot then shrinks onto the hero and is hidden, which lets lostLife() act again.
    irisDot->stopAllActions();
    irisDot->setPosition(player->getPosition());
    irisDot->setScale(1.0f);
    irisDot->setVisible(true);
    irisDot->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRestartHold),
         engine::CallFunc::create([this] { unpauseGame(); }),
         engine::ScaleTo::create(kWipeSeconds, kWipeSmallScale), engine::Hide::create()}));

    player->startAnim(AnimSlot::Stand);
    player->stopActionByTag(kHeroFadeTag);
    auto* appear = engine::FadeTo::create(kDeathFadeSeconds, 255);
    appear->setTag(kHeroFadeTag);
    player->runAction(appear);
}

void GameScene::fadeOutProjectiles() {
    // Gathered first and acted on afterwards, so nothing done to a projectile can alter the child
    // list while it is walked.
    std::vector<engine::Node*> thrown;
    for (engine::Node* child : map->getChildren()) {
        auto* actor = dynamic_cast<Actor*>(child);
        if (actor && actor->kind == ActorKind::Projectile) {
            thrown.push_back(actor);
        }
    }
    for (engine::Node* projectile : thrown) {
        projectile->runAction(
            engine::Sequence::create({engine::FadeOut::create(kProjectileFadeSeconds),
                                      engine::CallFunc::create([projectile] {
                                          ContactRules::removeFromLevel(projectile);
                                      })}));
    }
}

// --- Rewarded video ---

void GameScene::rewardedCheckpoint() {
    closeReviveAlert();
    AdsHandler* ads = AdsHandler::getShared();
    if (!ads->isRewardedVideoAvailable()) {
        // The video went stale while the offer was up: offer the coins again, without it,
        // rather than leave a paused level behind the wipe with nothing to press.
        openReviveAlert();
        return;
    }
    if (loadingLabel) {
        loadingLabel->removeFromParent();
        loadingLabel = nullptr;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    loadingLabel =
        Utils::createWithTTF(LocalizedString("0101", "Loading ..."), "fonts/Blogger_Sans.otf",
                             kLoadingSize, engine::Size(visible.width, kLoadingBoxHeight),
                             engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (loadingLabel) {
        loadingLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        loadingLabel->setTextColor(engine::Color4B::WHITE);
        loadingLabel->enableOutline(engine::Color4B::BLACK, kLoadingOutline);
        loadingLabel->setPosition(visible.width / 2.0f, visible.height / 2.0f);
        addChild(loadingLabel, kPopupZ);
    }
    // A refused video is reported here by hand, so the same path clears the label and goes on to
    // the results.
    if (!ads->showRewardedVideo(this)) {
        onRewardResult(false);
    }
}

void GameScene::onRewardLoaded(bool /*loaded*/) {}

void GameScene::onRewardResult(bool earned) {
    if (loadingLabel) {
        loadingLabel->removeFromParent();
        loadingLabel = nullptr;
    }
    if (earned) {
        restartCheckpoint();
    } else {
        gotoGameover();
    }
}

// --- Level end ---

void GameScene::winLevel() {
    // The analytics line carries the highest level as it stood before this win.
    std::map<std::string, std::string> params = Utils::levelParams();
    params["time"] = std::to_string(static_cast<int>(timeLeft));

    player->setPosition(startPos);
    const int level = Utils::sharedUtils()->currentLevel;
    store()->setIntegerForKey(
        SavedKeys::SAVED_MAX_LEVEL,
        std::max(store()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 1), level));
    store()->setIntegerForKey(SavedKeys::SAVED_COINS, coins);
    store()->flush();

    // One star for the win, one for time not overrun (0 still counts) and one when chestTotal is
    // below 1: timeLeft 4.2 with chestTotal 2 gives 1 + 1 + 0 = 2.
    const int stars = 1 + (timeLeft >= 0.0f ? 1 : 0) + (chestTotal < 1 ? 1 : 0);
    Utils::setStarsForLevel(level, stars);

    params["stars"] = std::to_string(stars);
    char event[32];
    std::snprintf(event, sizeof event, "LevelSuccess%02d", level);
    Utils::sendFlurry(event, params);

    pushResultsScene(1, stars);
}

void GameScene::gotoGameover() {
    pushResultsScene(0, 0);
}

void GameScene::pushResultsScene(int won, int stars) {
    engine::Scene* results = createResultsScene(won, stars);
    if (!results) {
        return;
    }
    // Pushed rather than replaced, so the level scene stays on the stack under the results.
    engine::Director::getInstance()->pushScene(
        engine::TransitionSlideInR::create(kResultsSlide, results));
}
