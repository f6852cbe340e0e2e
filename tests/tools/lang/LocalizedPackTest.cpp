// Every language of the pack read through the game's own lookup, as the options page switches
// between them: no key the game asks for may come back as its bare number.
#include "engine/system/Device.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "tests/tools/lang/LangExpectations.h"
#include "tests/tools/lang/LangFileRules.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lang_expect;

namespace {

// A fresh store in a temporary folder, the pack as the only place texts are found.
class LocalizedPack : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("TOLVANE_ASSET_DIR");
        ASSERT_NE(assets, nullptr) << "TOLVANE_ASSET_DIR is not set";
        dir_ =
            std::filesystem::temp_directory_path() / ("tolvane-lang-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setWritablePath(dir_.string());
        files->setSearchPaths({assets});
        engine::UserDefault::destroyInstance();
        engine::Device::setLanguageOverride("en");
        Utils::purgeUtils();
        ClearLocalizedCache();
    }
    void TearDown() override {
        ClearLocalizedCache();
        Utils::purgeUtils();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        engine::Device::setLanguageOverride("");
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::vector<std::string> savedPaths_;
};

} // namespace

TEST_F(LocalizedPack, EveryLanguageAnswersEveryKey) {
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        const auto expected =
            lang_rules::read(readPackFile(std::string("Localized_") + lang.code)).table;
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
