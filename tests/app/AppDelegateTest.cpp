/*
 * Drives the application object through launch, background, foreground and shutdown, and checks
 * what reaches the director, the audio backend and the log. The fixture installs a recording audio
 * backend and a virtual clock, and launchWith clears the recording after launch so that audioOps
 * shows the step under test alone. The background walk is pointed at FakeGameScene, whose recorded
 * calls tell which nodes it reached. Further tests put simulated ads over a running game and
 * replace the application object. The last test stands outside the fixture and checks how the ads
 * option picks the simulated network's mode.
 */
#include "app/AppDelegate.h"

#include "app/AppEntry.h"
#include "app/BackgroundPause.h"
#include "engine/core/Clock.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "platform/WrapperXDelegate.h"
#include "platform/desktop/DesktopActivity.h"
#include "services/AnalyticsBridge.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Op = engine::RecordingAudioBackend::Op;

// Stands in for the level scene: the same two members the background walk uses.
class FakeGameScene : public engine::Node {
public:
    // The node is autoreleased, so a test adds it to a parent to keep it. The flag is set before
    // init, and passing true makes a level that the background walk must leave alone.
    static FakeGameScene* create(bool paused) {
        auto* scene = new FakeGameScene();
        scene->paused = paused;
        scene->init();
        scene->autorelease();
        return scene;
    }
    void menuPressed(engine::Ref* sender, int code) {
        // The call is recorded before the hook runs, because the hook may take this node out of
        // the tree.
        calls.push_back({sender, code});
        paused = true; // code 90 opens the pause popup and pauses the level
        if (onMenuPressed) {
            onMenuPressed();
        }
    }
    // The pause path reads this flag to decide whether to call menuPressed. Nothing here sets it
    // back to false, so a level that was paused once stays paused for the rest of its test.
    bool paused = false;
    std::vector<std::pair<engine::Ref*, int>> calls;
    std::function<void()> onMenuPressed;
};

// The director, store, clock and audio backend are shared by the whole process, so SetUp puts each
// into a known state and TearDown undoes it for the next test.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs out of each other's folders.
        // Process 4211 running NoRunningSceneIsFine, for example, gets
        // tolvane-app-4211-NoRunningSceneIsFine.
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvane-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        // Dropped after the writable path has changed, so that the next getInstance starts anew
        // and keeps no switches from an earlier test.
        engine::UserDefault::destroyInstance();
        engine::Clock::setVirtual(1000.0);
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setFrameSize(960, 640);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        audio_ = backend.get();
        previousAudio_ = engine::AudioEngine::setBackend(std::move(backend));
        // The template is instantiated for the fake type, so the walk looks for FakeGameScene
        // nodes and needs no real level.
        AppDelegate::setLevelPauser(pauseRunningLevel<FakeGameScene>);
    }
    void TearDown() override {
        // The hooks are cleared first, and the application goes before the bridge and the
        // director. The recording backend stays in place until those are done, so audio calls made
        // while they close still have somewhere to go.
        AppDelegate::setLevelPauser(nullptr);
        AppDelegate::setFirstSceneFactory(nullptr);
        appShutdown();
        WrapperX::purgeWrapperX();
        engine::Director::getInstance()->reset();
        // The returned recording backend is not kept, so it is destroyed here and audio_ must not
        // be used afterwards.
        engine::AudioEngine::setBackend(std::move(previousAudio_));
        engine::UserDefault::destroyInstance();
        engine::Clock::useWallClock();
        std::filesystem::remove_all(dir_);
    }

    // Keeps the kind and order of the calls and drops their file names, so a test can compare the
    // whole sequence and an extra call fails it too.
    std::vector<Op> audioOps() const {
        std::vector<Op> out;
        for (const auto& c : audio_->calls()) {
            out.push_back(c.op);
        }
        return out;
    }

    // Launches and runs one frame so that the first scene is running.
    engine::Scene* launchWith(engine::Scene* first) {
        AppDelegate::setFirstSceneFactory([first] { return first; });
        app_ = appEntryPoint();
        // EXPECT is used because the ASSERT macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        audio_->clear();
        return engine::Director::getInstance()->getRunningScene();
    }

    std::filesystem::path dir_;
    // Not owned: the audio engine holds the backend from SetUp until TearDown replaces it.
    engine::RecordingAudioBackend* audio_ = nullptr;
    std::unique_ptr<engine::AudioBackend> previousAudio_;
    AppDelegate* app_ = nullptr;
    // As a member it is built before SetUp and destroyed after TearDown, so it also covers the
    // calls made during shutdown.
    tolvane::test::JavaCallRecorder java_;
};

