// The menu's status check on each entry: the terms first, then the daily reward.
#include "engine/system/UserDefault.h"
#include "screens/MenuScene.h"
#include "services/SavedKeys.h"
#include "services/SavedRange.h"
#include "services/Utils.h"
#include "ui/AcceptAlert.h"
#include "ui/DailyLogin.h"
#include "ui/DailyStreak.h"

#include <map>
#include <string>

namespace {

// Above the buttons and the quit popup, both at 10, and the hero at 8.
constexpr int kPopupZ = 15;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

} // namespace

// The terms and the reward never come up in the same run. With nothing saved, the first run shows
// the terms and sets the flag; a later run with the terms accepted finds the flag at 1 and goes on
// to the reward.
void MenuScene::checkStatus() {
    if (store()->getIntegerForKey(SavedKeys::SAVED_ACCEPT, 0) == 0) {
        if (AcceptAlert* terms = AcceptAlert::createAcceptAlert()) {
            addChild(terms, kPopupZ);
        }
    } else if (store()->getIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 0) == 1) {
        checkDailyReward();
    }
    // The very first check never pays: it only marks that one has run.
    store()->setIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 1);
    // Also writes out the date and count set by checkDailyReward, which does not flush them
    // itself.
    store()->flush();
}

void MenuScene::checkDailyReward() {
    const int today = Utils::getDaysFrom1900();
    const int start = DailyStreak::storedStartDay(
        store()->getIntegerForKey(SavedKeys::DAILY_LOGIN_START_DATE, today), today);
    const int collected = store()->getIntegerForKey(SavedKeys::DAILY_LOGIN_NUM_DAYS, 0);
    const DailyStreak::Check step = DailyStreak::check(today, start, collected, leaving);

    if (step.outcome == DailyStreak::Outcome::RewardDue) {
        const int coins = store()->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
        Utils::sendFlurry("DailyLogin", {{"coins", std::to_string(coins)},
                                         {"days", std::to_string(collected)},
                                         {"value", "50"}});
    }
    store()->setIntegerForKey(SavedKeys::DAILY_LOGIN_START_DATE, step.start);
    store()->setIntegerForKey(SavedKeys::DAILY_LOGIN_NUM_DAYS, step.collected);
    if (step.outcome == DailyStreak::Outcome::RewardDue) {
        // Paid with the day, in the status check's one flush: a game closed while the popup
        // shows has both or neither. The popup only shows the coins arriving.
        const int coins = store()->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
        store()->setIntegerForKey(
            SavedKeys::SAVED_COINS,
            SavedRange::sum(coins, DailyStreak::rewardForDay(step.day).coins));
        if (DailyLogin* popup = DailyLogin::createDailyLogin(start, step.day, this, coinBox)) {
            addChild(popup, kPopupZ);
        }
        Utils::playMusic("music_win.mp3", true);
    }
}
