/*
 * Checks the level map: which boxes each page shows, what state and stars they carry, how pages
 * turn and how a box leads to its level. The fixture's open() stores the progress and the last
 * level, then builds and pushes the map, which takes its page and box states from those two
 * numbers. The tests find a box by its level number, tap it or call the map's own actions, and
 * step time for fades, slides and loading. The current page and level are kept in the shared Utils
 * object and not in the scene, so they are read from there.
 */
#include "screens/LevelSelectionScene.h"

#include "ScreensTestBase.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/GameScene.h"
#include "services/SavedKeys.h"
#include "tests/support/CaseName.h"
#include "ui/LoadingAnim.h"
#include "ui/SkipAlert.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

class LevelSelectionSceneTest : public ScreensTestBase {
protected:
    // Both values have to be stored before the scene is built, because the map reads them as it
    // opens. The second one picks the page. A test may call this more than once; scene and map
    // then point to the newest map, which lies on top of the others.
    void open(int maxLevel, int savedCurLevel) {
        store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, maxLevel);
        store()->setIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, savedCurLevel);
        store()->flush();
        scene = LevelSelectionScene::createScene();
        ASSERT_NE(scene, nullptr);
        push(scene);
        map = findByType<LevelSelectionScene>(scene);
        ASSERT_NE(map, nullptr);
    }
    int page() const { return Utils::sharedUtils()->levelPage; }
    // A box carries its level number as its tag. The result is null when the current page does not
    // hold that level, so a test that is not sure of the page has to check it.
    engine::MenuItemSprite* box(int level) const {
        return dynamic_cast<engine::MenuItemSprite*>(map->buttonMenu->getChildByTag(level));
    }
    // Children with a negative tag are not boxes and are passed over. The order of the children is
    // kept, so comparing the result also checks the order in which the boxes were added.
    std::vector<int> boxesShown() const {
        std::vector<int> levels;
        for (engine::Node* child : map->buttonMenu->getChildren()) {
            if (child->getTag() >= 0) {
                levels.push_back(child->getTag());
            }
        }
        return levels;
    }
    // An item whose normal image is missing or is no sprite gives false and not a crash.
    static bool shows(engine::MenuItemSprite* item, const char* frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        return sprite && sprite->isFrameDisplayed(
                             engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // Takes each sprite child other than the normal image for a star, in child order. Another
    // sprite added to a box would lengthen this list and fail the star checks.
    std::vector<bool> starsShown(engine::MenuItemSprite* item) const {
        std::vector<bool> shown;
        for (engine::Node* child : item->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && child != item->getNormalImage()) {
                shown.push_back(sprite->isVisible());
            }
        }
        return shown;
    }
    // A horizontal stroke along the top of the map, clear of every box and button.
    static constexpr float kStrokeY = 600.0f;

    engine::Scene* scene = nullptr;
    LevelSelectionScene* map = nullptr;
};

struct StateCase {
    const char* name;
    int maxLevel;
    int level;
    const char* frame;
    bool enabled;
    bool wobbles;
};

class LevelStates : public LevelSelectionSceneTest,
                    public ::testing::WithParamInterface<StateCase> {};

TEST_P(LevelStates, BoxShowsItsStateAndOnlyTheNextLevelWobbles) {
    const StateCase& c = GetParam();
    // The tested level doubles as the last one played, which makes the map open on the page that
    // holds its box.
    open(c.maxLevel, c.level);
    engine::MenuItemSprite* item = box(c.level);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(shows(item, c.frame)) << c.frame;
    EXPECT_EQ(item->isEnabled(), c.enabled);
    if (c.wobbles) {
        EXPECT_EQ(item->getOpacity(), 255);
        // One wobble takes 0.8 s: narrow and tall at 0.2 s, wide and flat at 0.6 s. The later wait
        // of 3.2 s is four whole rounds, so at 3.8 s the box must look as it did at 0.6 s.
        stepSeconds(0.2);
        EXPECT_NEAR(item->getScaleX(), 0.4f, 0.02f);
        EXPECT_NEAR(item->getScaleY(), 0.6f, 0.02f);
        stepSeconds(0.4);
        EXPECT_NEAR(item->getScaleX(), 0.6f, 0.02f);
        stepSeconds(3.2); // four more rounds: without end
        EXPECT_NEAR(item->getScaleX(), 0.6f, 0.02f);
        EXPECT_NEAR(item->getScaleY(), 0.4f, 0.02f);
    } else {
        // The other boxes start invisible and have faded in by 1.2 s, at an even scale of 0.5. The
        // wobbling box is opaque from the start.
        EXPECT_EQ(item->getOpacity(), 0);
        stepSeconds(1.2);
        EXPECT_EQ(item->getOpacity(), 255);
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(item->getScaleY(), 0.5f);
    }
}

