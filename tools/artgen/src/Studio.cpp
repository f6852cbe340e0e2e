/*
 * Runs paint callbacks on fresh canvases and passes the images to the frame set. Each add() is
 * evaluated before the old flag, so a failure is remembered without stopping later frames. The
 * phase functions turn frame numbers into the pose values anim() expects.
 */
#include "Studio.h"

#include "AssetNames.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace artgen {

namespace {

// ARTGEN_DUMP=<dir> with ARTGEN_DUMP_MATCH=<text> writes the untrimmed frames whose names
// hold the text, for looking at single pictures at full size.
void dumpIfAsked(const std::string& name, const Image& img) {
    const char* dir = std::getenv("ARTGEN_DUMP");
    const char* match = std::getenv("ARTGEN_DUMP_MATCH");
    if (dir && match && name.find(match) != std::string::npos) {
        writePng(img, std::string(dir) + "/" + name);
    }
}

} // namespace

void Studio::still(const std::string& name, int w, int h, TrimMode mode,
                   const std::function<void(Canvas&)>& paint) {
    Canvas c(w, h);
    paint(c);
    Image img = c.take();
    dumpIfAsked(name, img);
    ok_ = frames_.add(name, img, mode) && ok_;
}

void Studio::anim(const std::string& pattern, int first, int last, int w, int h, TrimMode firstMode,
                  TrimMode restMode, const PoseOf& pose, const Painter& paint) {
    // Keyed by the exact double, so frames share a picture only if the pose function returns
    // identical values; the stepped phases below do.
    std::map<double, Image> drawn;
    for (int i = first; i <= last; ++i) {
        double p = pose(i);
        auto it = drawn.find(p);
        if (it == drawn.end()) {
            Canvas c(w, h);
            paint(c, p);
            it = drawn.emplace(p, c.take()).first;
        }
        dumpIfAsked(formatNumbered(pattern, i), it->second);
        ok_ = frames_.add(formatNumbered(pattern, i), it->second,
                          i == first ? firstMode : restMode) &&
              ok_;
    }
}

double loopPhase(int i, int first, int last, int poses) {
    int n = last - first + 1;
    if (n <= 1) {
        return 0;
    }
    int k = poses < n ? poses : n;
    // Frames 1..20 with 10 poses: frame 3 gives 0.1 and frame 20 gives 0.9. 1 is left out because
    // it would repeat phase 0.
    int step = (i - first) * k / n;
    return double(step) / k;
}

double oncePhase(int i, int first, int last, int poses) {
    int n = last - first + 1;
    if (n <= 1) {
        return 1;
    }
    int k = poses < n ? poses : n;
    // Frames 1..10 with 3 poses yield 0, 0.5 and 1.
    double t = double(i - first) / (n - 1);
    return std::round(t * (k - 1)) / (k - 1);
}

} // namespace artgen
