// The level scene of level 1: building it (map, HUD, every record), and one frame of it
// running (the scene's step and the physics step, nothing drawn).
#include "actors/ActorKind.h"
#include "actors/GameSheets.h"
#include "actors/Player.h"
#include "bench/game/RawLevel1.h"
#include "bench/support/HeadlessBench.h"
#include "bench/support/InTurn.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/system/Director.h"
#include "game/GameScene.h"
#include "levelformat/LevelRecord.h"
#include "ui/ToastAlert.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using bench::kFrameSeconds;
using bench::stepFrame;

constexpr int kSettleFrames = 120; // the hero lands, the hint toast goes

bool setUpEngine() {
    static const bool ready = [] {
        bench::setUpHeadless("tolvane-game-bench");
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(960, 640);
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        return GameSheets::load();
    }();
    return ready;
}

// False, with the benchmark skipped, when the engine cannot run the game.
bool engineReady(benchmark::State& state) {
    if (!setUpEngine()) {
        state.SkipWithError("the asset pack's sheets do not load");
        return false;
    }
    return true;
}

// As the director does when a scene goes: schedules, actions and listeners let go.
void releaseLevel() {
    engine::Director::getInstance()->reset();
    ToastAlert::finalize();
    engine::AutoreleasePool::current()->clear();
}

// A level scene run by the director with nothing drawn, as the frame benchmarks step it.
class RunningLevel {
public:
    // Runs `level` for `settleFrames` frames; false when its level layer is not there.
    bool start(int level, int settleFrames) {
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(nullptr);
        director->runWithScene(GameScene::createScene(level));
        for (int i = 0; i < settleFrames; ++i) {
            stepFrame();
        }
        engine::Scene* scene = director->getRunningScene();
        for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{}) {
            if (auto* layer = dynamic_cast<GameScene*>(child)) {
                game_ = layer;
            }
        }
        return game_ != nullptr;
    }
    void stop() {
        releaseLevel();
        game_ = nullptr;
    }
    GameScene* game() const { return game_; }
    static size_t bodies() {
        return engine::Director::getInstance()
            ->getRunningScene()
            ->getPhysicsWorld()
            ->getAllBodies()
            .size();
    }

private:
    GameScene* game_ = nullptr;
};

