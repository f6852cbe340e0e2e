// The menu's status check: the terms first, then the five-day login reward.
#include "ScreensTestBase.h"
#include "engine/core/Clock.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "screens/MenuScene.h"
#include "services/SavedKeys.h"
#include "ui/AcceptAlert.h"
#include "ui/CrystalsAnim.h"
#include "ui/DailyLogin.h"
#include "ui/ToastAlert.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

// Each test writes a streak into the store, enters the menu, then reads the popup, the store and
// the analytics. The zone is UTC and the virtual clock starts at noon on 10 March 2026, so the day
// numbers do not depend on the machine the tests run on.
class MenuStatusTest : public ScreensTestBase {
protected:
    void SetUp() override {
        // The value is copied, since the pointer from getenv may not outlive the setenv below. An
        // unset TZ leaves savedTz_ empty, and TearDown then removes the variable. A TZ that was
        // set but empty is treated the same way.
        if (const char* tz = std::getenv("TZ")) {
            savedTz_ = tz;
        }
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The zone changes before the base set-up, so local times taken from here on are in UTC.
        ScreensTestBase::SetUp();
        setDate(2026, 3, 10);
    }
    void TearDown() override {
        // The toast is a shared instance that no member here owns, so it is dropped by hand, ahead
        // of the base's own teardown.
        ToastAlert::finalize();
        ScreensTestBase::TearDown();
        if (savedTz_.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", savedTz_.c_str(), 1);
        }
        ::tzset();
    }

    // Noon of that local day on the virtual clock.
    static void setDate(int year, int month, int day) {
        // std::tm counts years from 1900 and months from 0, so 2026, 3, 10 becomes 126, 2, 10.
        // Noon keeps the moment well away from either midnight, and tm_isdst of -1 leaves daylight
        // saving to the conversion.
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        engine::Clock::setVirtual(static_cast<double>(engine::Clock::makeTime(tm)));
    }
    // A returning player: the terms accepted, the first status check long done.
    void returning(int start, int collected, int coins = 100) {
        // start is a day number on the scale of today(), and collected is how many days of the
        // streak are already paid. Today's place in the streak is today() - start + 1: a start of
        // today() - 4 with 4 collected makes today day 5, still to be paid.
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
        store()->setIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 1);
        store()->setIntegerForKey(SavedKeys::DAILY_LOGIN_START_DATE, start);
        store()->setIntegerForKey(SavedKeys::DAILY_LOGIN_NUM_DAYS, collected);
        store()->setIntegerForKey(SavedKeys::SAVED_COINS, coins);
        store()->flush();
    }
    // Enters a new menu and lets its status check run.
    void enterMenu() {
        // menu always points to the newest scene after this. A failed ASSERT here leaves only this
        // helper, not the test, so tests check popup() themselves before using it.
        menu = openMenuScene();
        ASSERT_NE(menu, nullptr);
        stepSeconds(0.55);
    }
    DailyLogin* popup() const { return find<DailyLogin>(); }
    // The odd fallback tells a key that was never written from one stored as 0.
    int stored(const char* key, int fallback = -12345) {
        return store()->getIntegerForKey(key, fallback);
    }
    // Follows the virtual clock, so its value changes after setDate. A day number that must
    // outlast a date change has to be kept in a variable.
    static int today() { return Utils::getDaysFrom1900(); }

    // The board's five columns: icon frame name, day text and reward text.
    struct Column {
        engine::Sprite* icon = nullptr;
        std::string dayText;
        std::string rewardText;
    };
    // Pairs the children by their order on the board: icon i goes with label 2i for the day and
    // label 2i + 1 for the reward. Adding another label or sprite to the board shifts the pairs.
    std::vector<Column> columns(DailyLogin* login) const {
        std::vector<Column> out;
        std::vector<engine::Sprite*> icons;
        std::vector<engine::Label*> labels;
        for (engine::Node* child : login->board->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                labels.push_back(label);
            } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                icons.push_back(sprite);
            }
        }
        // Stops when either list runs out: the fifth column needs labels 8 and 9, and with only
        // nine labels four columns come back. Tests therefore check for a size of 5 before
        // indexing.
        for (size_t i = 0; i < icons.size() && 2 * i + 1 < labels.size(); ++i) {
            out.push_back({icons[i], labels[2 * i]->getString(), labels[2 * i + 1]->getString()});
        }
        return out;
    }
    // The null check comes first, so an icon without a frame counts as not showing the picture.
    static bool shows(engine::Sprite* icon, const char* frameName) {
        return icon->getSpriteFrame() != nullptr &&
               icon->isFrameDisplayed(PackSheetsTest::frame(frameName));
    }
    // A bounding box is in the coordinates of the node's parent, so its centre goes through the
    // parent to become a point to tap. The popup may be gone afterwards; do not use login again
    // unless something holds a reference.
    void pressOk(DailyLogin* login) {
        const engine::Rect box = login->mainButton->getBoundingBox();
        const engine::Vec2 at = login->mainButton->getParent()->convertToWorldSpace(
            engine::Vec2(box.getMidX(), box.getMidY()));
        tap(at.x, at.y);
        step();
    }

    MenuScene* menu = nullptr;

