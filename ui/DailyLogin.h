#pragma once

#include "ui/GenericAlert.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

class CrystalsBox;

// The daily reward: a five-day calendar with the days reached so far. The coins are stored
// before it opens; closing it (OK or the backdrop) shows them arriving once, through the coin
// burst over the menu.
class DailyLogin : public GenericAlert {
public:
    static constexpr float kBoardScale = 1.5f;
    static constexpr int kBurstZ = 15;

    // `day` is the streak day being rewarded (1 to 5); the start day is not used. The burst goes
    // onto `menu`, and `coinBox` (may be null) shows the new balance.
    static DailyLogin* createDailyLogin(int startDate, int day, engine::Node* menu,
                                        CrystalsBox* coinBox = nullptr);

    void closeAlert(engine::Ref* sender, int tag) override;

    int day = 1;
    engine::Sprite* board = nullptr;
    engine::Node* menu = nullptr; // the popup's own parent, which outlives it
    CrystalsBox* coinBox = nullptr;
    bool shown = false;
    bool rewarded = false;

protected:
    DailyLogin() = default;

private:
    bool initDailyLogin(int day, engine::Node* menu, CrystalsBox* coinBox);
    void addCalendar();
    void payReward();
};
