/*
 * Formats a record's fields as one line in a fixed order, writing "(unused)" for a nameless type;
 * snprintf cuts text beyond 159 characters.
 */
#include "tools/levelc/RecordText.h"

#include <cstdio>

std::string recordToText(const LevelRecord& r) {
    const std::string_view name = RecordType::nameOf(r.type);
    char line[160];
    std::snprintf(line, sizeof line, "%-16s type=%d x=%d y=%d x2=%d y2=%d param16=%u param8=%d",
                  name.empty() ? "(unused)" : std::string(name).c_str(), r.type, r.x, r.y, r.x2,
                  r.y2, static_cast<unsigned>(r.param16), r.param8);
    return line;
}
