// The language files the pack ships, read by the game's own parser.
#include "services/Language.h"
#include "services/LanguageFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Reads in binary mode so that line endings reach the parser unchanged. A file that cannot be
// opened gives an empty text here, not an error.
std::string readShipped(const char* file) {
    std::ifstream in(std::filesystem::path(TOLVANE_SOURCE_DIR) / "tools/artgen/lang" / file,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// English is the reference: its own texts are spot-checked first, then each other language must
// have all of its keys. Extra keys in a translation are not looked for.
TEST(ShippedLanguageFiles, EveryLanguageHasTheEnglishKeysWithTexts) {
    const auto english = LanguageFile::parse(readShipped("Localized_en"));
    ASSERT_TRUE(english.error.empty()) << english.error;
    EXPECT_EQ(english.entries.at("0104"), "OPTIONS");
    EXPECT_EQ(english.entries.at("0113"), "Spend %s coins");
    EXPECT_EQ(english.entries.at("0313"), "English");
    // rfind() with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(english.entries.at("0309").rfind("https://", 0), 0u); // the address survives
    EXPECT_NE(english.entries.at("0312").find('\n'), std::string::npos);
    for (int number : {2, 3, 4, 5, 7, 11, 12}) {
        const Language& language = Languages::forNumber(number);
        const auto parsed = LanguageFile::parse(readShipped(language.file));
        ASSERT_TRUE(parsed.error.empty()) << language.file;
        for (const auto& [key, text] : english.entries) {
            // An ASSERT, because at() on the next line would throw for a missing key.
            ASSERT_EQ(parsed.entries.count(key), 1u) << language.file << " lacks " << key;
            EXPECT_FALSE(parsed.entries.at(key).empty()) << language.file << " " << key;
        }
    }
}

} // namespace
