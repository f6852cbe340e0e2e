#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Label.h"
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
    engine::AutoreleasePool::current()->clear();
}

} // namespace