private:
    std::string savedTz_;
};

TEST_F(MenuStatusTest, FirstLaunchShowsTheTermsAndPaysNothing) {
    enterMenu();
    EXPECT_NE(find<AcceptAlert>(), nullptr);
    EXPECT_EQ(popup(), nullptr);
    // The first check is marked as done even when it only showed the terms.
    EXPECT_EQ(stored(SavedKeys::SAVED_DELAY_REWARD), 1);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), -12345); // the streak is not looked at
    EXPECT_EQ(analytics.count("DailyLogin"), 0u);
}

TEST_F(MenuStatusTest, TheFirstCheckWithAcceptedTermsOnlyMarksThatItRan) {
    store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
    store()->flush();
    enterMenu();
    EXPECT_EQ(find<AcceptAlert>(), nullptr);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(stored(SavedKeys::SAVED_DELAY_REWARD), 1);

    // With no start date stored, this entry both starts the streak today and pays day 1. A missed
    // day differs: there the restart and the payment take two entries.
    enterMenu(); // the next entry pays day 1
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->day, 1);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today());
}

TEST_F(MenuStatusTest, DayOneShowsOneDayReachedAndPaysFifty) {
    returning(today(), 0, 100);
    enterMenu();
    DailyLogin* login = popup();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->titleLabel->getString(), "Daily Login Rewards");
    EXPECT_EQ(login->buttonLabel->getString(), "OK");
    EXPECT_EQ(audio->lastMusic(), "music_win.mp3");
    // The event carries the state before payment: 100 coins and 0 days, with 50 as the reward. The
    // stored day count is already 1 by then.
    ASSERT_EQ(analytics.count("DailyLogin"), 1u);
    EXPECT_EQ(
        *analytics.last("DailyLogin"),
        (std::map<std::string, std::string>{{"coins", "100"}, {"days", "0"}, {"value", "50"}}));
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_NUM_DAYS), 1);

    const std::vector<Column> days = columns(login);
    ASSERT_EQ(days.size(), 5u);
    EXPECT_TRUE(shows(days[0].icon, "coins_2.png"));
    EXPECT_FLOAT_EQ(days[0].icon->getScale(), 1.0f);
    EXPECT_EQ(days[0].dayText, "Day 1");
    EXPECT_EQ(days[0].rewardText, "50 Coins");
    // Days not yet reached hide their reward behind a half-size question mark.
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(shows(days[i].icon, "question.png")) << i;
        EXPECT_FLOAT_EQ(days[i].icon->getScale(), 0.5f);
        EXPECT_EQ(days[i].dayText, "Day " + std::to_string(i + 1));
        EXPECT_EQ(days[i].rewardText, "???");
    }

    stepSeconds(0.3);
    pressOk(login);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 150);
    EXPECT_NE(find<CrystalsAnim>(), nullptr);
    EXPECT_EQ(audio->lastMusic(), "music_main.mp3");
}

TEST_F(MenuStatusTest, DayFiveShowsEveryDayAndPaysFiveHundred) {
    // Four days paid from a start four days ago: today is day 5, the last of the streak.
    returning(today() - 4, 4, 0);
    enterMenu();
    DailyLogin* login = popup();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->day, 5);
    const std::vector<Column> days = columns(login);
    ASSERT_EQ(days.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shows(days[i].icon, "coins_2.png")) << i;
        EXPECT_EQ(days[i].rewardText, "50 Coins");
    }
    EXPECT_TRUE(shows(days[4].icon, "coins_3.png"));
    EXPECT_EQ(days[4].rewardText, "500 Coins");
    // The next streak starts tomorrow.
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today() + 1);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_NUM_DAYS), 0);

    stepSeconds(0.3);
    pressOk(login);
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 500);

    // The start is now tomorrow, so today lies before the streak and pays nothing. On 11 March the
    // date equals the start, which is day 1.
    enterMenu(); // the same day again: nothing
    EXPECT_EQ(popup(), nullptr);
    setDate(2026, 3, 11);
    enterMenu(); // tomorrow: day 1 of the next streak
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->day, 1);
}

TEST_F(MenuStatusTest, TheSameDayAfterTheRewardShowsNothing) {
    returning(today(), 0);
    enterMenu();
    ASSERT_NE(popup(), nullptr);
    // Start is today and one day is collected, so day 1 is already paid and no second event is
    // sent.
    enterMenu();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(analytics.count("DailyLogin"), 1u);
}

TEST_F(MenuStatusTest, AMissedDayRestartsTheStreakAndPaysDayOneAtTheNextEntry) {
    // Today would be day 4, which needs 3 days collected. Only 2 are, so a day was missed.
    returning(today() - 3, 2);
    enterMenu();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today());
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_NUM_DAYS), 0);
    enterMenu();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->day, 1);
}

TEST_F(MenuStatusTest, ADateGoneBackHoldsRewardsBackThirtyDaysAtMost) {
    const int start = today() + 10;
    // A start ten days ahead with days already collected is what a clock set back leaves behind.
    // The start moves to thirty days from today and the count drops to 0.
    returning(start, 3);
    enterMenu();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today() + 30);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_NUM_DAYS), 0);
    enterMenu(); // the start waits; it moves no further
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today() + 30);
    // Thirty days from 10 March is 9 April: 21 days to the end of March and 9 more. 8 April is one
    // day short.
    setDate(2026, 4, 8);
    enterMenu();
    EXPECT_EQ(popup(), nullptr);
    setDate(2026, 4, 9); // thirty days on: day 1 again
    enterMenu();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->day, 1);
    EXPECT_EQ(analytics.count("DailyLogin"), 1u);
}

// 31 December to 1 January is one day, after a leap year and after any other.
TEST_F(MenuStatusTest, TheStreakGoesOnOverTheTurnOfTheYear) {
    for (const int year : {2025, 2024, 2026}) {
        SCOPED_TRACE(year);
        setDate(year, 12, 31);
        // Rewrites start and count on every pass, so the year before leaves nothing behind, even
        // when the clock goes back from 2026 to 2024.
        returning(today(), 0);
        enterMenu();
        ASSERT_NE(popup(), nullptr);
        setDate(year + 1, 1, 1);
        enterMenu();
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->day, 2);
    }
}

// A streak stored by an earlier version, which counted 366 days a year, goes on.
TEST_F(MenuStatusTest, AStreakStoredInTheOldDayNumbersGoesOn) {
    // Day 68 counts from 0: 31 + 28 + 9. Taking all 126 years as leap years puts this number 95
    // days ahead of the calendar's count, so read as a present-day number it would lie in the
    // future. The check instead carries the streak on and stores the start again in the new
    // numbering.
    const int oldYesterday = (2026 - 1900) * 366 + 68 - 1; // 9 March 2026, day 68 is 10 March
    returning(oldYesterday, 1);
    enterMenu();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->day, 2);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today() - 1);
}

// The coins are stored with the day, before the popup shows: a game closed with the popup open
// has them, and OK does not pay them again.
TEST_F(MenuStatusTest, TheRewardIsSavedWhenThePopupOpens) {
    returning(today() - 4, 4, 100);
    enterMenu();
    ASSERT_NE(popup(), nullptr);
    engine::UserDefault::destroyInstance(); // as a process ended with the popup open leaves it
    // 100 plus the 500 of day five, before OK has been pressed. The same 600 after OK shows that
    // the button adds nothing.
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 600);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_START_DATE), today() + 1);
    stepSeconds(0.3);
    pressOk(popup());
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 600);
    EXPECT_NE(find<CrystalsAnim>(), nullptr);
}

TEST_F(MenuStatusTest, OkTwiceQuicklyPaysOnce) {
    returning(today(), 0, 0);
    enterMenu();
    // The reference keeps the popup alive after the first close, because the later calls go to the
    // same object.
    engine::RefPtr<DailyLogin> login(popup());
    ASSERT_TRUE(login);
    stepSeconds(0.3);
    login->closeAlert(nullptr, 1);
    login->closeAlert(nullptr, 1); // within the click delay
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 50);
    engine::Clock::advance(0.5);
    login->closeAlert(nullptr, 0); // past the click delay: the paid flag holds
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 50);
    EXPECT_EQ(findAll<CrystalsAnim>().size(), 1u);
}

TEST_F(MenuStatusTest, TheBackdropPaysToo) {
    returning(today(), 0, 0);
    enterMenu();
    ASSERT_NE(popup(), nullptr);
    stepSeconds(0.3);
    // This tap misses the OK button, yet it closes the popup with the same result.
    tap(20.0f, 620.0f);
    step();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 50);
}

TEST_F(MenuStatusTest, PlayWithinHalfASecondPostponesTheReward) {
    returning(today(), 0);
    menu = openMenuScene();
    ASSERT_NE(menu, nullptr);
    // Kept because the level map becomes the running scene, while the search for the popup has to
    // look in the menu's own tree.
    engine::Scene* scene = menu->getScene();
    stepSeconds(0.2);
    // Pressed 0.2 s in, before the check is due. The check then finds the menu being left and
    // changes nothing, so the reward is put off, not lost.
    menu->gotoMenu(MenuScene::CodePlay);
    stepSeconds(0.5); // the check has run while the level map slides in
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(findByType<DailyLogin>(scene), nullptr);
    EXPECT_EQ(stored(SavedKeys::DAILY_LOGIN_NUM_DAYS), 0);
    EXPECT_EQ(analytics.count("DailyLogin"), 0u);

    ASSERT_TRUE(stepUntilNoTransition());
    director()->popScene(); // back from the level map
    step();
    // Coming back to the same menu starts the wait again, and this time the reward is paid.
    stepSeconds(0.55);
    EXPECT_NE(findByType<DailyLogin>(scene), nullptr);
    EXPECT_EQ(analytics.count("DailyLogin"), 1u);
}

} // namespace
} // namespace tolvane::test
