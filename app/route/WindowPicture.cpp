/*
 * Paints a measured run over the level's map: a trail of dots for the hero's route, then for each
 * jump a bar at the take-off and a square at the landing, both in the colour of its window. The
 * trail goes first, so the jump marks cover it where they meet.
 */
#include "app/route/WindowPicture.h"

#include "engine/system/FileUtils.h"
#include "tools/maprender/MapRender.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

namespace route {

namespace {

constexpr int kRouteDot = 6;     // picture pixels, one dot every few frames of the run
constexpr int kRouteEvery = 3;   // frames
constexpr int kRangeHeight = 24; // picture pixels, the take-off range bar under the hero
constexpr int kLandMark = 20;    // picture pixels, the landing square

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour kRoute{255, 255, 255};
constexpr Colour kRouteEdge{20, 20, 20};
constexpr Colour kMissed{230, 30, 30}; // narrower than the goal
constexpr Colour kTight{250, 170, 20}; // under twice the goal
constexpr Colour kForgiving{40, 200, 60};

// With a goal of 6, 5 frames is missed, 6 to 11 tight and 12 forgiving.
Colour colourFor(int frames, int goal) {
    if (frames < goal) {
        return kMissed;
    }
    return frames < 2 * goal ? kTight : kForgiving;
}

// SDL clips the rectangle to the surface, so a mark may hang over the picture's edge.
void fill(SDL_Surface& s, int x, int y, int w, int h, Colour c) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(&s, &rect, SDL_MapRGBA(s.format, c.r, c.g, c.b, 255));
}

// The hero's x when the run pressed `frames` frames before or after its jump press.
float routeX(const WindowReport& report, int64_t frame) {
    // An empty route would make `last` -1, and std::clamp needs its low bound no higher than its
    // high one.
    if (report.route.empty()) {
        return 0.0f;
    }
    const auto last = static_cast<int64_t>(report.route.size()) - 1;
    return report.route[static_cast<size_t>(std::clamp<int64_t>(frame, 0, last))].x;
}

} // namespace

std::string drawWindowPicture(int level, const WindowReport& report, const std::string& pngPath) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.tmx", level);
    const std::string map = engine::FileUtils::getInstance()->getAssetRoot() + name;
    const int goal = windowGoal(level);
    return maprender::renderMapToPng(map, pngPath, [&](SDL_Surface& s) {
        // Map y grows upwards and surface y downwards: in a picture 640 high, y 100 is row 540.
        const auto py = [&s](float y) { return s.h - static_cast<int>(y); };
        for (size_t f = 0; f < report.route.size(); f += kRouteEvery) {
            const RoutePoint& p = report.route[f];
            const int x = static_cast<int>(p.x) - kRouteDot / 2;
            fill(s, x - 1, py(p.y) - kRouteDot / 2 - 1, kRouteDot + 2, kRouteDot + 2, kRouteEdge);
            fill(s, x, py(p.y) - kRouteDot / 2, kRouteDot, kRouteDot, kRoute);
        }
        for (const JumpWindow& jump : report.jumps) {
            const Colour c = colourFor(jump.frames(), goal);
            // Signed, so that a press at frame 2 less 5 earlier gives -3, which routeX clamps to
            // frame 0, instead of wrapping round.
            const auto press = static_cast<int64_t>(jump.pressFrame);
            const int from = static_cast<int>(routeX(report, press - jump.earlier));
            const int to = static_cast<int>(routeX(report, press + jump.later));
            // At least 4 pixels wide, so the bar still shows when both ends fall on the same x.
            fill(s, from, py(jump.takeOffY), std::max(to - from, 4), kRangeHeight, c);
            fill(s, static_cast<int>(jump.landX) - kLandMark / 2, py(jump.landY) - kLandMark / 2,
                 kLandMark, kLandMark, c);
        }
    });
}

} // namespace route
