/*
 * Offers to open one level for a fixed number of coins. The init describes the offer as a single
 * map and has it turned into a row whose press comes back with its position. The press handler
 * reads type and price from that row, compares the price with the stored coins, and either records
 * the purchase and tells the listener or shows the refusal on the coin box.
 */
#include "ui/SkipAlert.h"

#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "services/LocalizedString.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/OfferRows.h"
#include "ui/PopupText.h"

#include <algorithm>
#include <string>
#include <utility>

SkipAlert* SkipAlert::createSkipAlert(int level, UnlockedCallback onUnlocked) {
    auto* alert = new SkipAlert();
    if (!alert->initSkipAlert(level, std::move(onUnlocked))) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool SkipAlert::initSkipAlert(int offeredLevel, UnlockedCallback unlocked) {
    if (!initGenericAlert(LocalizedString("0120", "Skip a level"),
                          LocalizedString("0121", "You can skip a level, if you cannot pass it"),
                          LocalizedString("0102", "Cancel"))) {
        return false;
    }
    level = offeredLevel;
    onUnlocked = std::move(unlocked);
    // The press handler parses this text back into the price, so it must stay plain digits:
    // "1,000" would read as 0.
    const std::string price = std::to_string(kPrice);
    items = {{{ShopKey::kIcon, "coins_2.png"},
              {ShopKey::kValue, price},
              {ShopKey::kTitle, fillIn(LocalizedString("0122", "Play level %d"), level)},
              {ShopKey::kFlag, ""},
              {ShopKey::kCost, "cost"},
              {ShopKey::kDesc, fillIn(LocalizedString("0113", "Spend %s coins"), price)},
              {ShopKey::kType, std::to_string(ShopUnlockLevel)}}};
    rows = OfferRows::addRows(
        buttonMenu, *layout, items,
        [](const engine::Size& v) {
            // One position for the one offer: in an area of 640 by 1136 the row goes to 320, 836.
            return std::vector<engine::Vec2>{{v.width / 2.0f, v.height - kRowFromTop}};
        },
        [this](int row) { buyPressed(row); });
    coinBox = OfferRows::addCoinBox(buttonMenu);
    return true;
}

void SkipAlert::buyPressed(int row) {
    if (!Utils::clickDelayer()) {
        return;
    }
    // A position outside the rows gives null and ends in the refusal below, like a row of another
    // type.
    ScrollItem* pressed = row >= 0 && static_cast<size_t>(row) < rows.size()
                              ? rows[static_cast<size_t>(row)]
                              : nullptr;
    if (pressed && pressed->number(ShopKey::kType) == ShopUnlockLevel) {
        const int coins = OfferRows::storedCoins();
        const int price = pressed->number(ShopKey::kValue);
        // Having exactly the price is enough: 1000 coins buy the level and leave 0.
        if (coins >= price) {
            skipLevel(coins, price);
            return;
        }
    }
    OfferRows::refuseForCoins(coinBox);
}

void SkipAlert::skipLevel(int coins, int price) {
    // The level before the offered one counts as completed with one star, which opens it.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(SavedKeys::SAVED_COINS, coins - price);
    const int maxLevel = store->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 1);
    // Never lowers the saved progress: for offered level 8, a saved 5 becomes 7, but a saved 9
    // stays 9.
    store->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, std::max(maxLevel, level - 1));
    store->flush();
    Utils::setStarsForLevel(level - 1, 1);
    // Comes last, so a listener that reads the saved coins or progress finds the new values.
    if (onUnlocked) {
        onUnlocked(level);
    }
}
