// The desktop build's own settings file: what it reads, what it refuses, and that the window
// choice survives a restart.
#include "engine/system/DesktopSettings.h"

#include "engine/system/FileUtils.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::DesktopSettings;

// The text of one file and what parse() must make of it: the fullscreen value left at the end and
// how many complaints were collected on the way.
struct ParseCase {
    const char* name;
    std::string text;
    bool fullscreen;
    size_t errors;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopSettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DesktopSettingsParse, ReadsWhatItCanAndNamesTheRest) {
    const auto result = DesktopSettings::parse(GetParam().text);
    EXPECT_EQ(result.settings.fullscreen, GetParam().fullscreen);
    EXPECT_EQ(result.errors.size(), GetParam().errors);
}

// NulInsideTheValue passes its length, 15, because a plain literal would end at the NUL and read
// as a good fullscreen=1. The overlong line costs one error and ends the reading, so the
// fullscreen=0 after it is not applied and the earlier 1 stands. The huge file is 13 bytes plus
// kMaxFileBytes newlines, thus past the limit, yet its first line still counts.
INSTANTIATE_TEST_SUITE_P(
    Files, DesktopSettingsParse,
    ::testing::Values(
        ParseCase{"Empty", "", false, 0}, ParseCase{"On", "fullscreen=1\n", true, 0},
        ParseCase{"OffWithSpacesAndCrLf", "  fullscreen = 0 \r\n", false, 0},
        ParseCase{"WordsAndNoFinalNewline", "# mine\nfullscreen=yes", true, 0},
        ParseCase{"LastOneWins", "fullscreen=1\nfullscreen=off\n", false, 0},
        ParseCase{"UnknownKeysAreLeftAlone", "volume=7\nfullscreen=1\n", true, 0},
        ParseCase{"BadValueKeepsTheDefault", "fullscreen=maybe\n", false, 1},
        ParseCase{"LineWithoutEquals", "fullscreen\nfullscreen=1\n", true, 1},
        ParseCase{"EmptyValue", "fullscreen=\n", false, 1},
        ParseCase{"NulInsideTheValue", std::string("fullscreen=1\0x\n", 15), false, 1},
        ParseCase{"OverlongLineStopsTheReading",
                  "fullscreen=1\n" + std::string(300, 'x') + "\nfullscreen=0\n", true, 1},
        ParseCase{"HugeFileIsReadOnlyToItsLimit",
                  "fullscreen=1\n" + std::string(DesktopSettings::kMaxFileBytes, '\n'), true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class DesktopSettingsFile : public tolvane::test::HeadlessTest {};

TEST_F(DesktopSettingsFile, TheChoiceSurvivesARestartInItsOwnFile) {
    EXPECT_FALSE(DesktopSettings::load().fullscreen); // no file yet: windowed, silently
    DesktopSettings on;
    on.fullscreen = true;
    ASSERT_TRUE(on.save());
    EXPECT_TRUE(DesktopSettings::load().fullscreen);
    // Reading the file by hand proves that save() wrote to kFileName under the writable path,
    // which a save and load agreeing on some other place would not show.
    const std::string path = writablePath() + DesktopSettings::kFileName;
    EXPECT_TRUE(DesktopSettings::parse(engine::FileUtils::getInstance()->getStringFromFile(path))
                    .settings.fullscreen);
    // A default DesktopSettings is windowed, so saving it must replace the stored choice.
    DesktopSettings off;
    ASSERT_TRUE(off.save());
    EXPECT_FALSE(DesktopSettings::load().fullscreen);
}

TEST_F(DesktopSettingsFile, ABadFileIsLoggedAndReadAsTheDefaults) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        "fullscreen=sideways\n", writablePath() + DesktopSettings::kFileName));
    // The capture has to exist before load() runs, or the message would be logged with nobody
    // counting.
    tolvane::test::LogCapture log;
    EXPECT_FALSE(DesktopSettings::load().fullscreen);
    EXPECT_EQ(log.count("fullscreen wants 0 or 1, not \"sideways\""), 1u);
}

} // namespace

// The window's renderer: each word read, a bad one named and left to the automatic choice, and
// the choice written back with the fullscreen one when the file is saved again.
TEST(DesktopSettingsRenderer, ReadsTheChoiceAndKeepsItWhenSaved) {
    using engine::RendererChoice;
    // An empty renderer means the file made no choice, which is kept apart from an explicit Auto.
    const struct {
        const char* text;
        std::optional<RendererChoice> renderer;
        size_t errors;
    } cases[] = {
        {"", std::nullopt, 0},
        {"renderer=software\n", RendererChoice::Software, 0},
        {"renderer = opengl\r\nfullscreen=1\n", RendererChoice::OpenGL, 0},
        {"renderer=auto", RendererChoice::Auto, 0},
        {"renderer=vulkan\n", std::nullopt, 1},
    };
    for (const auto& c : cases) {
        const auto result = DesktopSettings::parse(c.text);
        EXPECT_EQ(result.settings.renderer, c.renderer) << c.text;
        EXPECT_EQ(result.errors.size(), c.errors) << c.text;
        // The round trip covers the empty choice too: toText() must not write anything that reads
        // back as a renderer when none was set.
        EXPECT_EQ(DesktopSettings::parse(result.settings.toText()).settings.renderer, c.renderer)
            << c.text;
    }
}
