#pragma once

#include <set>
#include <string>
#include <vector>

namespace artgen {

// What the generated sheets hold, read back from their property lists.
struct SheetInfo {
    std::string plist;
    std::string texture;
    int format = 0;
    int width = 0;
    int height = 0;
    struct Frame {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
        double offsetX = 0, offsetY = 0;
        int sourceW = 0, sourceH = 0;
    };
    std::vector<Frame> frames;
};

struct PackIndex {
    bool ok = false;
    std::string error;
    std::vector<SheetInfo> sheets;
    std::set<std::string> frames;

    // Reads main-0.plist .. main-(count-1).plist from the asset folder.
    static PackIndex load(const std::string& assetDir, int count);
};

// One "{a,b}" or "{{a,b},{c,d}}" list of numbers; false when the text is not of that shape.
bool parseNumberList(const std::string& text, std::vector<double>& out);

} // namespace artgen
