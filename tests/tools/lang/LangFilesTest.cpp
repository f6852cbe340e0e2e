// The eight language files of the pack: every key the game asks for, the English texts as the
// callers write them, real translations, and lines that all survive the file format's rules.
#include "services/LanguageFile.h"
#include "tests/tools/lang/LangExpectations.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

using lang_expect::englishTexts;
using lang_expect::kLanguages;
using lang_expect::LanguageCase;
using lang_expect::readPackFile;

namespace {

// The top bits of the first byte give the length of a sequence, and each following byte must start
// with the bits 10. For 0xC3 0xA7, 0xC3 >> 5 is 6, so the length is 2, and 0xA7 >> 6 is 2, so it
// passes. This checks the form of the sequences, not which characters they stand for.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xe  ? 3
                              : (c >> 3) == 0x1e ? 4
                                                 : 0;
        // Zero means the byte cannot start a sequence. The second test catches a sequence cut off
        // by the end of the text and keeps the loop below inside the string.
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// The file's lines as the game reads them: its final line feed is never read.
std::vector<std::string_view> linesOf(std::string_view file) {
    // The views point into the caller's text, so that text must outlive the returned list.
    std::vector<std::string_view> lines;
    if (file.empty()) {
        return lines;
    }
    file.remove_suffix(1);
    for (std::size_t start = 0;;) {
        const std::size_t end = file.find('\n', start);
        // Without another line feed, end is npos and substr takes everything that is left as the
        // last line.
        lines.push_back(file.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::map<std::string, std::string> tableOf(const std::string& file) {
    return LanguageFile::parse(file).entries;
}

// The printf conversions of a text, in order: a translation must keep them all.
std::string placeholders(const std::string& s) {
    std::string out;
    // Stopping one short leaves room for the two characters taken, so a lone % at the end is
    // ignored. "+%d Coins!" gives "%d", and two conversions in swapped order give a different
    // string.
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '%') {
            out += s.substr(i, 2);
            ++i;
        }
    }
    return out;
}

// Each test runs once per language, with that language's raw bytes, its parsed table and the
// English table for comparison.
class LanguageFileTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        file_ = readPackFile(std::string("Localized_") + GetParam().code);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may call
        // file_.back() without checking for an empty file.
        ASSERT_FALSE(file_.empty());
        table_ = tableOf(file_);
        english_ = tableOf(readPackFile("Localized_en"));
    }
    std::string file_;
    std::map<std::string, std::string> table_;
    std::map<std::string, std::string> english_;
};

} // namespace

TEST(LanguageFiles, EnglishHoldsTheCallersTexts) {
    const auto table = tableOf(readPackFile("Localized_en"));
    for (const auto& [key, text] : englishTexts()) {
        if (text.empty()) {
            continue;
        }
        // at throws on a missing key, so presence is asserted first to name the key in the
        // failure.
        ASSERT_TRUE(table.count(key)) << key;
        EXPECT_EQ(table.at(key), text) << key;
    }
}

TEST_P(LanguageFileTest, EveryLineLandsOrIsAComment) {
    EXPECT_EQ(file_.back(), '\n') << "the last byte is never read";
    EXPECT_EQ(file_.find('\r'), std::string::npos) << "a carriage return would end up in a value";
    EXPECT_EQ(file_.find('\0'), std::string::npos);
    EXPECT_TRUE(validUtf8(file_));

    int comments = 0;
    int addresses = 0;
    std::set<std::string> keys;
    for (const std::string_view line : linesOf(file_)) {
        std::string key;
        std::string value;
        if (line.empty()) {
            continue;
        }
        // The three branches sort the lines that are not blank: those that give no pair must be
        // real comments, those whose key was seen before are failures, and the rest are pairs.
        if (!LanguageFile::parseLine(line, key, value)) {
            // A pair with "//" or "/*" in its text reads as a comment and is silently lost.
            EXPECT_TRUE(line.starts_with("//") || line.starts_with("/*"))
                << "line is lost: " << line;
            ++comments;
        } else if (!keys.insert(key).second) {
            ADD_FAILURE() << "line is lost, its key came before: " << line;
        } else if (line.find("://") != std::string_view::npos) {
            ++addresses;
        }
    }
    EXPECT_GE(comments, 1);
    // An address contains "//", which otherwise marks a comment. Counting at least one shows that
    // such pairs get through parseLine.
    EXPECT_GE(addresses, 1);
}

TEST_P(LanguageFileTest, HoldsEveryKeyWithItsPlaceholders) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table_) {
        keys.insert(key);
        // This loop catches keys the expected table does not know; the next one catches expected
        // keys the file lacks.
        EXPECT_TRUE(englishTexts().count(key)) << "unknown key " << key;
    }
    for (const auto& [key, text] : englishTexts()) {
        ASSERT_TRUE(table_.count(key)) << "missing " << key;
        const std::string& value = table_.at(key);
        EXPECT_FALSE(value.empty()) << key << " would show as its key";
        EXPECT_NE(value.front(), ' ') << key;
        EXPECT_NE(value.back(), ' ') << key;
        // The comparison is with the English file rather than with englishTexts, whose entry may
        // be empty.
        EXPECT_EQ(placeholders(value), placeholders(english_.at(key))) << key << ": " << value;
    }
}

TEST_P(LanguageFileTest, LinksCreditsAndOwnName) {
    const auto& t = table_;
    for (const char* key : {"0309", "0311"}) {
        ASSERT_TRUE(t.count(key));
        // rfind with position 0 can only match at the start, so this tests the prefix.
        EXPECT_EQ(t.at(key).rfind("https://www.example.com/", 0), 0u) << t.at(key);
        EXPECT_EQ(t.at(key).find_first_of(" \t\n"), std::string::npos) << t.at(key);
    }
    EXPECT_NE(t.at("0309"), t.at("0311"));
    const std::string& credits = t.at("0312");
    const std::size_t lf = credits.find('\n');
    ASSERT_NE(lf, std::string::npos) << "the credits are two lines";
    EXPECT_EQ(credits.find('\n', lf + 1), std::string::npos) << "the credits are two lines";
    // Together with the next check, this demands text on both sides of the line feed, so neither
    // credits line may be empty.
    EXPECT_GT(lf, 0u);
    EXPECT_LT(lf + 1, credits.size());
    EXPECT_EQ(t.at("0313"), GetParam().ownName);
}

TEST(LanguageFiles, AreTranslations) {
    // A few words are the same in many languages ("OK", "OPTIONS"); a copied English file is not.
    constexpr int kSameAsEnglishAllowed = 5;
    const auto english = tableOf(readPackFile("Localized_en"));
    for (const LanguageCase& lang : kLanguages) {
        // English would match itself on each key and go over the limit.
        if (std::string(lang.code) == "en") {
            continue;
        }
        const auto table = tableOf(readPackFile(std::string("Localized_") + lang.code));
        // The count starts again for each language, so the allowance is per file and not for the
        // whole pack.
        int same = 0;
        for (const auto& [key, value] : table) {
            if (english.count(key) && english.at(key) == value) {
                ++same;
            }
        }
        EXPECT_LE(same, kSameAsEnglishAllowed) << lang.code;
    }
}

// The language code becomes the end of the test name, so a failure shows its language. GoogleTest
// needs these suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(Pack, LanguageFileTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });
