#pragma once

#include <string>

namespace tolvane::test {

// Names each case of a parameterised suite after its `name` field. Spaces become underscores:
// test names must be identifiers.
struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    }
};

} // namespace tolvane::test
