#pragma once

#include "engine/core/Vec2.h"
#include "ui/ScreenLayout.h"
#include "ui/ScrollItem.h"

#include <functional>
#include <vector>

namespace engine {
class Menu;
}
class CrystalsBox;

// What the revive and skip offers share: their rows sliding in, the coin box, and the answer
// to a purchase the balance cannot pay for.
namespace OfferRows {

inline constexpr float kWaitSeconds = 0.1f;    // before the first row moves
inline constexpr float kStaggerSeconds = 0.1f; // between rows
inline constexpr float kSlideSeconds = 0.2f;

// The rows' places for a visible size, row by row.
using Places = std::function<std::vector<engine::Vec2>(const engine::Size& visible)>;

// Adds the rows to menu, each starting (i + 1) window heights below its place and sliding up,
// placed by layout; pressing row i calls onPress(i).
std::vector<ScrollItem*> addRows(engine::Menu* menu, ScreenLayout& layout,
                                 const std::vector<ShopItem>& items, const Places& places,
                                 const std::function<void(int)>& onPress);
CrystalsBox* addCoinBox(engine::Menu* menu);
int storedCoins();
// Nothing is spent: the chimes, and the coin box swells once to show where the balance is.
void refuseForCoins(CrystalsBox* coinBox);

} // namespace OfferRows