// With a highest level of 5, levels up to 5 replay, 6 is next and wobbles, 7 can be unlocked and 8
// is locked. With 0, level 2 is locked although it has the same distance as 7 has from 5. With 35
// there is no next level, so nothing wobbles.
INSTANTIATE_TEST_SUITE_P(
    MaxLevels, LevelStates,
    ::testing::Values(StateCase{"Fresh_Level1Plays", 0, 1, "box_stars_on.png", true, true},
                      StateCase{"Fresh_Level2Locked", 0, 2, "box_stars_off.png", false, false},
                      StateCase{"Fresh_Level5Locked", 0, 5, "box_stars_off.png", false, false},
                      StateCase{"Max5_Level5Replays", 5, 5, "box_stars_on.png", true, false},
                      StateCase{"Max5_Level6Plays", 5, 6, "box_stars_on.png", true, true},
                      StateCase{"Max5_Level7Unlocks", 5, 7, "box_stars_pay.png", true, false},
                      StateCase{"Max5_Level8Locked", 5, 8, "box_stars_off.png", false, false},
                      StateCase{"Max34_Level35Plays", 34, 35, "box_stars_on.png", true, true},
                      StateCase{"Max34_Level34Replays", 34, 34, "box_stars_on.png", true, false},
                      StateCase{"Max35_Level35Replays", 35, 35, "box_stars_on.png", true, false},
                      StateCase{"Max35_Level26Replays", 35, 26, "box_stars_on.png", true, false}),
    CaseName());

TEST_F(LevelSelectionSceneTest, NoBoxOffersAnUnlockBeforeLevelSeven) {
    // The level two above the highest one runs from 2 to 6 here, and all of these are locked. The
    // check after the loop takes the next value, 5, where level 7 becomes the first that can be
    // unlocked.
    for (int m = 0; m <= 4; ++m) {
        EXPECT_EQ(LevelSelectionScene::levelState(m + 2, m),
                  LevelSelectionScene::LevelState::Locked)
            << m;
    }
    EXPECT_EQ(LevelSelectionScene::levelState(7, 5), LevelSelectionScene::LevelState::Unlockable);
    for (int level = 1; level <= 35; ++level) {
        EXPECT_EQ(LevelSelectionScene::levelState(level, 35),
                  LevelSelectionScene::LevelState::Playable)
            << level;
    }
}

TEST_F(LevelSelectionSceneTest, ALockedBoxCannotBePressed) {
    open(0, 1);
    // The fade-in is over by now, so the tap is refused because of the lock and not because the
    // box is still appearing.
    stepSeconds(1.5);
    audio->clear();
    tapNode(box(2));
    step();
    // Counted without a file name, so that no effect at all may have played since the recorder was
    // cleared.
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect), 0u);
    EXPECT_EQ(runningScene(), scene);
}

struct PageCase {
    const char* name;
    int savedCurLevel;
    int page;
    int first;
    int last;
};

class PagesFromTheLastLevel : public LevelSelectionSceneTest,
                              public ::testing::WithParamInterface<PageCase> {};

