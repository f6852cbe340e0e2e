#pragma once

#include "levelformat/LevelRecord.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// The object file of a level: a count byte, then that many 8-byte records. Only complete
// records present in the data are read, so a short or empty file simply yields fewer records.
// Header-only: the level compiler shares it without linking the game.
namespace LevelFile {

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
