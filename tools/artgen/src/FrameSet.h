#pragma once

#include "Image.h"

#include <map>
#include <string>
#include <vector>

namespace artgen {

// How much of a frame's transparent border may go. Frames whose trim offset feeds a
// physics body are trimmed evenly on opposite sides, so their offset stays (0, 0) and the
// body lands where the figure is drawn.
enum class TrimMode { Full, Centred };

// Every sprite frame of the pack: trimmed, with repeated pictures stored once, then packed
// onto the sheets and written as texture plus property list.
class FrameSet {
public:
    struct Entry {
        std::string name;
        int sourceW = 0;
        int sourceH = 0;
        PixelRect trim; // inside the source frame
        int picture = 0;
    };
    struct Stats {
        int frames = 0;
        int pictures = 0;
        long long textureArea = 0;
        long long decodedBytes = 0;
    };

    // False (with a log line) when the name is already taken.
    bool add(const std::string& name, const Image& img, TrimMode mode);
    bool has(const std::string& name) const { return byName_.count(name) != 0; }
    const std::map<std::string, Entry>& entries() const { return byName_; }
    // The frame as drawn, before trimming (an empty picture for an unknown name).
    Image source(const std::string& name) const;

    // Packs onto sheets main-0 .. main-(count-1) and writes them into dir, previews into
    // previewDir.
    bool write(const std::string& dir, const std::string& previewDir, int sheetCount, int maxSide,
               Stats& stats) const;

private:
    std::map<std::string, Entry> byName_;
    std::vector<Image> pictures_;
    std::multimap<uint64_t, int> pictureByHash_;
};

// Top-left based trim rectangle of the visible pixels; an empty picture keeps 1 x 1.
PixelRect trimRect(const Image& img, TrimMode mode);

} // namespace artgen