TEST_P(PagesFromTheLastLevel, OpensOnThePageHoldingIt) {
    const PageCase& c = GetParam();
    // All 35 levels are won, so only the last level played decides the page. Page 0 holds five
    // levels and the later pages ten each: page p runs from 10p - 4 to 10p + 5, which for page 2
    // is 16 to 25.
    open(35, c.savedCurLevel);
    EXPECT_EQ(page(), c.page);
    std::vector<int> expected;
    for (int level = c.first; level <= c.last; ++level) {
        expected.push_back(level);
    }
    EXPECT_EQ(boxesShown(), expected);
    // An arrow is hidden where there is no page to go to: the previous one on page 0 and the next
    // one on page 3.
    EXPECT_EQ(map->previousArrow->isVisible(), c.page != 0);
    EXPECT_EQ(map->nextArrow->isVisible(), c.page != 3);
}

// Both ends of each page are tried, since a limit that is off by one shows there first; level 12
// stands for the middle of a page.
INSTANTIATE_TEST_SUITE_P(
    Levels, PagesFromTheLastLevel,
    ::testing::Values(PageCase{"Level1", 1, 0, 1, 5}, PageCase{"Level5", 5, 0, 1, 5},
                      PageCase{"Level6", 6, 1, 6, 15}, PageCase{"Level12", 12, 1, 6, 15},
                      PageCase{"Level15", 15, 1, 6, 15}, PageCase{"Level16", 16, 2, 16, 25},
                      PageCase{"Level25", 25, 2, 16, 25}, PageCase{"Level26", 26, 3, 26, 35},
                      PageCase{"Level35", 35, 3, 26, 35}),
    CaseName());

