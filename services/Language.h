#pragma once

#include <string>

// The languages the game ships, numbered as the device-language query numbers them.
struct Language {
    int number;
    const char* code; // stored in Utils::languageCode
    const char* file; // packaged asset holding its texts
};

namespace Languages {
inline constexpr int kEnglish = 0;
inline constexpr int kArabic = 12;

// Any number the game does not know reads as English.
const Language& forNumber(int number);
// The language of a code such as "de" (a region or encoding after it, "de_AT.UTF-8", is
// ignored); null for a language the game does not ship.
const Language* forCode(const std::string& code);
} // namespace Languages
