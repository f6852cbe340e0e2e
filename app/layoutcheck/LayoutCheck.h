#pragma once

#include "engine/core/Rect.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class OffscreenRenderer;
} // namespace engine

// What a player would see wrong on one frame: texts cut by their box, their button or the
// window, buttons on top of each other or of the level's head-up display, and texts too faint
// against what lies behind them.
struct LayoutFault {
    std::string node; // which piece, as a player would point at it
    std::string what;
};

class LayoutCheck {
public:
    // WCAG 2.1 AA for normal text.
    static constexpr double kMinContrast = 4.5;
    // An outline at least this thick (points) is what the text's fill is read against.
    static constexpr int kReadableOutline = 2;
    // Overlaps and overhangs smaller than this (points) are anti-aliased edges, not faults.
    static constexpr float kSlack = 2.0f;

    // The contrast ratio of two sRGB colours (0xRRGGBB), 1 to 21.
    static double contrastRatio(unsigned rgbA, unsigned rgbB);

    // Checks the tree under `root` as it stands. `background` holds the same frame drawn with
    // every label hidden (what each text lies on); null skips the contrast check. `window` is
    // the visible area in design points.
    static std::vector<LayoutFault> check(engine::Node* root,
                                          const engine::OffscreenRenderer* background,
                                          const engine::Rect& window);

    // Hides every visible label under root (for the background frame) and shows them again.
    static std::vector<engine::Node*> hideLabels(engine::Node* root);
    static void showAgain(const std::vector<engine::Node*>& hidden);
};
