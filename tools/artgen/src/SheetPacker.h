#pragma once

#include <vector>

namespace artgen {

// Places rectangles on a fixed number of sheets of bounded size, shelf by shelf, tallest
// first. The sheets are kept as short as the count allows, so the texture area stays small.
class SheetPacker {
public:
    struct Placement {
        int sheet = -1;
        int x = 0;
        int y = 0;
    };
    struct Sheet {
        int width = 0;
        int height = 0;
    };

    SheetPacker(int sheetCount, int maxSide, int padding)
        : sheetCount_(sheetCount), maxSide_(maxSide), padding_(padding) {}

    // False when the rectangles cannot fit on the sheets at the maximum size.
    bool pack(const std::vector<std::pair<int, int>>& sizes);

    const std::vector<Placement>& placements() const { return placements_; }
    const std::vector<Sheet>& sheets() const { return sheets_; }

private:
    bool tryPack(const std::vector<int>& order, const std::vector<std::pair<int, int>>& sizes,
                 int heightLimit);

    int sheetCount_;
    int maxSide_;
    int padding_;
    std::vector<Placement> placements_;
    std::vector<Sheet> sheets_;
};

} // namespace artgen
