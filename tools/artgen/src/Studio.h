#pragma once

#include "Canvas.h"
#include "FrameSet.h"

#include <functional>
#include <string>

namespace artgen {

// Frame geometry the body formulas speak in: origin at the frame's centre, y up.
struct FrameGeom {
    int w;
    int h;
    double x(double cx) const { return w / 2.0 + cx; } // to canvas x
    double y(double cy) const { return h / 2.0 - cy; } // to canvas y
};

// Draws subjects into the frame set. An animation of n frames is drawn from a pose value
// per frame; frames that share a pose are drawn once and share their pixels.
class Studio {
public:
    using Painter = std::function<void(Canvas&, double pose)>;
    using PoseOf = std::function<double(int frame)>;

    explicit Studio(FrameSet& frames) : frames_(frames) {}

    // One still frame.
    void still(const std::string& name, int w, int h, TrimMode mode,
               const std::function<void(Canvas&)>& paint);
    // Frames pattern first..last. Frame number "first" is trimmed with firstMode (the one a
    // body may be built from), the others with restMode.
    void anim(const std::string& pattern, int first, int last, int w, int h, TrimMode firstMode,
              TrimMode restMode, const PoseOf& pose, const Painter& paint);

    FrameSet& frames() { return frames_; }
    bool ok() const { return ok_; }

private:
    FrameSet& frames_;
    bool ok_ = true;
};

// The phase 0..1 of frame i (first..last) in a loop, held for steps of `poses` pictures.
double loopPhase(int i, int first, int last, int poses);
// 0..1 from the first to the last frame, in `poses` steps (the last frame reaches 1).
double oncePhase(int i, int first, int last, int poses);

} // namespace artgen
