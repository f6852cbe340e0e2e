// The level's life cycle around the hero: pause and resume, the coin balance, deaths and the
// hand-over to the results scene.
#include "actors/ActorKind.h"
#include "actors/Player.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionSlideInR.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "game/ResultsSceneHook.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <string>

namespace {

constexpr float kResultsSlide = 0.5f; // seconds

} // namespace

void GameScene::menuPressed(engine::Ref* /*sender*/, int code) {
    if (code != kPauseCode || !Utils::clickDelayer()) {
        return;
    }
    Utils::playSound("sfx_menu_open.mp3");
    sendLevelEvent("GamePause");
    // The pause popup is not part of the game yet: the level stops, and Back resumes it.
    unscheduleUpdate();
    if (engine::PhysicsWorld* world = physicsWorld()) {
        world->setSpeed(0.0f);
    }
    paused = true;
}

void GameScene::unpauseGame() {
    paused = false;
    reviveAlert = nullptr;
    pauseAlert = nullptr;
    if (engine::PhysicsWorld* world = physicsWorld()) {
        world->setSpeed(1.0f);
    }
    scheduleUpdate();
}

void GameScene::closePauseAlert() {
    // Stand-in until the pause popup exists: the open popup goes and the level resumes.
    if (pauseAlert) {
        pauseAlert->removeFromParent();
        pauseAlert = nullptr;
    }
    unpauseGame();
}

void GameScene::addCoins(int n) {
    coins += n;
    if (coinLabel) {
        coinLabel->setString(std::to_string(coins));
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(SavedKeys::SAVED_COINS, coins);
    store->flush();
}

void GameScene::lostLife() {
    // Stand-in until the death sequence exists: the hero plays his death, then starts again
    // at the checkpoint with the same lives.
    if (!player || player->currentAnim == AnimSlot::Death) {
        return;
    }
    Utils::DebugFile("aaa lostLife (stand-in): restart at the checkpoint");
    player->startAnim(AnimSlot::Death);
    const float wait = player->getAnimDuration(AnimSlot::Death);
    player->runAction(
        engine::Sequence::create({engine::DelayTime::create(wait),
                                  engine::CallFunc::create([this] { restartCheckpoint(); })}));
}

void GameScene::checkGameover() {
    // Stand-in: lives are not counted yet.
    restartCheckpoint();
}

void GameScene::restartCheckpoint() {
    // Stand-in until the restart wipe exists: back to the checkpoint, at rest.
    if (!player) {
        return;
    }
    player->currentAnim = -1; // lifts the death lock
    carrier = nullptr;
    if (engine::PhysicsBody* body = player->getPhysicsBody()) {
        body->resetForces();
        body->setVelocity(engine::Vec2::ZERO);
    }
    player->setPosition(checkpointPos.x == kNotSet ? startPos : checkpointPos);
    player->startAnim(AnimSlot::Stand);
}

void GameScene::rewardedCheckpoint() {
    // Stand-in: no rewarded video yet.
}

void GameScene::gotoGameover() {
    pushResultsScene(0, 0);
}

void GameScene::pushResultsScene(int won, int stars) {
    engine::Scene* results = createResultsScene(won, stars);
    if (!results) {
        return;
    }
    engine::Director::getInstance()->pushScene(
        engine::TransitionSlideInR::create(kResultsSlide, results));
}

void GameScene::onRewardLoaded(bool /*loaded*/) {}

void GameScene::onRewardResult(bool /*earned*/) {}
