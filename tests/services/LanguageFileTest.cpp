/*
 * Pins down how lines of the form "key" = "value"; turn into text entries. A table of single lines
 * goes through LanguageFile::parseLine, which reports whether the line held a pair and writes it
 * into two strings the caller passes in. The tests after the table hand whole texts to
 * LanguageFile::parse and look at its result: the entries, the count of skipped lines and the
 * error text.
 */
#include "services/LanguageFile.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct LineCase {
    const char* name;
    std::string line;
    std::optional<std::pair<std::string, std::string>> pair; // nullopt: the line is skipped
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. A failure then names the case instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageFileLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageFileLine, GivesThePairOrSkips) {
    const LineCase& c = GetParam();
    // Filled beforehand so that the empty key and value expected for the line "=" show that
    // parseLine really wrote both.
    std::string key = "untouched";
    std::string value = "untouched";
    const bool read = LanguageFile::parseLine(c.line, key, value);
    ASSERT_EQ(read, c.pair.has_value()) << c.line;
    if (c.pair) {
        EXPECT_EQ(key, c.pair->first);
        EXPECT_EQ(value, c.pair->second);
    }
}

// The order of the trimming steps shows in the odd cases. The character just before the equals
// sign goes from the key: a blank in the usual line, the closing quote in "0104"=, but the 4 in
// "0104=, which leaves 010. At the end of a value, semicolons go before quotes and blanks are not
// trimmed a second time, so "v" ; keeps its quote and blank. A carriage return is not trimmed at
// all and shields the semicolon before it.
const LineCase kLines[] = {
    {"usual", R"("0104" = "OPTIONS";)", {{"0104", "OPTIONS"}}},
    {"keyFlushAgainstEqualsLosesLastChar", R"("0104= "OPTIONS";)", {{"010", "OPTIONS"}}},
    {"keyWithClosingQuoteFlushAgainstEquals", R"("0104"= "x";)", {{"0104", "x"}}},
    {"webAddressSurvives",
     R"("0309" = "https://example.org/privacy";)",
     {{"0309", "https://example.org/privacy"}}},
    {"doubleSlashWithoutColonIsComment", R"("0309" = "see //here";)", std::nullopt},
    {"slashStarIsComment", R"("0101" = "Loading ..."; /* note)", std::nullopt},
    {"slashStarEvenWithAddress", R"("0309" = "https://x.org/*";)", std::nullopt},
    {"lineCommentAlone", "// a comment = not a pair", std::nullopt},
    {"exactlyTwoSlashes", "//", std::nullopt},
    {"oneCharacterLine", "=", {{"", ""}}},
    {"noEquals", R"("0101" "Loading")", std::nullopt},
    {"empty", "", std::nullopt},
    {"newlineEscape", R"("0312" = "first\nsecond";)", {{"0312", "first\nsecond"}}},
    {"backslashOtherLetterStays", R"("k" = "a\tb";)", {{"k", "a\\tb"}}},
    {"twoSemicolonsBothGo", R"("k" = "v";;)", {{"k", "v"}}},
    {"valueMayHoldEquals", R"("k" = "a = b";)", {{"k", "a = b"}}},
    {"tabsAndBlanksTrimmed", "\t \"k\" \t=\t \"v\"; \t", {{"k", "v"}}},
    {"manyQuotesStripped", R"(""k"" = ""v"";)", {{"k", "v"}}},
    {"quoteInsideValueKept", R"("k" = "say "hi"";)", {{"k", "say \"hi"}}},
    {"semicolonBeforeBlankKeepsQuote", R"("k" = "v" ;)", {{"k", "v\" "}}},
    {"carriageReturnBlocksStripping", "\"k\" = \"v\";\r", {{"k", "v\";\r"}}},
    {"unquoted", "k = v", {{"k", "v"}}},
    {"emptyValue", R"("k" = "";)", {{"k", ""}}},
    {"startsWithEquals", "= value", {{"", "value"}}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rules, LanguageFileLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFile, LastByteIsNeverRead) {
    // Without the final line feed the last character of the value is the byte that goes.
    auto result = LanguageFile::parse("a = 12");
    EXPECT_EQ(result.entries.at("a"), "1");
    result = LanguageFile::parse("a = 12\n");
    EXPECT_EQ(result.entries.at("a"), "12");
}

TEST(LanguageFile, FirstOccurrenceWinsAndBadLinesDoNotStopTheRest) {
    const auto result = LanguageFile::parse("\"0101\" = \"Loading ...\";\n"
                                            "/* header */\n"
                                            "garbage without equals\n"
                                            "\"0101\" = \"second\";\n"
                                            "\"0102\" = \"Cancel\";\n");
    EXPECT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries.at("0101"), "Loading ...");
    EXPECT_EQ(result.entries.at("0102"), "Cancel");
    // Five lines give two entries, which leaves three skipped: the comment, the line without an
    // equals sign and the repeated "0101".
    EXPECT_EQ(result.linesSkipped, 3u);
    EXPECT_TRUE(result.error.empty());
}

TEST(LanguageFile, NothingReadableReportsAnError) {
    EXPECT_FALSE(LanguageFile::parse("").error.empty());
    const auto result = LanguageFile::parse("// only a comment\n\n");
    EXPECT_TRUE(result.entries.empty());
    EXPECT_FALSE(result.error.empty());
}

TEST(LanguageFile, BytesAreKeptAsTheyAre) {
    const auto result = LanguageFile::parse("\"0313\" = \"\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\";\n");
    EXPECT_EQ(result.entries.at("0313"), "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A");
}

} // namespace
