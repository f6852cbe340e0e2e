/*
 * Finds a compact layout by trial: pack() sorts the rectangles and searches for a sheet height,
 * and tryPack() lays them out on shelves for one given height. Both work on placements_ and
 * sheets_, which each trial rebuilds from scratch, so the results count only after pack() has
 * returned true. Placements keep the caller's index, not the sorted order.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace artgen {

bool SheetPacker::tryPack(const std::vector<int>& order,
                          const std::vector<std::pair<int, int>>& sizes, int heightLimit) {
    placements_.assign(sizes.size(), Placement{});
    sheets_.assign(size_t(sheetCount_), Sheet{});
    int sheet = 0;
    int shelfY = 0, shelfH = 0, cursorX = 0;
    for (int i : order) {
        int w = sizes[size_t(i)].first + padding_;
        int h = sizes[size_t(i)].second + padding_;
        if (w > maxSide_ || h > heightLimit) {
            return false;
        }
        if (cursorX + w > maxSide_) { // next shelf
            shelfY += shelfH;
            cursorX = 0;
            shelfH = 0;
        }
        if (shelfY + h > heightLimit) { // next sheet
            ++sheet;
            shelfY = 0;
            cursorX = 0;
            shelfH = 0;
            if (sheet >= sheetCount_) {
                return false;
            }
        }
        // Padding is split around the rectangle: with padding 4, a 30 x 20 picture takes a 34 x 24
        // cell and starts 2 px inside it.
        placements_[size_t(i)] = {sheet, cursorX + padding_ / 2, shelfY + padding_ / 2};
        cursorX += w;
        shelfH = std::max(shelfH, h);
        Sheet& s = sheets_[size_t(sheet)];
        s.width = std::max(s.width, cursorX);
        s.height = std::max(s.height, shelfY + shelfH);
    }
    return true;
}

bool SheetPacker::pack(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&sizes](int a, int b) {
        const auto& sa = sizes[size_t(a)];
        const auto& sb = sizes[size_t(b)];
        if (sa.second != sb.second) {
            return sa.second > sb.second;
        }
        return sa.first > sb.first;
    });
    // The lowest common sheet height that still holds everything.
    int lo = 1, hi = maxSide_;
    if (!tryPack(order, sizes, hi)) {
        return false;
    }
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (tryPack(order, sizes, mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    // The last trial may have been a failed one, leaving a partial layout, so the chosen height is
    // laid out again.
    tryPack(order, sizes, hi);
    for (Sheet& s : sheets_) { // whole multiples of 4 texels
        // 130 becomes 132, and an unused sheet becomes 4 x 4.
        s.width = std::max(4, (s.width + 3) / 4 * 4);
        s.height = std::max(4, (s.height + 3) / 4 * 4);
    }
    return true;
}

} // namespace artgen
