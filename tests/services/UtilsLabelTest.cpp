/*
 * These tests cover how Utils::createWithTTF builds a label: which font and renderer it picks for
 * the current language, and how it shrinks a text that is too big for its box. The language is a
 * field of the shared Utils object, so each case sets it before creating its label. The labels
 * belong to the autorelease pool, which each test clears at its end.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/system/FileUtils.h"
#include "services/LanguageFile.h"
#include "services/Utils.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using UtilsLabelTest = ServicesFixture;

TEST_F(UtilsLabelTest, ArabicUsesThePlatformRendererInItsOwnFontWhateverIsPassed) {
    struct Case {
        const char* code;
        const char* passed;
        bool system;
        const char* used;
    };
    // The font passed in matters only outside Arabic: with "ar" both fonts give the same Arabic
    // one. The code is compared exactly, so "AR" and an empty code take the ordinary path and keep
    // the passed font.
    const Case cases[] = {
        {"ar", "fonts/Blogger_Sans.otf", true, "fonts/A_Nefel_Botan.ttf"},
        {"ar", "fonts/Blogger_Sans-Bold.otf", true, "fonts/A_Nefel_Botan.ttf"},
        {"en", "fonts/Blogger_Sans.otf", false, "fonts/Blogger_Sans.otf"},
        {"fr", "fonts/Blogger_Sans-Bold.otf", false, "fonts/Blogger_Sans-Bold.otf"},
        {"", "fonts/Blogger_Sans.otf", false, "fonts/Blogger_Sans.otf"},
        {"AR", "fonts/Blogger_Sans.otf", false, "fonts/Blogger_Sans.otf"}, // exactly "ar" only
    };
    for (const Case& c : cases) {
        Utils::sharedUtils()->languageCode = c.code;
        engine::Label* label =
            Utils::createWithTTF("text", c.passed, 24.0f, engine::Size(300, 80),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        ASSERT_NE(label, nullptr) << c.code;
        EXPECT_EQ(label->isSystemFont(), c.system) << c.code;
        EXPECT_EQ(label->getFontFile(), c.used) << c.code;
        EXPECT_FLOAT_EQ(label->getFontSize(), 24.0f);
        EXPECT_EQ(label->getDimensions().width, 300.0f);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    }
    // Lets go of the labels while the fixture is still set up.
    engine::AutoreleasePool::current()->clear();
}

// The level-1 hint in its toast box, in every language: what does not fit shrinks until it
// does; English, which fits, keeps its size. A label without a box never shrinks.
TEST_F(UtilsLabelTest, ATextThatDoesNotFitItsBoxShrinksToFitInAnyLanguage) {
    const engine::Size box(410, 95); // the hint toast's text box
    const float size = 22.0f;
    for (const char* code : {"en", "fr", "it", "de", "es", "ru", "pt", "ar"}) {
        SCOPED_TRACE(code);
        // Drops texts cached for the previous language before the code changes.
        ClearLocalizedCache();
        Utils::sharedUtils()->languageCode = code;
        const std::string file =
            engine::FileUtils::getInstance()->fullPathForFilename(std::string("Localized_") + code);
        // Checked first, so that a language file missing from the search paths fails here and not
        // as a missing key below.
        ASSERT_FALSE(file.empty());
        const auto texts =
            LanguageFile::parse(engine::FileUtils::getInstance()->getStringFromFile(file)).entries;
        // The two halves of the hint are joined as one text. at() throws if a language lacks
        // either, so a gap cannot pass as a short hint that fits.
        const std::string hint = texts.at("0501") + " " + texts.at("0502");
        engine::Label* label =
            Utils::createWithTTF(hint, "fonts/Blogger_Sans.otf", size, box,
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        ASSERT_NE(label, nullptr);
        // The block at the size used: its last line starts inside the box.
        engine::Label* block = engine::Label::createWithTTF(
            hint, "fonts/Blogger_Sans.otf", label->getRenderingFontSize(),
            engine::Size(box.width, 0), engine::TextHAlignment::CENTER,
            engine::TextVAlignment::CENTER);
        const int lines = block->getStringNumLines();
        ASSERT_GT(lines, 0);
        // The block was laid out with a height of 0, so this is the natural height of all its
        // lines and not that of the box.
        const float height = block->getContentSize().height;
        // Height minus one line is where the last line starts. With 4 lines and a height of 100
        // that is 100 - 25 = 75, which is inside the box of 95. The block may thus reach past the
        // box by part of its last line, but not by a whole one.
        EXPECT_LT(height - height / static_cast<float>(lines), box.height) << lines << " lines";
        if (std::string(code) == "en") {
            EXPECT_FLOAT_EQ(label->getRenderingFontSize(), size); // the English layout as it was
        }
        if (std::string(code) == "fr") {
            EXPECT_LT(label->getRenderingFontSize(), size); // it filled the box to its border
        }
    }
    struct Case {
        std::string text;
        engine::Size box;
        bool shrinks;
    };
    // Shrinking needs both a width and a height. The same long word keeps its size when either is
    // missing, while two such words in a full box are made smaller.
    const Case cases[] = {
        {"Short", {300, 80}, false},
        {std::string(40, 'W') + " " + std::string(40, 'W'), {300, 80}, true},
        {std::string(40, 'W'), {0, 0}, false},   // no box: the label is as wide as its text
        {std::string(40, 'W'), {300, 0}, false}, // a box that grows with its text
    };
    // The loop above ends with "ar", which would send these cases to the platform renderer and its
    // own font.
    Utils::sharedUtils()->languageCode = "en";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Label* label =
            Utils::createWithTTF(c.text, "fonts/Blogger_Sans.otf", size, c.box,
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        ASSERT_NE(label, nullptr);
        // The rendering size is the one after any shrinking, so a value below the requested size
        // means that the text was reduced.
        EXPECT_EQ(label->getRenderingFontSize() < size, c.shrinks);
    }
    engine::AutoreleasePool::current()->clear();
}

} // namespace
