// Every language of the pack read through the game's own lookup, as the options page switches
// between them: no key the game asks for may come back as its bare number.
#include "engine/system/Device.h"
#include "engine/system/FileUtils.h"
#include "services/LanguageFile.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "tests/support/ServicesFixture.h"
#include "tests/tools/lang/LangExpectations.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace lang_expect;

namespace {

// A fresh installation with the pack as the only place texts are found.
class LocalizedPack : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        const char* assets = std::getenv("TOLVANE_ASSET_DIR");
        ASSERT_NE(assets, nullptr) << "TOLVANE_ASSET_DIR is not set";
        engine::FileUtils::getInstance()->setSearchPaths({assets});
        engine::Device::setLanguageOverride("en");
    }
};

} // namespace

TEST_F(LocalizedPack, EveryLanguageAnswersEveryKey) {
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        const auto expected =
            LanguageFile::parse(readPackFile(std::string("Localized_") + lang.code)).entries;
        ForceLanguage(lang.number);
        for (const auto& [key, english] : englishTexts()) {
            const std::string shown = LocalizedString(key.c_str(), english.c_str());
            EXPECT_NE(shown, key) << key << " is missing";
            if (expected.count(key)) {
                EXPECT_EQ(shown, expected.at(key)) << key;
            }
        }
        EXPECT_EQ(Utils::sharedUtils()->languageCode, lang.code);
        EXPECT_EQ(std::string(LocalizedString("0313", "English")), lang.ownName);
    }
}
