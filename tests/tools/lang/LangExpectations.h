#pragma once

#include <map>
#include <ostream>
#include <string>

// What the language files must hold, shared by the file checks and the lookup checks.
namespace lang_expect {

// Every key the game looks up, with the English text its callers pass along; empty for the
// keys whose text is the file's own (the two web addresses and the credits).
const std::map<std::string, std::string>& englishTexts();

struct LanguageCase {
    int number;          // as the device-language query numbers it
    const char* code;    // file suffix and Utils::languageCode
    const char* ownName; // key 0313
};
extern const LanguageCase kLanguages[8];
inline void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.code;
}

// A file of the generated pack (TOLVANE_ASSET_DIR); empty, with a test failure, when missing.
std::string readPackFile(const std::string& name);

} // namespace lang_expect
