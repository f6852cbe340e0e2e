#include "services/LocalizedString.h"

#include "engine/system/Device.h"
#include "services/Language.h"
#include "services/SavedKeys.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class LocalizedStringTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Device::setLanguageOverride("en");
        writeLanguageFile("Localized_en", "\"0104\" = \"OPTIONS\";\n"
                                          "\"0105\" = \"\";\n"
                                          "\"0312\" = \"Made by us\\nTrademarks theirs\";\n");
        writeLanguageFile("Localized_fr", "\"0104\" = \"OPTIONS FR\";\n");
        writeLanguageFile("Localized_ar",
                          "\"0104\" = \"\xD8\xAE\xD9\x8A\xD8\xA7\xD8\xB1\xD8\xA7\xD8\xAA\";\n");
    }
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
    EXPECT_EQ(savedLanguage(), 2);
}

TEST_F(LocalizedStringTest, MissingKeyAndEmptyValueShowTheKeyNotTheComment) {
    EXPECT_STREQ(LocalizedString("0199", "Some English"), "0199");
    EXPECT_STREQ(LocalizedString("0105", "QUIT"), "0105");
    EXPECT_STREQ(LocalizedString("0312"), "Made by us\nTrademarks theirs");
    const char* key = "0777";
    EXPECT_EQ(LocalizedString(key), key); // the very text passed in
}

TEST_F(LocalizedStringTest, ForceLanguageEmptiesTheCacheAndTheNextLookupLoadsTheNewFile) {
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
    ForceLanguage(2);
    EXPECT_EQ(savedLanguage(), 2);
    EXPECT_EQ(store()->pendingCount(), 0u);
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS FR");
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

TEST_F(LocalizedStringTest, AFileWithNoValidLineIsReadAgainNextTime) {
    writeLanguageFile("Localized_en", "// nothing here\n");
    EXPECT_STREQ(LocalizedString("0104"), "0104");
    writeLanguageFile("Localized_en", "\"0104\" = \"NOW\";\n");
    EXPECT_STREQ(LocalizedString("0104"), "NOW");
}

TEST_F(LocalizedStringTest, AMissingFileShowsEveryKey) {
    ForceLanguage(3); // no Italian file in this folder
    EXPECT_STREQ(LocalizedString("0104"), "0104");
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "it");
}

TEST_F(LocalizedStringTest, LanguageCodeIsRefreshedOnEveryLookup) {
    EXPECT_STREQ(LocalizedString("0104"), "OPTIONS");
    Utils::sharedUtils()->languageCode = "xx";
    LocalizedString("0104");
    EXPECT_EQ(Utils::sharedUtils()->languageCode, "en");
}

} // namespace
