#pragma once

#include "levelformat/LevelRecord.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

// Whether the places a level puts the hero (its start, and the checkpoints he restarts from)
// leave him room, or put him into a floor or a wall. Map pixels, y up, as the game builds the
// level; header-only, so that the level compiler shares it without linking the game.
namespace HeroRoom {

struct Box {
    double minX, minY, maxX, maxY;
};

// The hero's frame as the art pack draws every look of him, and his body's bounds within it
// (the outline of the hero's body, as shares of the frame around its centre).
inline constexpr double kHeroWidth = 128.0;
inline constexpr double kHeroHeight = 160.0;
inline constexpr double kBodyLeft = -0.475, kBodyRight = -0.125; // of the width
inline constexpr double kBodyBottom = -0.2, kBodyTop = 0.5;      // of the height
// Overlap allowed before the hero counts as inside something: the game's own settling.
inline constexpr double kFewPixels = 6.0;
// A checkpoint restarts the hero this far above its record's cell reference point.
inline constexpr double kCheckpointLift = 40.0;

inline Box heroAt(double x, double y) {
    return {x + kBodyLeft * kHeroWidth, y + kBodyBottom * kHeroHeight, x + kBodyRight * kHeroWidth,
            y + kBodyTop * kHeroHeight};
}

// The map's row of a record line (lines count from the top, rows from the bottom).
inline double rowOf(int line, int mapHeight) {
    return std::trunc(static_cast<double>(mapHeight) - 1.0 - line);
}

// The solid box of a floor or a wall record, as the level builder makes it; none for others.
inline std::optional<Box> terrainBox(const LevelRecord& r, double tw, double th, int mapHeight) {
    const int minX = std::min<int>(r.x, r.x2);
    const int maxX = std::max<int>(r.x, r.x2);
    const double row = rowOf(r.y, mapHeight);
    const double row2 = rowOf(r.y2, mapHeight);
    switch (r.type) {
    case RecordType::FloorLow:
    case RecordType::FloorHigh: {
        const double share = r.type == RecordType::FloorLow ? 0.65 : 0.9;
        const double bottom = th * row - 0.1 * th;
        return Box{tw * minX, bottom, tw * (maxX + 1), bottom + std::floor(share * th)};
    }
    case RecordType::WallLeft:
    case RecordType::WallRight: {
        const double left = tw * r.x + (r.type == RecordType::WallLeft ? 0.0 : tw / 2.0);
        const double bottom = th * std::min(row, row2) - 0.5 * th;
        const double height = th * (std::fabs(row - row2) + 2.0);
        return Box{left, bottom, left + std::floor(tw / 2.0), bottom + height};
    }
    default:
        return std::nullopt;
    }
}

// Where the hero stands at a start or a checkpoint record; none for other records.
inline std::optional<Box> heroOf(const LevelRecord& r, double tw, double th, int mapHeight) {
    const double x = tw * r.x + tw / 2.0;
    const double row = rowOf(r.y, mapHeight);
    switch (r.type) {
    case RecordType::HeroStart:
        return heroAt(x, th * row + th / 2.0);
    case RecordType::Checkpoint:
        return heroAt(x, th * row + kCheckpointLift);
    default:
        return std::nullopt;
    }
}

// How deep the hero is inside a terrain box: in a wall, by the smaller of the two overlaps;
// in a floor, by how far his feet lie under its top, while they are above its bottom (under
// it, he passes up through the floor, as the floors are made to be passed).
inline double depthIn(const Box& hero, const Box& box, bool wall) {
    const double across = std::min(hero.maxX, box.maxX) - std::max(hero.minX, box.minX);
    const double upright = std::min(hero.maxY, box.maxY) - std::max(hero.minY, box.minY);
    if (across <= 0.0 || upright <= 0.0) {
        return 0.0;
    }
    if (wall) {
        return std::min(across, upright);
    }
    return hero.minY > box.minY ? box.maxY - hero.minY : 0.0;
}

struct Trap {
    size_t place;   // the start or checkpoint record
    size_t terrain; // the floor or wall it puts the hero into
    double depth;   // map pixels
};

// Every start and checkpoint record that leaves the hero more than a few pixels inside a
// floor or a wall, with the deepest such terrain record.
inline std::vector<Trap> traps(const std::vector<LevelRecord>& records, double tw, double th,
                               int mapHeight) {
    std::vector<Trap> found;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::optional<Box> hero = heroOf(records[i], tw, th, mapHeight);
        if (!hero) {
            continue;
        }
        Trap deepest{i, 0, 0.0};
        for (size_t k = 0; k < records.size(); ++k) {
            const std::optional<Box> box = terrainBox(records[k], tw, th, mapHeight);
            if (!box) {
                continue;
            }
            const bool wall =
                records[k].type == RecordType::WallLeft || records[k].type == RecordType::WallRight;
            const double depth = depthIn(*hero, *box, wall);
            if (depth > deepest.depth) {
                deepest = {i, k, depth};
            }
        }
        if (deepest.depth > kFewPixels) {
            found.push_back(deepest);
        }
    }
    return found;
}

// "hero_start (3, 7) leaves the hero 40 px inside floor_low (0..9, 8)".
inline std::string describe(const Trap& trap, const std::vector<LevelRecord>& records) {
    const auto cell = [](const LevelRecord& r, bool span) {
        std::string text = "(" + std::to_string(r.x);
        if (span && r.x2 != r.x) {
            text += ".." + std::to_string(r.x2);
        }
        text += ", " + std::to_string(r.y);
        if (span && r.y2 != r.y) {
            text += ".." + std::to_string(r.y2);
        }
        return text + ")";
    };
    const LevelRecord& place = records[trap.place];
    const LevelRecord& terrain = records[trap.terrain];
    return std::string(RecordType::nameOf(place.type)) + " " + cell(place, false) +
           " leaves the hero " + std::to_string(static_cast<int>(std::lround(trap.depth))) +
           " px inside " + std::string(RecordType::nameOf(terrain.type)) + " " +
           cell(terrain, true);
}

} // namespace HeroRoom
