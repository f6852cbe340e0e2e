#pragma once

#include "app/layoutcheck/LayoutCheck.h"

#include <string>
#include <vector>

struct LayoutScreen;

// One screen of the layout check, opened the way the game opens it (the application's own
// start, on a fresh data folder) in one language and window size, headless. Its opening moves
// run without drawing; then one frame is drawn, without the texts, for what lies behind them.
struct LayoutCase {
    const LayoutScreen* screen = nullptr;
    std::string lang;
    int width = 960;
    int height = 640;
    std::string picture; // when set, the frame with its texts is saved there (PNG)
};

struct LayoutCaseResult {
    std::vector<LayoutFault> faults;
    std::string problem; // why nothing could be checked
};

LayoutCaseResult runLayoutCase(const LayoutCase& layoutCase);