TEST_F(LevelSelectionSceneTest, BoxesStandOnTheMapAndShowTheirStars) {
    Utils::setStarsForLevel(7, 2);
    Utils::setStarsForLevel(8, 3);
    open(10, 7);
    const engine::Size w = director()->getVisibleSize();
    // Places are given for a 960 x 640 picture measured from its top, while the scene counts from
    // the bottom. In a window of that size box 7 stands at (711, 640 - 156) = (711, 484).
    EXPECT_EQ(box(7)->getPosition(),
              engine::Vec2(w.width * 711.0f / 960.0f, w.height * (640.0f - 156.0f) / 640.0f));
    EXPECT_EQ(starsShown(box(7)), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(starsShown(box(8)), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(starsShown(box(9)), (std::vector<bool>{false, false, false}));
}

TEST_F(LevelSelectionSceneTest, PathShowsAfterASecondAndReachesTheRightEdge) {
    const float w = director()->getVisibleSize().width;
    open(35, 1);
    ASSERT_NE(map->pathDrawing, nullptr);
    EXPECT_FALSE(map->pathDrawing->isVisible());
    EXPECT_EQ(map->pathDrawing->getLocalZOrder(), LevelSelectionScene::kPathZ);
    const engine::Rect page0 = map->pathDrawing->getDrawnBounds();
    // The drawn bounds reach 3 beyond the path's end points on each side. In a window 960 wide,
    // page 0 therefore spans from 104 - 3 = 101 to 963.
    EXPECT_FLOAT_EQ(page0.getMaxX(), w + 3.0f);
    EXPECT_FLOAT_EQ(page0.getMinX(), w * 104.0f / 960.0f - 3.0f); // page 0 starts at its box
    stepSeconds(1.05);
    EXPECT_TRUE(map->pathDrawing->isVisible());

    // The button actions ignore a click that follows too soon, so some time passes before the page
    // is turned.
    stepSeconds(0.2);
    map->menuPressed(LevelSelectionScene::kCodeNext);
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(map->pathDrawing->isVisible()); // a new drawing, hidden again
    EXPECT_FLOAT_EQ(map->pathDrawing->getDrawnBounds().getMinX(), 1.0f - 3.0f); // from the edge
}

TEST_F(LevelSelectionSceneTest, TheForestStepsAcrossInFourEqualPages) {
    open(35, 1);
    const engine::Size w = director()->getVisibleSize();
    const float width = map->backdrop->getBoundingBox().size.width;
    ASSERT_GT(width, w.width); // wider than the window: four steps across it
    for (int p = 1; p <= 3; ++p) {
        stepSeconds(0.15);
        map->menuPressed(LevelSelectionScene::kCodeNext);
        stepSeconds(0.6);
        // The part of the forest that does not fit the window is split into three equal steps. A
        // picture 1560 wide in a window of 960 moves to -200, -400 and -600, so page 3 ends flush
        // with its right edge.
        EXPECT_NEAR(map->backdrop->getPositionX(), -(width - w.width) / 3.0f * p, 0.01f) << p;
    }
    stepSeconds(0.15);
    map->menuPressed(LevelSelectionScene::kCodeNext); // no page 4
    EXPECT_EQ(page(), 3);
}

struct StrokeCase {
    const char* name;
    int startPage;
    std::vector<float> xs;   // began at the first, moved through the rest, ended at the last
    double secondsAfterLast; // waited before the end
    int endPage;
};

class Swipes : public LevelSelectionSceneTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(Swipes, TurnThePageOnlyForALongEnoughStrokeSinceItsLastReversal) {
    const StrokeCase& c = GetParam();
    // The page is chosen through the saved level: storing the first level of a page opens the map
    // on it.
    open(35, LevelSelectionScene::firstLevelOfPage(c.startPage));
    stepSeconds(0.2);
    touchBegan(c.xs.front(), kStrokeY);
    // The last point is left out because the stroke ends there. A stroke of two points therefore
    // has no moves at all, only a start and an end.
    for (size_t i = 1; i + 1 < c.xs.size(); ++i) {
        step(3); // 0.05 s between moves
        touchMoved(c.xs[i], kStrokeY);
    }
    stepSeconds(c.secondsAfterLast);
    touchEnded(c.xs.back(), kStrokeY);
    step();
    EXPECT_EQ(page(), c.endPage);
}

// Time decides here, not distance. From 800 to 500 in about 0.2 s turns the page, while the same
// 300 in 0.05 s does not. In the last case the stroke goes left for 0.15 s and ends after about
// 0.07 s to the right, too little to turn back, although it ends 100 to the right of its start.
INSTANTIATE_TEST_SUITE_P(
    Strokes, Swipes,
    ::testing::Values(
        StrokeCase{"LeftwardTurnsToTheNextPage", 1, {800, 700, 600, 500}, 0.1, 2},
        StrokeCase{"RightwardTurnsToThePreviousPage", 1, {300, 400, 500, 600}, 0.1, 0},
        StrokeCase{"TooShortDoesNothing", 1, {800, 500}, 0.05, 1},
        StrokeCase{"TowardTheHiddenPreviousArrowOnPageZero", 0, {300, 400, 500, 600}, 0.2, 0},
        StrokeCase{"TowardTheHiddenNextArrowOnPageThree", 3, {800, 700, 600, 500}, 0.2, 3},
        // Left for 0.15 s, then back to the right: only the part after the turn counts.
        StrokeCase{"ReversedCountsFromTheTurn", 1, {800, 700, 600, 650, 700, 900}, 0.1, 0},
        StrokeCase{"ReversedTooLateToCount", 1, {800, 700, 600, 500, 550, 900}, 0.02, 1}),
    CaseName());

TEST_F(LevelSelectionSceneTest, APlayableBoxOpensItsLevelWithTheLevelStored) {
    // Level 5 is stored as the last one played. It keeps page 0 open, which holds box 1, and it
    // differs from 1, so the moment the store changes can be seen.
    open(0, 5);
    stepSeconds(1.5);
    tapNode(box(1));
    step();
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_open.mp3"), 1u);
    auto* loading = findByType<LoadingAnim>(scene);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), LevelSelectionScene::kLoadingZ);
    stepSeconds(0.9); // the overlay's second is not over
    EXPECT_EQ(find<GameScene>(), nullptr);
    // Meanwhile the level's own pictures were decoded, one a frame, and are held.
    for (const std::string& name : GameScene::picturesOf(1)) {
        EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(name), nullptr) << name;
    }
    // Still the old level while the overlay is up; the new one is stored only when the level
    // itself is opened.
    EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 0), 5);
    ASSERT_TRUE(stepUntil([this] { return find<GameScene>() != nullptr; }, 300));
    EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 0), 1);
    EXPECT_EQ(Utils::sharedUtils()->currentLevel, 1);
    EXPECT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(director()->getSceneStackSize(), 1u); // in place of the map and what lay below
}