TEST_F(AppDelegateTest, StartUpSetsTheScreenTheFrameAndTheFirstScene) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(1136, 640);
    director->pause(); // left paused by an earlier trip to the background
    auto* first = engine::Scene::create();
    AppDelegate::setFirstSceneFactory([first] { return first; });
    AppDelegate* app = appEntryPoint();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    director->mainLoop(1.0f / 60);

    EXPECT_NE(WrapperX::existing(), nullptr);
    EXPECT_TRUE(java_.calls.empty()); // fyberInit calls nothing in Java
    // The interval is a float widened to double. 1.0f / 60 becomes 0.01666666753590107, while 1.0
    // / 60 would be 0.01666666666666667, so the exact comparison on the next line fails if the
    // division is done in double.
    EXPECT_EQ(director->getAnimationInterval(), static_cast<double>(1.0f / 60));
    EXPECT_EQ(director->getAnimationInterval(), 0.01666666753590107);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_EQ(director->getDesignResolutionSize().width, 960.0f);
    EXPECT_EQ(director->getVisibleSize().height, 640.0f);
    // The frame is 1136 by 640, a ratio of 1.775 against the design's 1.5. With the height held at
    // 640, the spare room shows up as extra width.
    EXPECT_GT(director->getVisibleSize().width, 960.0f); // a screen longer than 3:2
}

TEST_F(AppDelegateTest, StartUpPreloadsTheEffectsInOrder) {
    launchWith(engine::Scene::create());
    // Launch again to see the preload calls (launchWith clears the recording after launch).
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    // Repeats are kept. The expected list has 20 entries for 18 files, because sfx_chimes and
    // sfx_jump_start are each loaded twice, and dropping a repeat would fail the comparison.
    std::vector<std::string> preloaded;
    for (const auto& c : audio_->calls()) {
        if (c.op == Op::PreloadEffect) {
            preloaded.push_back(c.file);
        }
    }
    const std::vector<std::string> expected = {
        "sfx_chimes.mp3",     "sfx_push_button.mp3", "sfx_menu_close.mp3", "sfx_menu_open.mp3",
        "sfx_jump_start.mp3", "sfx_jump_start.mp3",  "sfx_jump_land.mp3",  "sfx_level_start.mp3",
        "sfx_enemy_kill.mp3", "sfx_star.mp3",        "sfx_cookie.mp3",     "sfx_shield.mp3",
        "sfx_chimes.mp3",     "sfx_superjump.mp3",   "sfx_key.mp3",        "sfx_flash.mp3",
        "sfx_rank1.mp3",      "sfx_rank2.mp3",       "sfx_rank3.mp3",      "sfx_bear_kill.mp3",
    };
    EXPECT_EQ(preloaded, expected);
}

