/*
 * Checks how a text's number becomes the words on screen: which language applies, which file is
 * read, when the cache answers instead and what is shown when a text is lacking. Each test writes
 * small language files, picks a language through the device or by forcing one, looks texts up,
 * then reads back the saved number, the languageCode in Utils or the logged warnings. Lookups
 * share one cache, so a file rewritten during a test counts only once that cache is emptied or if
 * it held nothing.
 */
#include "services/LocalizedString.h"

#include "engine/system/Device.h"
#include "services/Language.h"
#include "services/SavedKeys.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class LocalizedStringTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The first lookup takes the device's language when none is saved, so it is pinned here; a
        // test that wants another sets it before looking anything up.
        engine::Device::setLanguageOverride("en");
        // "0312" holds a backslash and an n in the file itself, which the loader must turn into a
        // real line break. "0105" is present but empty, to be told apart from a key that is
        // absent.
        writeLanguageFile("Localized_en", "\"0104\" = \"OPTIONS\";\n"
                                          "\"0105\" = \"\";\n"
                                          "\"0312\" = \"Made by us\\nTrademarks theirs\";\n");
        // Only "0104" is given in French, so "0312" serves as the key this file lacks.
        writeLanguageFile("Localized_fr", "\"0104\" = \"OPTIONS FR\";\n");
        writeLanguageFile("Localized_ar",
                          "\"0104\" = \"\xD8\xAE\xD9\x8A\xD8\xA7\xD8\xB1\xD8\xA7\xD8\xAA\";\n");
    }
    // -99 is no language's number, so a key that was never written cannot pass for a saved choice,
    // not even for 0, English.
    int savedLanguage() { return store()->getIntegerForKey(SavedKeys::SAVED_LANGUAGE, -99); }
};

TEST_F(LocalizedStringTest, NumbersMapToTheirCodesAndFilesAndTheRestToEnglish) {
    struct Case {
        int number;
        const char* code;
        const char* file;
    };
    const Case cases[] = {
        {0, "en", "Localized_en"},  {2, "fr", "Localized_fr"},  {3, "it", "Localized_it"},
        {4, "de", "Localized_de"},  {5, "es", "Localized_es"},  {7, "ru", "Localized_ru"},
        {11, "pt", "Localized_pt"}, {12, "ar", "Localized_ar"}, {1, "en", "Localized_en"},
        {6, "en", "Localized_en"},  {8, "en", "Localized_en"},  {9, "en", "Localized_en"},
        {10, "en", "Localized_en"}, {13, "en", "Localized_en"}, {-1, "en", "Localized_en"},
        {-7, "en", "Localized_en"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Languages::forNumber(c.number).code, c.code) << c.number;
        EXPECT_STREQ(Languages::forNumber(c.number).file, c.file) << c.number;
    }
}

// Number 1 has no file of its own: it is stored as the device gave it, and only the lookup maps it
// to English.
TEST_F(LocalizedStringTest, FirstUseOnAChineseDeviceStoresOneAndShowsEnglish) {
    engine::Device::setLanguageOverride("zh");
    ASSERT_EQ(engine::Device::getLanguageNumber(), 1);
    EXPECT_FALSE(store()->hasKey(SavedKeys::SAVED_LANGUAGE));
    EXPECT_STREQ(LocalizedString("0104", "OPTIONS"), "OPTIONS");
    EXPECT_EQ(savedLanguage(), 1);
    EXPECT_EQ(store()->pendingCount(), 0u); // flushed at once
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "en");
}

TEST_F(LocalizedStringTest, TheSavedChoiceWinsOverTheDeviceLater) {
    engine::Device::setLanguageOverride("fr");
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS FR");
    engine::Device::setLanguageOverride("de");
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS FR");
    // The second text could have come from the cache, so the stored number is checked as well.
    EXPECT_EQ(savedLanguage(), 2);
}

TEST_F(LocalizedStringTest, MissingKeyAndEmptyValueShowTheKeyNotTheComment) {
    EXPECT_STREQ(LocalizedString("0199", "Some English"), "0199");
    EXPECT_STREQ(LocalizedString("0105", "QUIT"), "0105");
    EXPECT_STREQ(LocalizedString("0312"), "Made by us\nTrademarks theirs");
    const char* key = "0777";
    // Compares the two pointers, not the characters: a missing key hands back the caller's own
    // pointer, so the result lives only as long as that text.
    EXPECT_EQ(LocalizedString(key), key); // the very text passed in
}

TEST_F(LocalizedStringTest, ForceLanguageEmptiesTheCacheAndTheNextLookupLoadsTheNewFile) {
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
    ForceLanguage(2);
    EXPECT_EQ(savedLanguage(), 2);
    EXPECT_EQ(store()->pendingCount(), 0u);
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS FR");
    // Read after a lookup, since it is the lookup that refreshes languageCode.
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "fr");
    EXPECT_STREQ(LocalizedString("0312"), "0312"); // not in the French file

    ForceLanguage(12);
    EXPECT_STREQ(LocalizedString("0104"), "\xD8\xAE\xD9\x8A\xD8\xA7\xD8\xB1\xD8\xA7\xD8\xAA");
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "ar");
    ForceLanguage(6); // not one of ours: English again
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "en");
}

