// A level that goes to the background comes back paused under its pause popup; Continue
// resumes it. The application object, the level and the popup are the real ones.
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/GameScene.h"
#include "platform/AdsHandler.h"
#include "platform/WrapperX.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/PackSheetsTest.h"
#include "ui/PauseAlert.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

// Drives the real application through launch, background, foreground and a tap on Continue,
// reading the level's private popup pointer through the test seam.
class BackgroundLevelTest : public PackSheetsTest {
protected:
    // The factory is static and would outlive the test, so it is cleared first. The application
    // shuts down before the shared handlers are purged, and the base fixture goes last.
    void TearDown() override {
        AppDelegate::setFirstSceneFactory(nullptr);
        appShutdown();
        AdsHandler::purgeShared();
        WrapperX::purgeWrapperX();
        PackSheetsTest::TearDown();
    }
    // As a fixture member it is destroyed after TearDown, so it is still there during the
    // shutdown.
    JavaCallRecorder java_;
};

TEST_F(BackgroundLevelTest, BackFromTheBackgroundTheLevelWaitsUnderItsPausePopup) {
    // Set before launching, so that the application opens level 1 directly.
    AppDelegate::setFirstSceneFactory([] { return GameScene::createScene(1); });
    AppDelegate* app = appEntryPoint();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    stepSeconds(1.0);
    auto* game = find<GameScene>();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->paused);

    app->applicationDidEnterBackground();
    EXPECT_TRUE(game->paused);
    ASSERT_NE(seam(game).pauseAlert, nullptr);
    EXPECT_EQ(seam(game).pauseAlert->getParent(), game);
    app->applicationWillEnterForeground();
    stepSeconds(2.0);
    // Sampled two seconds after the return; a further second must leave it unchanged, which shows
    // the countdown is stopped and not merely slow.
    const float stopped = game->timeLeft;
    stepSeconds(1.0);
    EXPECT_TRUE(game->paused);
    EXPECT_NE(seam(game).pauseAlert, nullptr) << "still there to be pressed";
    EXPECT_FLOAT_EQ(game->timeLeft, stopped);
    EXPECT_FLOAT_EQ(runningScene()->getPhysicsWorld()->getSpeed(), 0.0f);

    engine::MenuItem* resume = seam(game).pauseAlert->mainButton;
    // The button's position is relative to its parent, while the tap takes world coordinates.
    const engine::Vec2 at = resume->getParent()->convertToWorldSpace(resume->getPosition());
    tap(at.x, at.y + 10.0f);
    EXPECT_FALSE(game->paused);
    // Time for the countdown to drop below the sampled value and for the popup to leave the scene.
    stepSeconds(0.5);
    EXPECT_LT(game->timeLeft, stopped);
    EXPECT_EQ(find<PauseAlert>(), nullptr);
}

} // namespace
} // namespace tolvane::test