TEST_F(AppDelegateTest, ContextAsksForDefaultColourBitsAndEightStencilBits) {
    AppDelegate app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    // The four sizes are summed, so one check covers them all: a positive value in any of them
    // makes the sum differ from 0.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 0);
    EXPECT_EQ(attrs.depthBits, 0);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, BackgroundOpensThePausePathOfARunningLevelOnce) {
    engine::Scene* scene = launchWith(engine::Scene::create());
    auto* level = FakeGameScene::create(false);
    auto* alreadyPaused = FakeGameScene::create(true);
    // A plain node comes first among the children, so the walk has to pass over other types and go
    // on to the level behind it.
    scene->addChild(engine::Node::create());
    scene->addChild(level);
    scene->addChild(alreadyPaused);

    tolvane::test::LogCapture log;
    app_->applicationDidEnterBackground();
    // An ASSERT, since the next lines index the first call and would read past the end of an empty
    // list.
    ASSERT_EQ(level->calls.size(), 1u);
    // No menu item was pressed, so the sender is null and the pause path has to work without one.
    EXPECT_EQ(level->calls[0].first, nullptr);
    EXPECT_EQ(level->calls[0].second, 90);
    EXPECT_TRUE(alreadyPaused->calls.empty());
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(audioOps(), (std::vector<Op>{Op::PauseMusic, Op::PauseAllEffects}));
    EXPECT_EQ(log.count("entered background"), 1u);

    // Back and away again while the popup is open: the level is already paused.
    app_->applicationWillEnterForeground();
    app_->applicationDidEnterBackground();
    EXPECT_EQ(level->calls.size(), 1u);
}

TEST_F(AppDelegateTest, BackgroundFromAMenuOnlyPausesEngineAndAudio) {
    engine::Scene* scene = launchWith(engine::Scene::create());
    scene->addChild(engine::Node::create());
    // A level nested deeper than the scene's own children is not the running level.
    auto* holder = engine::Node::create();
    // Created unpaused, so an empty call list can only come from its depth and not from its flag.
    auto* nested = FakeGameScene::create(false);
    holder->addChild(nested);
    scene->addChild(holder);
    app_->applicationDidEnterBackground();
    EXPECT_TRUE(nested->calls.empty());
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(audioOps(), (std::vector<Op>{Op::PauseMusic, Op::PauseAllEffects}));
}

TEST_F(AppDelegateTest, TheWalkSurvivesAPausePathThatRemovesChildren) {
    engine::Scene* scene = launchWith(engine::Scene::create());
    auto* first = FakeGameScene::create(false);
    auto* second = FakeGameScene::create(false);
    scene->addChild(first);
    scene->addChild(second);
    // Removes both levels, including the one whose menuPressed is still on the stack, so the walk
    // must keep its nodes alive by itself and not rely on the parent.
    first->onMenuPressed = [scene] { scene->removeAllChildren(); };
    app_->applicationDidEnterBackground();
    EXPECT_EQ(first->calls.size(), 1u);
    // Removed during the walk, but still in the snapshot taken before it.
    EXPECT_EQ(second->calls.size(), 1u);
}

TEST_F(AppDelegateTest, NoRunningSceneIsFine) {
    AppDelegate::setFirstSceneFactory([] { return static_cast<engine::Scene*>(nullptr); });
    app_ = appEntryPoint();
    // The application was created but never launched, so no scene is running. No effects were
    // preloaded either, which is why the recording needs no clearing before the exact comparison.
    app_->applicationDidEnterBackground();
    EXPECT_EQ(audioOps(), (std::vector<Op>{Op::PauseMusic, Op::PauseAllEffects}));
}