void BM_InitLevel1(benchmark::State& state) {
    if (!engineReady(state)) {
        return;
    }
    for (auto _ : state) {
        engine::RefPtr<engine::Scene> scene = GameScene::createScene(1);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        if (!scene || !scene->getChildrenCount()) {
            state.SkipWithError("level 1 did not build");
            break;
        }
        ToastAlert::finalize();
        // As the director does when a scene goes: schedules, actions and listeners let go.
        scene->cleanup();
        scene.reset();
        engine::AutoreleasePool::current()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitLevel1)->Unit(benchmark::kMillisecond);

void BM_Level1Frame(benchmark::State& state) {
    if (!engineReady(state)) {
        return;
    }
    RunningLevel level;
    const bool started = level.start(1, kSettleFrames);
    const float timeBefore = started ? level.game()->timeLeft : 0.0f;
    for (auto _ : state) {
        stepFrame();
    }
    // The frames must have run the level's step, not an idle director.
    if (!started || !(level.game()->timeLeft < timeBefore)) {
        state.SkipWithError("the level's frame did not run");
    } else {
        state.counters["bodies"] = static_cast<double>(RunningLevel::bodies());
    }
    level.stop();
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

// Level 1 running with the hero at play: he runs right and jumps every second, through the
// coins and over the frog, wearing the star (no death stops the level), and goes back to his
// start before the pit.
class PlayingLevel1 {
public:
    static constexpr int kJumpEvery = 60;   // frames
    static constexpr float kLoop = 1760.0f; // map pixels right of the start

    // False, with the benchmark skipped, when level 1 does not build.
    bool start(benchmark::State& state) {
        if (!level_.start(1, kSettleFrames)) {
            state.SkipWithError("level 1 did not build");
            return false;
        }
        key(engine::EventKeyboard::KeyCode::KEY_RIGHT_ARROW, true);
        game()->player->changeAnims(Player::kLookStar);
        return true;
    }
    void frame() {
        GameScene* game = level_.game();
        // Lives kept topped up, so that deaths restart at the checkpoint and the revive
        // offer never pauses the level: every frame measured is a frame of play.
        game->lives = 3;
        ++frame_;
        if (game->player->getPositionX() > game->startPos.x + kLoop) {
            game->player->setPosition(game->startPos);
        }
        if (frame_ % kJumpEvery == 0) {
            key(engine::EventKeyboard::KeyCode::KEY_SPACE, true);
        } else if (frame_ % kJumpEvery == 1) {
            key(engine::EventKeyboard::KeyCode::KEY_SPACE, false);
        }
        stepFrame();
    }
    void stop() {
        // Let go of the run and the jump, or the next level's hero would start out holding them.
        key(engine::EventKeyboard::KeyCode::KEY_RIGHT_ARROW, false);
        key(engine::EventKeyboard::KeyCode::KEY_SPACE, false);
        level_.stop();
    }
    GameScene* game() const { return level_.game(); }
    cpSpace* space() const {
        return engine::Director::getInstance()->getRunningScene()->getPhysicsWorld()->getSpace();
    }

private:
    static void key(engine::EventKeyboard::KeyCode code, bool pressed) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
    }
    RunningLevel level_;
    long frame_ = 0;
};

// The raw Chipmunk level of the game's level 1 as it stands once built.
std::unique_ptr<bench::RawLevel> rawLevelOf(const PlayingLevel1& level) {
    const void* hero = level.game()->player->getPhysicsBody();
    return std::make_unique<bench::RawLevel>(level.space(), hero, GameScene::kPhysicsSubsteps,
                                             PlayingLevel1::kLoop * GameScene::kMapScale);
}

// Level 1 at play and the raw copy of its space; null, with the benchmark skipped, when the
// level does not run.
std::unique_ptr<bench::RawLevel> startWithRawCopy(benchmark::State& state, PlayingLevel1& level) {
    if (!engineReady(state) || !level.start(state)) {
        return nullptr;
    }
    return rawLevelOf(level);
}

void BM_Level1FramePlaying(benchmark::State& state) {
    if (!engineReady(state)) {
        return;
    }
    PlayingLevel1 level;
    if (!level.start(state)) {
        return;
    }
    const float xBefore = level.game()->player->getPositionX();
    const float timeBefore = level.game()->timeLeft;
    float xMost = xBefore;
    for (auto _ : state) {
        level.frame();
        xMost = std::max(xMost, level.game()->player->getPositionX());
    }
    // The level's own step must have run, with the hero on the move and nothing paused.
    if (!(xMost > xBefore) || !(level.game()->timeLeft < timeBefore) || level.game()->paused) {
        state.SkipWithError("the level's frame did not run with the hero on the move");
    }
    state.counters["hero_x_max"] = xMost; // map pixels reached
    state.counters["bodies"] = static_cast<double>(RunningLevel::bodies());
    level.stop();
}
BENCHMARK(BM_Level1FramePlaying)->Unit(benchmark::kMicrosecond);

void BM_RawChipmunkLevel1Frame(benchmark::State& state) {
    PlayingLevel1 level;
    auto raw = startWithRawCopy(state, level);
    if (!raw) {
        return;
    }
    level.stop();
    for (auto _ : state) {
        raw->frame(kFrameSeconds);
    }
}
BENCHMARK(BM_RawChipmunkLevel1Frame)->Unit(benchmark::kMicrosecond);

// Both frame by frame in turn, so that a busy machine slows them alike.
void BM_Level1FramePlayingToRawRatio(benchmark::State& state) {
    PlayingLevel1 level;
    auto raw = startWithRawCopy(state, level);
    if (!raw) {
        return;
    }
    bench::measureInTurn(
        state, "raw", [&raw] { raw->frame(kFrameSeconds); }, "game", [&level] { level.frame(); });
    level.stop();
}
BENCHMARK(BM_Level1FramePlayingToRawRatio)->Unit(benchmark::kMicrosecond);

// ---- The boss level (level 10) during Harrek's volleys ----

// One frame of level 10 while Harrek throws: his volleys are kept going (after the third the
// pattern is sent back to the first), the cookies of the last rounds in flight. The hero
// wears the star, so the cookies that reach him vanish without ending the level.
void BM_BossLevelFrame(benchmark::State& state) {
    if (!engineReady(state)) {
        return;
    }
    RunningLevel level;
    level.start(10, 1);
    GameScene* game = level.game();
    Actor* harrek = nullptr;
    for (engine::Node* child : game ? game->map->getChildren() : std::vector<engine::Node*>{}) {
        auto* actor = dynamic_cast<Actor*>(child);
        if (actor && actor->recordType == RecordType::BossHarrek) {
            harrek = actor;
        }
    }
    if (!harrek) {
        state.SkipWithError("level 10 has no Harrek");
        level.stop();
        return;
    }
    game->player->changeAnims(45);
    // Close enough for the boss to act (enemies farther than 1704 px do nothing).
    game->player->setPosition(harrek->getPositionX() - 800.0f, game->player->getPositionY());
    const auto cookies = [game] {
        std::vector<Actor*> out;
        for (engine::Node* child : game->map->getChildren()) {
            auto* actor = dynamic_cast<Actor*>(child);
            if (actor && actor->kind == ActorKind::Projectile) {
                out.push_back(actor);
            }
        }
        return out;
    };
    // Into the volleys.
    harrek->step = 0;
    harrek->stepTimer = -1.0f;
    for (int i = 0; i < 240; ++i) {
        stepFrame();
    }
    double inFlight = 0.0;
    for (auto _ : state) {
        if (harrek->step == 3) {
            harrek->step = 0; // the next expiry throws the first volley again
            state.PauseTiming();
            // The cookies of earlier rounds go, as they would have flown off by now.
            std::vector<Actor*> flying = cookies();
            for (size_t i = 0; i + 9 < flying.size(); ++i) {
                flying[i]->removeFromParent();
            }
            state.ResumeTiming();
        }
        stepFrame();
        inFlight += static_cast<double>(cookies().size());
    }
    state.counters["cookies"] = inFlight / static_cast<double>(state.iterations());
    if (game->player->currentAnim == AnimSlot::Death) {
        state.SkipWithError("the hero died: not a frame of play");
    } else if (inFlight < static_cast<double>(state.iterations())) {
        state.SkipWithError("fewer than one cookie in flight: Harrek was not throwing");
    }
    level.stop();
}
BENCHMARK(BM_BossLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
