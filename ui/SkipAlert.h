#pragma once

#include "ui/GenericAlert.h"
#include "ui/ScrollItem.h"

#include <functional>
#include <vector>

class CrystalsBox;

// The level map's offer to unlock the next locked level for coins.
class SkipAlert : public GenericAlert {
public:
    using UnlockedCallback = std::function<void(int level)>;

    static constexpr int kPrice = 1000;
    static constexpr float kRowFromTop = 300.0f;

    static SkipAlert* createSkipAlert(int level, UnlockedCallback onUnlocked);

    // A row press (0-based).
    void buyPressed(int row);

    int level = 0;
    std::vector<ShopItem> items;
    std::vector<ScrollItem*> rows;
    CrystalsBox* coinBox = nullptr;
    UnlockedCallback onUnlocked;

protected:
    SkipAlert() = default;
    bool initSkipAlert(int offeredLevel, UnlockedCallback unlocked);

private:
    void skipLevel(int coins, int price);
};