TEST_F(LocalizedStringTest, TheFileIsReadOnceWhileTheCacheHoldsAnEntry) {
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
    writeLanguageFile("Localized_en", "\"0104\" = \"CHANGED\";\n");
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
}

// An empty cache counts as not loaded, so the second lookup opens the file again and finds the new
// line.
TEST_F(LocalizedStringTest, AFileWithNoValidLineIsReadAgainNextTime) {
    writeLanguageFile("Localized_en", "// nothing here\n");
    EXPECT_STREQ(LocalizedString("0104"), "0104");
    writeLanguageFile("Localized_en", "\"0104\" = \"NOW\";\n");
    EXPECT_STREQ(LocalizedString("0104"), "NOW");
}

TEST_F(LocalizedStringTest, AMissingFileShowsEveryKey) {
    ForceLanguage(3); // no Italian file in this folder
    EXPECT_STREQ(LocalizedString("0104"), "0104");
    // The code follows the chosen number even when its file cannot be found.
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "it");
}

// A damaged file is named once, and the texts it lacks (or holds only in part) are shown in
// English rather than as their keys; its sound lines are used.
TEST_F(LocalizedStringTest, ADamagedFileIsNamedAndFallsBackToEnglishPerKey) {
    struct Case {
        const char* name;
        std::string text;
        const char* shown0104; // what the damaged file still gives for "0104"
    };
    // Sound lines survive the damage around them: in "cut short" the "0104" line is whole and
    // stays French, while "0312" has no closing quote and comes from the English file.
    const Case cases[] = {
        {"random bytes", "\x8f\x01=\xff\xfe\n\x93\"\x02 = \xc3\n", "OPTIONS"},
        {"cut short", "\"0104\" = \"OPTIONS FR\";\n\"0312\" = \"Fait par", "OPTIONS FR"},
        {"not UTF-8", "\"0104\" = \"OPTIONS FR\";\n\"0312\" = \"Fait \xe9t\xe9\";\n", "OPTIONS FR"},
        {"no usable line", "garbage without pairs\n", "OPTIONS"},
        {"too large", std::string(2 * 1024 * 1024, 'x') + "\n", "OPTIONS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLocalizedCache();
        writeLanguageFile("Localized_fr", c.text);
        ForceLanguage(2);
        // Capturing starts after the language is forced, so the counts below cover the three
        // lookups alone: together they must give a single warning.
        tolvane::test::LogCapture logs;
        EXPECT_STREQ(LocalizedString("0104"), c.shown0104);
        EXPECT_STREQ(LocalizedString("0312"), "Made by us\nTrademarks theirs");
        EXPECT_STREQ(LocalizedString("0199"), "0199"); // in neither file
        EXPECT_EQ(Utils::sharedUtils()->languageCode, "fr");
        EXPECT_EQ(logs.countAt(engine::LogLevel::Warning, "Localized_fr is damaged"), 1u);
        EXPECT_EQ(logs.countAt(engine::LogLevel::Warning), 1u);
    }
}

// A sound file lacking a key still shows the key, as before: only damage brings English in.
TEST_F(LocalizedStringTest, ASoundFileLackingAKeyShowsTheKeyWithoutAWarning) {
    ForceLanguage(2);
    tolvane::test::LogCapture logs;
    EXPECT_STREQ(LocalizedString("0312"), "0312");
    EXPECT_EQ(logs.countAt(engine::LogLevel::Warning), 0u);
}

// --lang sets the language as the options page does: stored, and winning over an earlier one.
TEST_F(LocalizedStringTest, ALanguageCodeIsStoredAsThePlayersChoice) {
    struct Case {
        const char* code;
        bool taken;
        int saved;
    };
    // A region and encoding after the code are accepted, as in "pt_BR.UTF-8", but "english" is
    // refused although it begins with "en".
    const Case cases[] = {
        {"de", true, 4},  {"fr", true, 2}, {"pt_BR.UTF-8", true, 11}, {"ar", true, 12},
        {"zh", false, 2}, {"", false, 2},  {"english", false, 2},
    };
    ForceLanguage(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts from French, so a refused code must leave 2 behind. "fr" also ends at
        // 2, and only the returned value tells it from a refusal.
        ForceLanguage(2);
        tolvane::test::LogCapture logs;
        EXPECT_EQ(ForceLanguageCode(c.code), c.taken);
        EXPECT_EQ(savedLanguage(), c.saved);
        EXPECT_EQ(store()->pendingCount(), 0u);
        EXPECT_EQ(logs.countAt(engine::LogLevel::Warning), c.taken ? 0u : 1u);
    }
    ForceLanguageCode("fr");
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS FR");
}

TEST_F(LocalizedStringTest, TheLanguagesNumberedPastSevenStayChosen) {
    for (const char* code : {"pt", "ar"}) {
        ASSERT_TRUE(ForceLanguageCode(code));
        LocalizedString("0104");
        EXPECT_EQ(Utils::sharedUtils()->languageCode, code); // not read back as Russian
    }
}

// The second lookup finds its text in the cache, yet it must still put languageCode right.
TEST_F(LocalizedStringTest, LanguageCodeIsRefreshedOnEveryLookup) {
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
    Utils::sharedUtils()->languageCode = "xx";
    LocalizedString("0104");
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "en");
}

} // namespace
