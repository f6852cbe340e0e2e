// The eight language files of the pack: every key the game asks for, the English texts as the
// callers write them, real translations, and lines that all survive the file format's rules.
#include "services/LanguageFile.h"
#include "tests/tools/lang/LangExpectations.h"
#include "tests/tools/lang/LangFileRules.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using lang_expect::englishTexts;
using lang_expect::kLanguages;
using lang_expect::LanguageCase;
using lang_expect::readPackFile;
using lang_rules::LineKind;

namespace {

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xe  ? 3
                              : (c >> 3) == 0x1e ? 4
                                                 : 0;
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

// The printf conversions of a text, in order: a translation must keep them all.
std::string placeholders(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '%') {
            out += s.substr(i, 2);
            ++i;
        }
    }
    return out;
}

class LanguageFileTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        file_ = readPackFile(std::string("Localized_") + GetParam().code);
        ASSERT_FALSE(file_.empty());
        reading_ = lang_rules::read(file_);
        english_ = lang_rules::read(readPackFile("Localized_en")).table;
    }
    std::string file_;
    lang_rules::Reading reading_;
    std::map<std::string, std::string> english_;
};

} // namespace

TEST(LangFileRules, ReadLinesAsTheFormatSays) {
    const struct {
        const char* line;
        const char* key; // nullptr: the line gives no pair
        const char* value;
    } cases[] = {
        {"\"0309\" = \"https://www.example.com/privacy\";", "0309",
         "https://www.example.com/privacy"},
        {"\"0001\" = \"a//b\";", nullptr, nullptr},
        {"\"0002\" = \"ok\"; /* note */", nullptr, nullptr},
        {"// \"0003\" = \"commented out\";", nullptr, nullptr},
        {"\"0004\"= \"tight\";", "0004", "tight"},
        {"\"0005= \"flush\";", "000", "flush"},
        {"\"0006\" = \"two\";;", "0006", "two"},
        {"\"0007\" = \"cr\";\r", "0007", "cr\";\r"},
        {"\"0008\" = \"a\\nb\";", "0008", "a\nb"},
        {"\t\"0009\" \t= \t\"a = b\"  ", "0009", "a = b"},
        {"no equals sign", nullptr, nullptr},
        {"=", "", ""},
    };
    for (const auto& c : cases) {
        const lang_rules::Reading r = lang_rules::read(std::string(c.line) + "\n");
        ASSERT_EQ(r.lines.size(), 1u) << c.line;
        if (!c.key) {
            EXPECT_TRUE(r.table.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(r.table.size(), 1u) << c.line;
        EXPECT_EQ(r.table.begin()->first, c.key) << c.line;
        EXPECT_EQ(r.table.begin()->second, c.value) << c.line;
    }
    const lang_rules::Reading twice = lang_rules::read("\"k\" = \"first\";\n\"k\" = \"second\";\n");
    EXPECT_EQ(twice.table.at("k"), "first");
    EXPECT_EQ(twice.lines[1].kind, LineKind::Repeated);
}

TEST(LanguageFiles, EnglishHoldsTheCallersTexts) {
    const auto table = lang_rules::read(readPackFile("Localized_en")).table;
    for (const auto& [key, text] : englishTexts()) {
        if (text.empty()) {
            continue;
        }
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
    for (const lang_rules::Line& line : reading_.lines) {
        switch (line.kind) {
        case LineKind::Blank:
            break;
        case LineKind::Comment:
            // A pair with "//" or "/*" in its text reads as a comment and is silently lost.
            EXPECT_TRUE(line.text.rfind("//", 0) == 0 || line.text.rfind("/*", 0) == 0)
                << "line is lost: " << line.text;
            ++comments;
            break;
        case LineKind::Pair:
            if (line.text.find("://") != std::string::npos) {
                ++addresses;
            }
            break;
        case LineKind::NoEquals:
        case LineKind::Repeated:
            ADD_FAILURE() << "line is lost: " << line.text;
            break;
        }
    }
    EXPECT_GE(comments, 1);
    EXPECT_GE(addresses, 1);
}

TEST_P(LanguageFileTest, HoldsEveryKeyWithItsPlaceholders) {
    std::set<std::string> keys;
    for (const auto& [key, value] : reading_.table) {
        keys.insert(key);
        EXPECT_TRUE(englishTexts().count(key)) << "unknown key " << key;
    }
    for (const auto& [key, text] : englishTexts()) {
        ASSERT_TRUE(reading_.table.count(key)) << "missing " << key;
        const std::string& value = reading_.table.at(key);
        EXPECT_FALSE(value.empty()) << key << " would show as its key";
        EXPECT_NE(value.front(), ' ') << key;
        EXPECT_NE(value.back(), ' ') << key;
        EXPECT_EQ(placeholders(value), placeholders(english_.at(key))) << key << ": " << value;
    }
}

TEST_P(LanguageFileTest, LinksCreditsAndOwnName) {
    const auto& t = reading_.table;
    for (const char* key : {"0309", "0311"}) {
        ASSERT_TRUE(t.count(key));
        EXPECT_EQ(t.at(key).rfind("https://www.example.com/", 0), 0u) << t.at(key);
        EXPECT_EQ(t.at(key).find_first_of(" \t\n"), std::string::npos) << t.at(key);
    }
    EXPECT_NE(t.at("0309"), t.at("0311"));
    const std::string& credits = t.at("0312");
    const std::size_t lf = credits.find('\n');
    ASSERT_NE(lf, std::string::npos) << "the credits are two lines";
    EXPECT_EQ(credits.find('\n', lf + 1), std::string::npos) << "the credits are two lines";
    EXPECT_GT(lf, 0u);
    EXPECT_LT(lf + 1, credits.size());
    EXPECT_EQ(t.at("0313"), GetParam().ownName);
}

TEST(LanguageFiles, AreTranslations) {
    // A few words are the same in many languages ("OK", "OPTIONS"); a copied English file is not.
    constexpr int kSameAsEnglishAllowed = 5;
    const auto english = lang_rules::read(readPackFile("Localized_en")).table;
    for (const LanguageCase& lang : kLanguages) {
        if (std::string(lang.code) == "en") {
            continue;
        }
        const auto table =
            lang_rules::read(readPackFile(std::string("Localized_") + lang.code)).table;
        int same = 0;
        for (const auto& [key, value] : table) {
            if (english.count(key) && english.at(key) == value) {
                ++same;
            }
        }
        EXPECT_LE(same, kSameAsEnglishAllowed) << lang.code;
    }
}

TEST_P(LanguageFileTest, TheGamesParserReadsTheSameTable) {
    const LanguageFile::Result game = LanguageFile::parse(file_);
    EXPECT_EQ(game.error, "");
    EXPECT_EQ(game.entries, reading_.table);
}

INSTANTIATE_TEST_SUITE_P(Pack, LanguageFileTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });
