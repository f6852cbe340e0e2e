// The menu, the level map's first page and the results of a three-star win, drawn by the
// software renderer: a few pixels are checked where the picture must show something, and the
// frames are saved (in TOLVANE_PICTURE_DIR when set) for whoever wants to look at them.
#include "ScreensPictureTestBase.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "screens/GameoverScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/MenuScene.h"
#include "services/SavedKeys.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

class ScreensPictureTest : public ScreensPictureTestBase {
protected:
    void SetUp() override {
        ScreensPictureTestBase::SetUp();
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
        store()->flush();
    }
};

TEST_F(ScreensPictureTest, TheMenuWithItsButtonsIn) {
    MenuScene* menu = openMenuScene();
    ASSERT_NE(menu, nullptr);
    stepSeconds(2.5);
    save("menu.png");
    engine::MenuItemSprite* button = menu->buttons[MenuScene::CodePlay].get();
    // Left of the white arrow on the green Play button in the corner.
    const Rgb play =
        pixel(centreOf(button) - engine::Vec2(0.3f * button->getContentSize().width, 0.0f));
    EXPECT_GT(play.g, play.r + 40);
    EXPECT_GT(play.g, play.b + 40);
}

TEST_F(ScreensPictureTest, TheLevelMapsFirstPageWithItsPath) {
    Utils::setStarsForLevel(1, 3);
    Utils::setStarsForLevel(2, 1);
    store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 2);
    store()->flush();
    engine::Scene* scene = LevelSelectionScene::createScene();
    push(scene);
    stepSeconds(1.5);
    save("level-map-page-0.png");
    // Halfway along the band from level 4 to level 5, clear of both boxes.
    const engine::Size w = director()->getVisibleSize();
    const engine::Vec2 a = LevelSelectionScene::levelPoint(4, w.width, w.height);
    const engine::Vec2 b = LevelSelectionScene::levelPoint(5, w.width, w.height);
    const Rgb band = pixel((a + b) * 0.5f);
    EXPECT_GT(band.r, 150);
    EXPECT_GT(band.g, 170);
    EXPECT_LT(band.b, 110);
}

TEST_F(ScreensPictureTest, TheResultsOfAThreeStarWin) {
    Utils::sharedUtils()->currentLevel = 1;
    engine::Scene* scene = GameoverScene::createScene(1, 3);
    push(scene);
    auto* results = findByType<GameoverScene>(scene);
    stepSeconds(4.0);
    save("results-3-stars.png");
    for (engine::Sprite* star : results->stars) {
        const Rgb lit = pixel(star->getPosition());
        EXPECT_GT(lit.r, 200);
        EXPECT_GT(lit.g, 180);
        EXPECT_GT(lit.r - lit.b, 60); // yellow: the lit frame, not the grey one
    }
}

} // namespace
} // namespace tolvane::test
