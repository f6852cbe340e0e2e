#pragma once

#include "levelformat/LevelRecord.h"

#include <string>
#include <vector>

// Reads the records of a level source: a Tiled map whose object layer "records" holds one
// object per record. The object's type (or class) is the record type, as a number or a name
// from RecordType::kNames; its tile cell gives x and y; properties x2, y2, param16 and param8
// give the rest, and the object's own rectangle may give the second cell.
struct LevelSourceResult {
    std::vector<LevelRecord> records;
    std::vector<std::string> warnings;
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

class LevelSource {
public:
    static LevelSourceResult compileFile(const std::string& path);
    static LevelSourceResult compileText(const std::string& xml, const std::string& sourceName);
};
