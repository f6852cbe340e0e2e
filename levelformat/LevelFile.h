#pragma once

#include "levelformat/LevelRecord.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The object file of a level: a count byte, then that many 8-byte records. Only complete
// records present in the data are read, so a short or empty file simply yields fewer records.
// Header-only: the level compiler shares it without linking the game.
namespace LevelFile {

// The most a level file can hold that matters: the count byte and 255 records. Bytes after the
// last record are ignored, so a reader never needs more.
inline constexpr size_t kMaxBytes = 1 + 255 * LevelRecord::kSize;

inline std::vector<LevelRecord> parse(std::span<const uint8_t> data) {
    std::vector<LevelRecord> records;
    if (data.empty()) {
        return records;
    }
    const size_t promised = data[0];
    const size_t present = (data.size() - 1) / LevelRecord::kSize;
    const size_t count = std::min(promised, present);
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        records.push_back(LevelRecord::decode(data.data() + 1 + LevelRecord::kSize * i));
    }
    return records;
}

// Why the records cannot make a playable level on a map of mapW x mapH tiles: no hero start,
// or the start in effect (the last one) outside the map. Empty for a playable level.
inline std::string_view unplayable(const std::vector<LevelRecord>& records, int mapW, int mapH) {
    const LevelRecord* start = nullptr;
    for (const LevelRecord& record : records) {
        if (record.type == RecordType::HeroStart) {
            start = &record;
        }
    }
    if (start == nullptr) {
        return "it has no hero start";
    }
    if (start->x < 0 || start->x >= mapW || start->y < 0 || start->y >= mapH) {
        return "its hero start lies outside the map";
    }
    return {};
}

// The caller keeps to 255 records: the count is one byte.
inline std::vector<uint8_t> write(const std::vector<LevelRecord>& records) {
    std::vector<uint8_t> out;
    out.reserve(1 + LevelRecord::kSize * records.size());
    out.push_back(static_cast<uint8_t>(std::min<size_t>(records.size(), 255)));
    for (size_t i = 0; i < records.size() && i < 255; ++i) {
        const auto bytes = records[i].encode();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace LevelFile
