/*
 * Fills GenericAlert's frame with a five-day reward calendar and shows the reward when the popup
 * closes. The frame's backdrop and button callbacks call closeAlert, which is virtual, so both
 * reach the override here; it runs payReward once and then removes the popup. Nothing here writes
 * the balance: payReward animates an amount that is already stored and has coinBox read the store
 * again.
 */
#include "ui/DailyLogin.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "services/LocalizedString.h"
#include "services/TextFormat.h"
#include "services/Utils.h"
#include "ui/CrystalsAnim.h"
#include "ui/CrystalsBox.h"
#include "ui/DailyStreak.h"

#include <cmath>

namespace {

constexpr const char* kTextFont = "fonts/Blogger_Sans.otf";
constexpr float kColumnWidth = 85.0f; // board points per day
constexpr float kColumnLeft = 10.0f;
constexpr float kIconTop = 130.0f;
constexpr float kDayTextY = 50.0f;
constexpr float kRewardTextY = 30.0f;
constexpr engine::Size kTextBox{85.0f, 20.0f};
constexpr float kDayTextSize = 18.0f;
constexpr float kRewardTextSize = 16.0f;
constexpr float kUnreachedIconScale = 0.5f;

engine::Label* columnLabel(const std::string& text, float size, float x, float y) {
    engine::Label* label =
        Utils::createWithTTF(text, kTextFont, size, kTextBox, engine::TextHAlignment::CENTER,
                             engine::TextVAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2::ZERO);
    label->setPosition(x, y);
    return label;
}

} // namespace

DailyLogin* DailyLogin::createDailyLogin(int /*startDate*/, int day, engine::Node* menu,
                                         CrystalsBox* coinBox) {
    auto* popup = new DailyLogin();
    if (!popup->initDailyLogin(day, menu, coinBox)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool DailyLogin::initDailyLogin(int rewardedDay, engine::Node* opener, CrystalsBox* box) {
    const std::string title = LocalizedString("0140", "Daily Login Rewards");
    const std::string ok = LocalizedString("0138", "OK");
    if (!initGenericAlert(title, "", ok)) {
        return false;
    }
    // addCalendar reads day to tell the reached columns from the rest, so it has to be set before
    // that call.
    day = rewardedDay;
    menu = opener;
    coinBox = box;
    addCalendar();
    // The frame's backdrop and main button already reach closeAlert with codes 0 and 1.
    shown = true;
    rewarded = false;
    return true;
}

void DailyLogin::addCalendar() {
    board = Utils::createSprite("box_text.png");
    board->setScale(kBoardScale);
    board->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->place(
        board, [](const engine::Size& v) { return engine::Vec2(v.width / 2.0f, v.height / 2.0f); });
    panel->addChild(board);

    for (int i = 0; i < DailyStreak::kDays; ++i) {
        // i counts from 0 and day from 1: on day 3, columns 0 to 2 show their rewards and columns
        // 3 and 4 show question marks. Column 2 starts at x 180 and its icon is centred on 222.5.
        const bool reached = i < day;
        const DailyStreak::Reward& reward = DailyStreak::rewardForDay(i + 1);
        const float x = std::floor(kColumnWidth * static_cast<float>(i) + kColumnLeft);

        engine::Sprite* icon = Utils::createSprite(reached ? reward.icon : "question.png");
        // Icons hang from their top edge, so the half-size question marks line up along the top
        // with the full-size icons.
        icon->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        icon->setScale(reached ? 1.0f : kUnreachedIconScale);
        icon->setPosition(x + kColumnWidth / 2.0f, kIconTop);
        board->addChild(icon);

        engine::Label* dayText = columnLabel(
            formatWithNumber(LocalizedString("0141", "Day %d"), i + 1), kDayTextSize, x, kDayTextY);
        dayText->setTextColor(engine::Color4B::WHITE);
        dayText->enableOutline(engine::Color4B::BLACK, 1);
        board->addChild(dayText);

        const std::string coins =
            reached ? formatWithNumber(LocalizedString("0135", "%d Coins"), reward.coins) : "???";
        engine::Label* rewardText = columnLabel(coins, kRewardTextSize, x, kRewardTextY);
        rewardText->setTextColor(engine::Color4B::BLACK);
        board->addChild(rewardText);
    }
}

void DailyLogin::closeAlert(engine::Ref* /*sender*/, int /*tag*/) {
    // A tap that clickDelayer turns down does nothing at all: no reward is shown and the popup
    // stays open for a later tap.
    if (!Utils::clickDelayer()) {
        return;
    }
    engine::RefPtr<DailyLogin> keep(this); // removing it below may drop the last reference
    if (!rewarded) {
        payReward();
    }
    Utils::playSound("sfx_push_button.mp3");
    removeFromParentAndCleanup(true); // at once, without the frame's slide-out
}

void DailyLogin::payReward() {
    Utils::playMusic("music_main.mp3", true);
    // Day 5 shows 500 coins. Days 1 to 4 all pay 50, so day 1 stands for them; giving them
    // different rewards in DailyStreak means changing this choice as well.
    const int amount = day == DailyStreak::kDays
                           ? DailyStreak::rewardForDay(DailyStreak::kDays).coins
                           : DailyStreak::rewardForDay(1).coins;
    // The status check stored the coins with the day; the burst only shows them.
    CrystalsAnim* burst = CrystalsAnim::createCrystalsAnim(
        formatWithNumber(LocalizedString("0134", "+%d Coins!"), amount), amount, false);
    // The burst goes onto the menu because this popup is removed straight afterwards and would
    // take a child along. Without a burst or a menu the counter is still refreshed and the reward
    // still counts as shown.
    if (burst != nullptr && menu != nullptr) {
        menu->addChild(burst, kBurstZ);
    }
    if (coinBox != nullptr) {
        coinBox->updateCrystalBox();
    }
    rewarded = true;
}
