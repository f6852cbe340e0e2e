/*
 * Puts one number into a pattern in a single left-to-right pass.
 */
#include "services/TextFormat.h"

std::string formatWithNumber(std::string_view pattern, int value) {
    std::string out;
    // Eleven characters hold the longest int, "-2147483648".
    out.reserve(pattern.size() + 11);
    bool placed = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            // A second "%d" falls through and is copied: "%d of %d" with 3 gives "3 of %d".
            if (next == 'd' && !placed) {
                out += std::to_string(value);
                placed = true;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}