TEST_F(AppDelegateTest, ForegroundResumesTheEngineAndWhatTheSwitchesAllow) {
    struct Case {
        int music; // -1: key absent (default on)
        int sound;
        std::vector<Op> expected;
    };
    const Case cases[] = {
        {-1, -1, {Op::ResumeMusic, Op::ResumeAllEffects}},
        {1, 1, {Op::ResumeMusic, Op::ResumeAllEffects}},
        {0, 1, {Op::ResumeAllEffects}},
        {1, 0, {Op::ResumeMusic}},
        {0, 0, {}},
    };
    launchWith(engine::Scene::create());
    for (const Case& c : cases) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // Both keys are deleted first, so that a case with -1 really meets a missing key and not
        // the value left by the case before it.
        store->deleteValueForKey(SavedKeys::SAVED_MUSIC);
        store->deleteValueForKey(SavedKeys::SAVED_SOUND);
        if (c.music >= 0) {
            store->setBoolForKey(SavedKeys::SAVED_MUSIC, c.music == 1);
        }
        if (c.sound >= 0) {
            store->setBoolForKey(SavedKeys::SAVED_SOUND, c.sound == 1);
        }
        app_->applicationDidEnterBackground();
        // Drops the two pause calls just recorded, leaving the resume calls alone to be compared.
        // For music 0 and sound 1 that is a single ResumeAllEffects.
        audio_->clear();
        tolvane::test::LogCapture log;
        app_->applicationWillEnterForeground();
        EXPECT_EQ(audioOps(), c.expected) << c.music << " " << c.sound;
        // The engine resumes in each case, even with both switches off and no audio call expected.
        EXPECT_FALSE(engine::Director::getInstance()->isPaused());
        EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
        EXPECT_EQ(log.count("entered foreground"), 1u);
    }
}

// Hears the ad network's closing callbacks, and whether the game was back by then.
class AdCallbacks : public WrapperXDelegate {
public:
    void closeInterstitialCallBack() override { closedWithGameBack.push_back(gameIsBack()); }
    void rewardedVideoCallBack(int) override { closedWithGameBack.push_back(gameIsBack()); }
    // Needs both the application's flag and the director, so a callback sent before the return to
    // the foreground is recorded as false.
    static bool gameIsBack() {
        return !engine::Application::getInstance()->isInBackground() &&
               engine::Director::getInstance()->isAnimating();
    }
    std::vector<bool> closedWithGameBack;
};

// On the phone an ad is an activity in front of the game's: the game goes to the background
// while it shows and comes back before the ad's closing callback. The desktop network the same.
TEST_F(AppDelegateTest, AShownAdSendsTheGameToTheBackgroundUntilItCloses) {
    engine::Scene* scene = launchWith(engine::Scene::create());
    auto* level = FakeGameScene::create(false);
    scene->addChild(level);
    int levelFrames = 0;
    level->schedule([&levelFrames](float) { ++levelFrames; }, "count");
    DesktopActivity activity;
    activity.install();
    AdCallbacks callbacks;
    WrapperX* bridge = WrapperX::sharedWrapperX();
    engine::Director* director = engine::Director::getInstance();
    // Moves the clock and the main loop together, because the ad runs on the clock while the
    // director stands still. Adding 0.5 rounds to whole frames where truncation could lose one:
    // 2.0f / 60 gives 2 frames and 1.0f gives 60.
    auto frames = [director](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            engine::Clock::advance(1.0 / 60);
            director->mainLoop(1.0f / 60);
        }
    };
    // Member pointers let both kinds of ad go through the same steps and checks.
    struct Case {
        const char* name;
        void (WrapperX::*request)();
        void (WrapperX::*show)();
        float seconds;
    };
    const Case cases[] = {
        {"interstitial", &WrapperX::requestInterstitial, &WrapperX::showInterstitial,
         SimulatedAdNetwork::kInterstitialSeconds},
        {"video", &WrapperX::requestOffers, &WrapperX::showOffers,
         SimulatedAdNetwork::kVideoSeconds},
    };
    for (const Case& c : cases) {
        bridge->delegate = &callbacks;
        callbacks.closedWithGameBack.clear();
        (bridge->*c.request)();
        frames(2.0f / 60);
        audio_->clear();
        tolvane::test::LogCapture log;
        (bridge->*c.show)();
        EXPECT_EQ(log.count("entered background"), 1u) << c.name;
        EXPECT_TRUE(app_->isInBackground()) << c.name;
        EXPECT_EQ(audioOps(), (std::vector<Op>{Op::PauseMusic, Op::PauseAllEffects})) << c.name;
        // The fake's paused flag does not stop its scheduled counter, so a count that stands still
        // shows that the director itself is stopped.
        const int before = levelFrames;
        // Stops half a second short of the ad's end, while it must still be showing.
        frames(c.seconds - 0.5f);
        EXPECT_EQ(levelFrames, before) << c.name << ": the level stood still under the ad";
        EXPECT_NE(activity.ads().showing(), SimulatedAdNetwork::Showing::Nothing) << c.name;
        EXPECT_TRUE(callbacks.closedWithGameBack.empty()) << c.name;
        // About half of these 60 frames finish the ad, and the rest let the level count again.
        frames(1.0f); // the ad ends on its own clock, the game's being stopped
        // Exactly one callback is expected, and it must come after the game is back.
        EXPECT_EQ(callbacks.closedWithGameBack, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(log.count("entered foreground"), 1u) << c.name;
        EXPECT_FALSE(app_->isInBackground()) << c.name;
        EXPECT_GT(levelFrames, before) << c.name;
    }
    // Opened its pause path once; under the video it was already paused.
    EXPECT_EQ(level->calls.size(), 1u);
}

