/*
 * Plays one level through the normal application loop and watches it from a hook that gets the
 * frame count. The hook copies the level's figures into the result while the scene exists, so the
 * last reading outlives it. A win is recognised by stars stored for the level, a loss by a paused
 * level without lives.
 */
#include "app/LevelRun.h"

#include "actors/Player.h"
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/InProcessRun.h"
#include "app/RunFolder.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "game/DirectLevel.h"
#include "game/GameScene.h"
#include "services/Utils.h"

namespace {

void takeReading(const GameScene& level, LevelRunResult& result) {
    result.timeLeft = level.timeLeft;
    result.coins = level.coins;
    result.lives = level.lives;
    result.chestsLeft = level.chestTotal;
    result.itemsLeft = level.coinTotal;
}

} // namespace

GameScene* runningLevelScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // Only direct children of the scene are searched, and the first level found is returned.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* level = dynamic_cast<GameScene*>(child)) {
            return level;
        }
    }
    return nullptr;
}

LevelRunResult playLevel(LevelRun run) {
    LevelRunResult result;
    RunFolder folder;
    if (folder.path().empty()) {
        result.problem = "no temporary folder for the run";
        return result;
    }
    engine::RuntimeOptions options;
    options.headless = options.headlessRequested = true;
    options.replay = run.replay;
    options.seed = run.seed;
    options.adoptReplayHeader();
    const int level = options.level.value_or(run.level);
    options.level = level;
    options.frames = run.maxFrames;
    options.dataDir = folder.path();
    options.ads = "none";

    startInProcessRun(options);
    AppDelegate::setFirstSceneFactory([level] { return createDirectLevelScene(level); });
    bool sawLevel = false;
    engine::Runtime::setHeadlessHooks(run.input, [&](uint64_t frames) {
        result.frames = frames;
        GameScene* scene = runningLevelScene();
        if (scene != nullptr) {
            sawLevel = true;
            takeReading(*scene, result);
        }
        // The run's folder starts empty, so stored stars mean this run won. This comes before the
        // null test because the level scene may already be gone.
        if (Utils::getStarsForLevel(level) > 0) {
            result.won = true;
            return false;
        }
        // Without a level scene the run goes on, at most up to the frame limit.
        if (scene == nullptr) {
            return true;
        }
        if (scene->lives <= 0 && scene->paused) {
            return false; // the revive offer: lost
        }
        return !run.observe || run.observe(*scene, frames);
    });
    appEntryPoint()->run(options);
    // Read the stars before the teardown, which purges Utils and destroys the store.
    result.stars = Utils::getStarsForLevel(level);
    endInProcessRun();
    if (!sawLevel) {
        result.problem = "level " + std::to_string(level) + " never ran";
    }
    return result;
}
