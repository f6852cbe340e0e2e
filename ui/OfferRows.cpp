/*
 * Builds the rows of an offer, animates them in and answers a purchase that costs too much. The
 * caller supplies a function giving the row centres for a window size; it is asked again whenever
 * the layout places things, so positions and scale follow a resize. Both come from the same scale
 * factor, which keeps the gaps in proportion to the rows.
 */
#include "ui/OfferRows.h"

#include "engine/action/DelayTime.h"
#include "engine/action/EaseExponential.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Menu.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/CrystalsBox.h"

#include <algorithm>

namespace OfferRows {

namespace {

constexpr float kSwellSeconds = 0.15f;
constexpr float kSwellFactor = 1.25f;
constexpr int kSwellTag = 4501;
constexpr float kRowMargin = 10.0f; // points between the rows and the window's sides

// The rows at full size where the window is wide enough, else shrunk together about the
// window's centre until they fit its width (a narrow window would cut the outer ones).
float rowScale(const std::vector<engine::Vec2>& places, const engine::Size& visible) {
    if (places.empty()) {
        return 1.0f;
    }
    float minX = places.front().x;
    float maxX = minX;
    for (const engine::Vec2& at : places) {
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
    }
    // The places are row centres, so half a row is added at each end. With centres 600 apart and
    // rows 300 wide the span is 900; a window of 470 leaves 450 between the margins, so the scale
    // is 0.5.
    const float span = maxX - minX + ScrollItem::kWidth;
    return std::min(1.0f, (visible.width - 2.0f * kRowMargin) / span);
}

std::vector<engine::Vec2> fitted(const Places& places, const engine::Size& visible) {
    std::vector<engine::Vec2> all = places(visible);
    const float scale = rowScale(all, visible);
    const float cx = visible.width / 2.0f;
    for (engine::Vec2& at : all) {
        at.x = cx + (at.x - cx) * scale;
    }
    return all;
}

} // namespace

std::vector<ScrollItem*> addRows(engine::Menu* menu, ScreenLayout& layout,
                                 const std::vector<ShopItem>& items, const Places& places,
                                 const std::function<void(int)>& onPress) {
    const float h = layout.visible().height;
    const size_t count = std::min(items.size(), places(layout.visible()).size());
    std::vector<ScrollItem*> rows;
    for (size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        ScrollItem* row = ScrollItem::createScrollItem(
            items[i], index + 1, [onPress, index](engine::Ref*) { onPress(index); });
        if (!row) {
            continue;
        }
        // Holds its own copy of places, because the layout calls it after addRows has returned.
        // For every size places must give at least `count` entries, as the index is not checked.
        const auto place = [places, i](const engine::Size& v) { return fitted(places, v)[i]; };
        const engine::Vec2 at = place(layout.visible());
        menu->addChild(row);
        // Row 2 waits 0.1 + 2 * 0.1 = 0.3 s. All slides take equally long, so later rows, which
        // start lower, move faster.
        layout.slide(
            row, place, engine::Vec2(at.x, at.y - static_cast<float>(index + 1) * h),
            kWaitSeconds + kStaggerSeconds * static_cast<float>(i), kSlideSeconds,
            [](engine::ActionInterval* move) { return engine::EaseExponentialOut::create(move); });
        rows.push_back(row);
    }
    // Takes the scale from the raw places, not the fitted ones, which are already squeezed and
    // would give a different factor. The row pointers are plain, so the rows must live as long as
    // the layout uses this.
    layout.fit([rows, places](const engine::Size& v) {
        const float scale = rowScale(places(v), v);
        for (ScrollItem* row : rows) {
            row->setScale(scale);
        }
    });
    return rows;
}

CrystalsBox* addCoinBox(engine::Menu* menu) {
    CrystalsBox* box = CrystalsBox::createCrystalsBox(true);
    if (box) {
        menu->addChild(box);
    }
    return box;
}

int storedCoins() {
    return engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_COINS, 0);
}

void refuseForCoins(CrystalsBox* coinBox) {
    Utils::playSound("sfx_chimes.mp3");
    if (!coinBox) {
        return;
    }
    // A second refusal during a swell starts over from the normal size; otherwise two swells would
    // pull at the scale together.
    coinBox->stopActionByTag(kSwellTag);
    coinBox->setScale(CrystalsBox::kScale);
    auto* swell = engine::Sequence::create(
        {engine::ScaleTo::create(kSwellSeconds, CrystalsBox::kScale * kSwellFactor),
         engine::ScaleTo::create(kSwellSeconds, CrystalsBox::kScale)});
    swell->setTag(kSwellTag);
    coinBox->runAction(swell);
}

} // namespace OfferRows