// Makes the destruction of an application object visible: each one closes analytics, and the count
// shows how many have gone.
class CountingBridge : public AnalyticsBridge {
public:
    void sendFlurry(const std::string&, std::map<std::string, std::string>) override {}
    void closeFlurry() override { ++closed; }
    int closed = 0;
};

TEST_F(AppDelegateTest, TheEntryPointReplacesAnEarlierApplicationObject) {
    CountingBridge bridge;
    Utils::setAnalyticsBridge(&bridge);
    tolvane::test::LogCapture log;
    AppDelegate* first = appEntryPoint();
    EXPECT_EQ(engine::Application::getInstance(), first);
    // From here first points to a destroyed object and must not be used.
    AppDelegate* second = appEntryPoint();
    EXPECT_EQ(bridge.closed, 1); // the first one was destroyed and closed analytics
    EXPECT_EQ(engine::Application::getInstance(), second);
    EXPECT_EQ(log.count("main"), 2u);
    appShutdown();
    EXPECT_EQ(bridge.closed, 2);
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    // The bridge is a local, and TearDown calls appShutdown again after it is gone, so the pointer
    // has to be cleared here.
    Utils::setAnalyticsBridge(nullptr);
}

} // namespace

#include "app/DesktopPlatform.h"
#include "engine/system/RuntimeOptions.h"
#include "platform/desktop/DesktopActivity.h"

namespace {

TEST(DesktopPlatform, AdsOptionChoosesTheNetworkAndABadValueKeepsTheMode) {
    struct Case {
        const char* arg;
        SimulatedAdNetwork::Mode mode;
    };
    // The order matters: the bogus value expects Slow only because the case before it set Slow.
    // Moved behind none, it would have to expect None.
    const Case cases[] = {{"--ads=slow", SimulatedAdNetwork::Mode::Slow},
                          {"--ads=bogus", SimulatedAdNetwork::Mode::Slow},
                          {"--ads=none", SimulatedAdNetwork::Mode::None},
                          {"--ads=instant", SimulatedAdNetwork::Mode::Instant}};
    for (const Case& c : cases) {
        const auto options = engine::RuntimeOptions::parse({"tolvane", c.arg});
        DesktopActivity* activity = installDesktopPlatform(options);
        EXPECT_EQ(activity->ads().getMode(), c.mode) << c.arg;
        EXPECT_EQ(engine::Jni::getBackend(), activity);
    }
    // The installed platform outlives the loop, so it is shut down here to leave no backend to
    // later tests.
    shutdownDesktopPlatform();
    EXPECT_EQ(engine::Jni::getBackend(), nullptr);
}

} // namespace
