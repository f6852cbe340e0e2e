#pragma once

#include "ui/GenericAlert.h"
#include "ui/ScrollItem.h"

#include <functional>
#include <vector>

class CrystalsBox;

// The offer after the last life: revive once for 500 coins, three times for 1000, or once for
// a rewarded video when one is ready. It does not close itself: the callbacks hand control to
// the level, which removes it.
class ReviveAlert : public GenericAlert {
public:
    using RowCallback = std::function<void(ScrollItem* row)>;

    static constexpr int kOneLifePrice = 500;
    static constexpr int kThreeLivesPrice = 1000;

    static ReviveAlert* createReviveAlert(RowCallback onRevived, RowCallback onVideo);

    // The offers in their order; the video row only when asked for.
    static std::vector<ShopItem> offers(bool withVideo);
    // Where the rows stand on a window of that size.
    static std::vector<engine::Vec2> rowPlaces(size_t rows, const engine::Size& window);

    // A row press (0-based).
    void buyPressed(int row);

    std::vector<ShopItem> items;
    std::vector<ScrollItem*> rows;
    CrystalsBox* coinBox = nullptr;
    RowCallback onRevived;
    RowCallback onVideo;

protected:
    ReviveAlert() = default;
    bool initReviveAlert(RowCallback revived, RowCallback video);
};