// A second tap while the first level loads, on the same box or another: one overlay, one level.
TEST_F(LevelSelectionSceneTest, OneTapLeadsToOneLevel) {
    for (int second : {1, 2}) {
        SCOPED_TRACE(second);
        open(0, 5);
        stepSeconds(1.5);
        tapNode(box(1));
        step();
        // Long enough that the second tap is not dropped merely for coming too soon after the
        // first. The running load has to be what stops it.
        stepSeconds(0.2);
        tapNode(box(second));
        step();
        EXPECT_EQ(findAllByType<LoadingAnim>(scene).size(), 1u);
        EXPECT_EQ(map->skipAlert, nullptr); // box 2 would offer the skip
        EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_open.mp3"), 1u);
        ASSERT_TRUE(stepUntil([this] { return find<GameScene>() != nullptr; }, 300));
        // A second level on its way would have started by the end of this wait and raised the
        // count of LevelStart.
        stepSeconds(1.0);
        EXPECT_EQ(analytics.count("LevelStart"), 1u);
        EXPECT_EQ(Utils::sharedUtils()->currentLevel, 1);
        // The next round counts from zero again, so the records of this one have to go.
        analytics.events.clear();
        audio->clear();
    }
}

TEST_F(LevelSelectionSceneTest, PicturesPreloadedForALevelNotPlayedGoWithTheMap) {
    open(0, 5);
    stepSeconds(1.5);
    const std::vector<std::string> names = GameScene::picturesOf(1);
    ASSERT_FALSE(names.empty());
    // Called directly and not through a tap, so the pictures are loaded but no level follows that
    // would go on using them.
    map->preloadPictures(names);
    // One picture is loaded per frame, so this takes as many frames as there are names, and one
    // more.
    step(static_cast<int>(names.size()) + 1);
    auto* cache = engine::TextureCache::getInstance();
    for (const std::string& name : names) {
        EXPECT_NE(cache->getTextureForKey(name), nullptr) << name;
    }
    // Another scene takes the map's place. With the map gone nothing holds the pictures any
    // longer, and the cache must have let go of them a frame later.
    runScene(engine::Scene::create());
    step();
    for (const std::string& name : names) {
        EXPECT_EQ(cache->getTextureForKey(name), nullptr) << name;
    }
}

TEST_F(LevelSelectionSceneTest, TheUnlockableBoxOffersTheSkipAndAnUnlockOpensAtOnce) {
    open(5, 7);
    stepSeconds(1.5);
    tapNode(box(7));
    step();
    ASSERT_NE(map->skipAlert, nullptr);
    EXPECT_EQ(map->skipAlert->getParent(), static_cast<engine::Node*>(map));
    EXPECT_EQ(map->skipAlert->getLocalZOrder(), LevelSelectionScene::kSkipAlertZ);
    EXPECT_EQ(map->skipAlert->level, 7);
    // The offer alone already makes 7 the current level, before anything has been paid.
    EXPECT_EQ(Utils::sharedUtils()->currentLevel, 7);
    EXPECT_EQ(findByType<LoadingAnim>(scene), nullptr);

    map->skipAlert->onUnlocked(7); // as the offer does once the coins are paid
    EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 0), 7);
    EXPECT_EQ(findByType<LoadingAnim>(scene), nullptr); // no overlay after an unlock
    // A single frame is enough, because an unlocked level does not wait for the overlay as a
    // tapped playable box does.
    step();
    EXPECT_NE(runningScene(), scene); // the level's slide-in has begun
}

TEST_F(LevelSelectionSceneTest, BackKeyAndBackButtonPopTheMap) {
    open(0, 1);
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(runningScene(), opener);
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_close.mp3"), 1u);

    // Keeps the button press of the second round clear of the click delay that the Back key has
    // just started.
    stepSeconds(0.2);
    open(0, 1);
    tapNode(map->backButton);
    step();
    EXPECT_EQ(runningScene(), opener);
    // The recorder is not cleared between the rounds, so the count is 2: one closing sound from
    // the key and one from the button.
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_close.mp3"), 2u);
}

} // namespace
} // namespace tolvane::test
