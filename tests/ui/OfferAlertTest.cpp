// The revive and skip offers: their rows, where they stand, and what buying does.
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/system/UserDefault.h"
#include "platform/AdsHandler.h"
#include "platform/WrapperX.h"
#include "services/SavedKeys.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/ui/UiTestBase.h"
#include "ui/CrystalsBox.h"
#include "ui/PopupText.h"
#include "ui/ReviveAlert.h"
#include "ui/SkipAlert.h"

namespace tolvane::test {
namespace {

class OfferAlertTest : public UiTestBase {
protected:
    // Drops the shared ads handler, so that a video reported as ready by an earlier test can't add
    // a row to this one's offer.
    void SetUp() override {
        UiTestBase::SetUp();
        AdsHandler::purgeShared();
    }
    // Purges the ads handler and the wrapper while the base fixture's surroundings still stand,
    // then lets the base tear those down.
    void TearDown() override {
        AdsHandler::purgeShared();
        WrapperX::purgeWrapperX();
        UiTestBase::TearDown();
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static void setInt(const char* key, int v) { store()->setIntegerForKey(key, v); }
    // The default lets a caller tell a key that was never stored from a stored zero, as the -9 and
    // -1 in the tests below do.
    static int getInt(const char* key, int def = 0) { return store()->getIntegerForKey(key, def); }

    // A true videoReady reports a video, but false does not take an earlier report back: a test
    // that opens both kinds must purge the ads handler in between. The report has to come before
    // the creation, since the rows already exist when createReviveAlert returns. The popup comes
    // back with its rows at rest and the click guard open, ready to be pressed.
    ReviveAlert* openRevive(bool videoReady) {
        if (videoReady) {
            AdsHandler::getShared()->rewardedVideoMsg(1);
        }
        ReviveAlert* alert = ReviveAlert::createReviveAlert(
            [this](ScrollItem* row) { revived_.push_back(row->index); },
            [this](ScrollItem* row) { videos_.push_back(row->index); });
        EXPECT_NE(alert, nullptr);
        scene_->addChild(alert, 200);
        // Rows arrive one after another; this wait covers the last of three.
        stepSeconds(0.6);
        pastClickGuard();
        return alert;
    }
    void press(engine::MenuItem* item) { tapNode(item); }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it is there
    // for the whole life of the ads handler and the wrapper.
    JavaCallRecorder java_;
    // Hold the row index each callback was given. Indices count from 1, so a 2 means the second
    // row.
    std::vector<int> revived_, videos_;
};

TEST_F(OfferAlertTest, TheReviveOfferHasItsVideoRowOnlyWhenAVideoIsReady) {
    const float cx = window().width / 2.0f;
    const float h = window().height;
    struct Case {
        const char* name;
        bool video;
        std::vector<std::string> titles;
        std::vector<engine::Vec2> places;
    };
    // Three rows form a triangle: the outer two share the upper line, 230.88 to either side of the
    // centre, and the middle one stands 168 lower. Without a video the two remaining rows stand in
    // the centre, one above the other, with the same 168 between them.
    const Case cases[] = {
        {"video_ready",
         true,
         {"Revive Tolvane x1", "Revive Tolvane x1", "Revive Tolvane x3"},
         {{cx - 230.88f, h - 260}, {cx, h - 428}, {cx + 230.88f, h - 260}}},
        {"no_video",
         false,
         {"Revive Tolvane x1", "Revive Tolvane x3"},
         {{cx, h - 260}, {cx, h - 428}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case reported a video; without this purge the second would open with three
        // rows as well.
        AdsHandler::purgeShared();
        ReviveAlert* alert = openRevive(c.video);
        EXPECT_EQ(alert->titleLabel->getString(), "Game Over");
        EXPECT_EQ(alert->buttonLabel->getString(), "Give up");
        ASSERT_EQ(alert->rows.size(), c.titles.size());
        for (size_t i = 0; i < alert->rows.size(); ++i) {
            SCOPED_TRACE(i);
            ScrollItem* row = alert->rows[i];
            EXPECT_EQ(row->titleLabel->getString(), c.titles[i]);
            EXPECT_EQ(row->index, static_cast<int>(i) + 1);
            EXPECT_NEAR(row->getPositionX(), c.places[i].x, 0.01f);
            EXPECT_NEAR(row->getPositionY(), c.places[i].y, 0.01f);
        }
        // The coin offers are the first and the last row in both cases, so front and back find
        // them whether or not the video row stands between.
        EXPECT_EQ(alert->rows.front()->descLabel->getString(), "Spend 500 coins");
        EXPECT_EQ(alert->rows.back()->descLabel->getString(), "Spend 1000 coins");
        if (c.video) {
            EXPECT_EQ(alert->rows[1]->valueLabel->getString(), "Sponsored");
            EXPECT_EQ(alert->rows[1]->number(ShopKey::kType), ShopReviveByVideo);
        }
        ASSERT_NE(alert->coinBox, nullptr);
        EXPECT_EQ(alert->coinBox->getParent(), static_cast<engine::Node*>(alert->buttonMenu));
        alert->removeFromParent();
    }
}

TEST_F(OfferAlertTest, RowsSlideUpFromBelowOneAfterAnother) {
    AdsHandler::getShared()->rewardedVideoMsg(1);
    // Empty callbacks will do, as no row is pressed here.
    ReviveAlert* alert = ReviveAlert::createReviveAlert({}, {});
    ASSERT_NE(alert, nullptr);
    scene_->addChild(alert);
    const float h = window().height;
    // Each row starts further down than the one before: the first one window height below its
    // resting place, the third three heights below. At equal speed that distance alone makes them
    // arrive in turn.
    EXPECT_NEAR(alert->rows[0]->getPositionY(), h - 260 - h, 0.01f);
    EXPECT_NEAR(alert->rows[2]->getPositionY(), h - 260 - 3 * h, 0.01f);
    stepSeconds(0.35); // the first has arrived, the third is still on its way
    EXPECT_NEAR(alert->rows[0]->getPositionY(), h - 260, 0.5f);
    EXPECT_LT(alert->rows[2]->getPositionY(), h - 260 - 1.0f);
    stepSeconds(0.3);
    EXPECT_NEAR(alert->rows[2]->getPositionY(), h - 260, 0.01f);
}

TEST_F(OfferAlertTest, CoinRevivesSpendTheirPriceAndStoreTheirLives) {
    struct Case {
        const char* name;
        int coins;
        bool threeLives;
        bool bought;
        int coinsAfter;
        int livesAfter;
    };
    // One life costs 500 and three cost 1000. Having exactly the price is enough (500 leaves 0),
    // one coin less is refused, and 1200 pays for three lives and leaves 200. A refusal changes
    // neither coins nor lives.
    const Case cases[] = {
        {"one_life_exactly_500", 500, false, true, 0, 1},
        {"one_life_499", 499, false, false, 499, 0},
        {"three_lives_with_500", 500, true, false, 500, 0},
        {"three_lives_with_1200", 1200, true, true, 200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        revived_.clear();
        audio_->clear();
        setInt(SavedKeys::SAVED_COINS, c.coins);
        setInt(SavedKeys::SAVED_LIVES, 0);
        ReviveAlert* alert = openRevive(false);
        // With no video the popup has two rows, so the three-life offer is at position 1 and not
        // 2.
        press(alert->rows[c.threeLives ? 1 : 0]);
        EXPECT_EQ(getInt(SavedKeys::SAVED_COINS), c.coinsAfter);
        EXPECT_EQ(getInt(SavedKeys::SAVED_LIVES, -9), c.livesAfter);
        EXPECT_EQ(revived_.size(), c.bought ? 1u : 0u);
        // The chimes belong to the refusal: a purchase stays without them, and a press with too
        // few coins plays them once.
        EXPECT_EQ(played("sfx_chimes.mp3"), c.bought ? 0u : 1u);
        EXPECT_EQ(alert->getParent(), scene_) << "the level removes it, not the row";
        alert->removeFromParent();
        pastClickGuard();
    }
}

TEST_F(OfferAlertTest, TheVideoRowHandsOverWithoutSpendingAndQuickPressesAreIgnored) {
    // Plenty for the 500 coin row pressed second, so only the click guard can explain that no
    // revive was bought.
    setInt(SavedKeys::SAVED_COINS, 5000);
    ReviveAlert* alert = openRevive(true);
    press(alert->rows[1]);
    press(alert->rows[0]); // within the click delay
    // The video row is at position 1 in the list but carries index 2, and that is what its
    // callback sees.
    EXPECT_EQ(videos_, std::vector<int>{2});
    EXPECT_TRUE(revived_.empty());
    EXPECT_EQ(getInt(SavedKeys::SAVED_COINS), 5000);
}

TEST_F(OfferAlertTest, SkippingSpendsTheCoinsAndMarksThePreviousLevelDone) {
    struct Case {
        const char* name;
        int coins;
        int maxLevel; // -1: never stored
        bool unlocked;
        int coinsAfter;
        int maxAfter;
    };
    // The offer is for level 10, so buying it marks level 9 as done. The stored maximum is only
    // ever raised: 8 becomes 9, a missing value becomes 9, and 12 stays 12. The price is 1000
    // coins, so 1500 leaves 500, and 999 is refused with everything left as it was.
    const Case cases[] = {
        {"exactly_1000", 1000, 8, true, 0, 9},
        {"max_level_already_past", 1500, 12, true, 500, 12},
        {"never_stored_max_level", 1000, -1, true, 0, 9},
        {"too_few_coins", 999, 8, false, 999, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio_->clear();
        setInt(SavedKeys::SAVED_COINS, c.coins);
        // Deleted before each case so that -1 really means an absent key and not the value the
        // previous case left behind.
        store()->deleteValueForKey(SavedKeys::SAVED_MAX_LEVEL);
        if (c.maxLevel >= 0) {
            setInt(SavedKeys::SAVED_MAX_LEVEL, c.maxLevel);
        }
        // An earlier case gives level 9 its star; left in place, it would make the refused
        // purchase look like a successful one.
        store()->deleteValueForKey(Utils::starsKeyForLevel(9).c_str());
        std::vector<int> opened;
        SkipAlert* alert =
            SkipAlert::createSkipAlert(10, [&opened](int level) { opened.push_back(level); });
        ASSERT_NE(alert, nullptr);
        scene_->addChild(alert, 99);
        stepSeconds(0.5);
        pastClickGuard();
        ASSERT_EQ(alert->rows.size(), 1u);
        EXPECT_EQ(alert->rows[0]->titleLabel->getString(), "Play level 10");
        EXPECT_NEAR(alert->rows[0]->getPositionY(), window().height - 300.0f, 0.01f);
        press(alert->rows[0]);
        EXPECT_EQ(getInt(SavedKeys::SAVED_COINS), c.coinsAfter);
        EXPECT_EQ(getInt(SavedKeys::SAVED_MAX_LEVEL, -1), c.unlocked ? c.maxAfter : c.maxLevel);
        EXPECT_EQ(Utils::getStarsForLevel(9), c.unlocked ? 1 : 0);
        // The callback gets the level to be played, 10, and not the level 9 that was just marked
        // as done.
        EXPECT_EQ(opened, c.unlocked ? std::vector<int>{10} : std::vector<int>{});
        EXPECT_EQ(played("sfx_chimes.mp3"), c.unlocked ? 0u : 1u);
        alert->removeFromParent();
        pastClickGuard();
    }
}

TEST_F(OfferAlertTest, TheSkipOffersCancelAndBackdropOnlyClose) {
    std::vector<int> opened;
    SkipAlert* alert = SkipAlert::createSkipAlert(10, [&opened](int l) { opened.push_back(l); });
    ASSERT_NE(alert, nullptr);
    // The alert leaves the scene once closed, and this reference keeps it valid for the parent
    // check.
    engine::RefPtr<SkipAlert> keep(alert);
    scene_->addChild(alert, 99);
    stepSeconds(0.5);
    pastClickGuard();
    // A point in the corner, away from the row and the button, so the touch lands on the backdrop.
    tap(10.0f, 10.0f);
    stepSeconds(0.3);
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(OfferAlertTest, FillInReplacesOnlyTheFirstPlaceholder) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // The first %s or %d takes the value and later ones stay as they are, so "%s and %s" gives
    // "500 and %s". A doubled percent sign becomes a single one without using up the value. Other
    // letters after a percent sign, and a lone one at the end, are copied unchanged.
    const Case cases[] = {
        {"Spend %s coins", "Spend 500 coins"}, {"Level %d", "Level 500"},
        {"100%% sure: %s", "100% sure: 500"},  {"%n %x no placeholder", "%n %x no placeholder"},
        {"%s and %s", "500 and %s"},           {"trailing %", "trailing %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillIn(c.pattern, "500"), c.expected) << c.pattern;
    }
}

} // namespace
} // namespace tolvane::test
