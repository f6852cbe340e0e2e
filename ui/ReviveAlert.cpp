/*
 * Builds the revive popup from a list of offers and handles the press on a row. The availability
 * of a rewarded video is asked once, at init, and fixes the number of rows for the popup's life.
 * Each offer carries its own type, price and lives, and buyPressed reads them from the row. A paid
 * revive is stored before the callback runs; a video press only calls its callback.
 */
#include "ui/ReviveAlert.h"

#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "platform/AdsHandler.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/OfferRows.h"
#include "ui/PopupText.h"

#include <string>
#include <utility>

namespace {

constexpr float kSideRowOffset = 230.88f; // points from the centre, three rows
constexpr float kUpperRowFromTop = 260.0f;
constexpr float kLowerRowFromTop = 428.0f;
// Equals 428 - 260, so the second of two rows stands at the height of the lower row of three.
constexpr float kRowPitch = 168.0f; // two rows, one under the other

// For the coin offers value is the price. The kCost entry holds the number of lives gained, not an
// amount to pay; buyPressed depends on this.
ShopItem offer(const char* icon, const std::string& value, const std::string& title, int lives,
               const std::string& desc, int type) {
    return {{ShopKey::kIcon, icon},
            {ShopKey::kValue, value},
            {ShopKey::kTitle, title},
            {ShopKey::kFlag, ""},
            {ShopKey::kCost, std::to_string(lives)},
            {ShopKey::kDesc, desc},
            {ShopKey::kType, std::to_string(type)}};
}

} // namespace

ReviveAlert* ReviveAlert::createReviveAlert(RowCallback onRevived, RowCallback onVideo) {
    auto* alert = new ReviveAlert();
    if (!alert->initReviveAlert(std::move(onRevived), std::move(onVideo))) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

std::vector<ShopItem> ReviveAlert::offers(bool withVideo) {
    const std::string spend = LocalizedString("0113", "Spend %s coins");
    const std::string one = std::to_string(kOneLifePrice);
    const std::string three = std::to_string(kThreeLivesPrice);
    std::vector<ShopItem> list;
    list.push_back(offer("coins_2.png", one, LocalizedString("0112", "Revive Tolvane x1"), 1,
                         fillIn(spend, one), ShopReviveForCoins));
    // With the video the three-life offer is row 2, without it row 1, which is why a press is
    // judged by the row's type and not by its index.
    if (withVideo) {
        list.push_back(offer("rewarded.png", LocalizedString("0114", "Sponsored"),
                             LocalizedString("0112", "Revive Tolvane x1"), 1,
                             LocalizedString("0117", "Watch a video from our sponsors"),
                             ShopReviveByVideo));
    }
    list.push_back(offer("coins_4.png", three, LocalizedString("0118", "Revive Tolvane x3"), 3,
                         fillIn(spend, three), ShopReviveForCoins));
    return list;
}

std::vector<engine::Vec2> ReviveAlert::rowPlaces(size_t rows, const engine::Size& window) {
    const float cx = window.width / 2.0f;
    const float h = window.height;
    // Three rows form a triangle with the middle one lower. In a 640 by 960 window they stand at
    // (89.12, 700), (320, 532) and (550.88, 700).
    if (rows == 3) {
        return {{cx - kSideRowOffset, h - kUpperRowFromTop},
                {cx, h - kLowerRowFromTop},
                {cx + kSideRowOffset, h - kUpperRowFromTop}};
    }
    std::vector<engine::Vec2> places;
    // Any other count is stacked downwards in the centre: two rows in a 640 by 960 window stand at
    // (320, 700) and (320, 532).
    for (size_t i = 0; i < rows; ++i) {
        places.emplace_back(cx, h - kUpperRowFromTop - kRowPitch * static_cast<float>(i));
    }
    return places;
}

bool ReviveAlert::initReviveAlert(RowCallback revived, RowCallback video) {
    if (!initGenericAlert(LocalizedString("0208", "Game Over"),
                          LocalizedString("0110", "Do you want to revive Tolvane?"),
                          LocalizedString("0111", "Give up"))) {
        return false;
    }
    onRevived = std::move(revived);
    onVideo = std::move(video);
    items = offers(AdsHandler::getShared()->isRewardedVideoAvailable());
    // Copied into the place rule, so each later layout yields the same number of points as there
    // were offers.
    const size_t count = items.size();
    rows = OfferRows::addRows(
        buttonMenu, *layout, items, [count](const engine::Size& v) { return rowPlaces(count, v); },
        [this](int row) { buyPressed(row); });
    coinBox = OfferRows::addCoinBox(buttonMenu);
    return true;
}

// Has three outcomes: a covered coin offer is paid and reported, a video offer is passed on, and a
// coin offer above the balance ends in the refusal at the bottom.
void ReviveAlert::buyPressed(int row) {
    if (!Utils::clickDelayer()) {
        return;
    }
    // The index is checked before use; one outside the rows gives a null row.
    ScrollItem* pressed = row >= 0 && static_cast<size_t>(row) < rows.size()
                              ? rows[static_cast<size_t>(row)]
                              : nullptr;
    const int type = pressed ? pressed->number(ShopKey::kType) : 0;
    if (type == ShopReviveForCoins) {
        const int coins = OfferRows::storedCoins();
        const int price = pressed->number(ShopKey::kValue);
        // An exact balance is enough: 500 coins buy the 500 offer and leave 0, 700 leave 200.
        if (coins >= price) {
            engine::UserDefault* store = engine::UserDefault::getInstance();
            store->setIntegerForKey(SavedKeys::SAVED_COINS, coins - price);
            store->flush();
            // Replaces the stored lives instead of adding to them. Coins and lives are both
            // written before onRevived, so the callback can already read the new values.
            store->setIntegerForKey(SavedKeys::SAVED_LIVES, pressed->number(ShopKey::kCost));
            store->flush();
            if (onRevived) {
                onRevived(pressed);
            }
            return;
        }
    } else if (type == ShopReviveByVideo) {
        // An empty callback is skipped, and the press still ends here without the refusal sound.
        if (onVideo) {
            onVideo(pressed);
        }
        return;
    }
    OfferRows::refuseForCoins(coinBox);
}
