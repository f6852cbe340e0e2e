// A first launch played through with scripted taps: the logo, the terms accepted, the menu,
// Play, level 1 won from its recorded replay, the results, and Continue to level 2; the store
// then holds the progress, the stars and the coins.
#include "ScreensTestBase.h"
#include "engine/input/InputReplay.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/TransitionScene.h"
#include "engine/system/FileUtils.h"
#include "game/GameScene.h"
#include "screens/GameoverScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/LogoScene.h"
#include "screens/MenuScene.h"
#include "screens/SceneFlow.h"
#include "services/SavedKeys.h"
#include "ui/AcceptAlert.h"
#include "ui/SceneRouter.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

class FirstLaunchTest : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        SceneFlow::installScreens();
    }
    void TearDown() override {
        SceneRouter::install(nullptr);
        ScreensTestBase::TearDown();
    }
    template <typename T> T* running() const {
        engine::Scene* scene = runningScene();
        if (!scene || dynamic_cast<engine::TransitionScene*>(scene)) {
            return nullptr;
        }
        return findByType<T>(scene);
    }
    void press(engine::Node* item) {
        tapNode(item);
        step();
    }
};

TEST_F(FirstLaunchTest, LogoTermsMenuPlayLevelOneWonResultsAndContinue) {
    director()->replaceScene(LogoScene::createScene());
    step();
    ASSERT_NE(running<LogoScene>(), nullptr);

    // The menu after three seconds, and half a second later the terms.
    ASSERT_TRUE(stepUntil([this] { return running<MenuScene>() != nullptr; }, 200));
    MenuScene* menu = running<MenuScene>();
    ASSERT_TRUE(stepUntil([&] { return findByType<AcceptAlert>(menu) != nullptr; }, 60));
    AcceptAlert* terms = findByType<AcceptAlert>(menu);
    stepSeconds(0.5); // slid in
    press(terms->mainButton);
    EXPECT_NE(store()->getIntegerForKey(SavedKeys::SAVED_ACCEPT, 0), 0);
    stepSeconds(1.5); // the buttons have slid in, the terms popup has gone

    press(menu->buttons[MenuScene::CodePlay].get());
    ASSERT_TRUE(stepUntil([this] { return running<LevelSelectionScene>() != nullptr; }, 120));
    LevelSelectionScene* map = running<LevelSelectionScene>();
    stepSeconds(1.0);
    press(map->buttonMenu->getChildByTag(1));

    // The level enters with its slide-in: its frames count from the first one it runs.
    ASSERT_TRUE(stepUntil([this] { return find<GameScene>() != nullptr; }, 200));
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        std::string(TOLVANE_SOURCE_DIR) + "/levels/replays/level01.replay");
    engine::InputReplay replay = engine::InputReplay::parse(text);
    ASSERT_TRUE(replay.errors().empty());
    ASSERT_FALSE(replay.entries().empty());
    const uint64_t start = director()->getTotalFrames();
    ASSERT_TRUE(stepUntil(
        [&] {
            replay.deliver(director()->getTotalFrames() - start);
            return running<GameoverScene>() != nullptr;
        },
        60 * 120));
    GameoverScene* results = running<GameoverScene>();
    EXPECT_EQ(results->won, 1);
    EXPECT_GE(results->starCount, 1);
    EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0), 1);
    EXPECT_EQ(Utils::getStarsForLevel(1), results->starCount);
    EXPECT_GT(store()->getIntegerForKey(SavedKeys::SAVED_COINS, 0), 0);

    stepSeconds(2.0); // the buttons have slid up
    press(results->continueButton);
    EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 0), 2);
    ASSERT_TRUE(stepUntilNoTransition());
    step(2);
    EXPECT_EQ(Utils::sharedUtils()->currentLevel, 2);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

} // namespace
} // namespace tolvane::test
