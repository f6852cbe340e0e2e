/*
 * Feeds argument lists to RuntimeOptions::parse() and checks the values, errors and passed-on
 * extras that come back, then drives an Application through background and foreground changes.
 * Parsing does not stop at a bad argument: complaints gather in errors while good options are
 * still taken. A replay needs a second step, adoptReplayHeader(), which opens the named file and
 * fills in the level and seed the command line left out. Whether a run is headless also depends on
 * the process environment, so the test that changes it has to put it back.
 */
#include "engine/system/RuntimeOptions.h"

#include "engine/input/InputReplay.h"
#include "engine/system/Application.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::RuntimeOptions;

TEST(RuntimeOptionsTest, ParsesEveryReadmeOption) {
    // Both spellings are mixed on purpose, "--seed=99" in one argument and "--frames", "120" in
    // two. --ads appears only with '=', the one form it accepts.
    const auto o = RuntimeOptions::parse(std::vector<std::string>{
        "--headless", "--frames", "120", "--seed=99", "--screenshot", "out.png", "--replay",
        "in.rec", "--level", "3", "--data-dir", "/tmp/d", "--lang", "fr", "--debug", "--ads=off",
        "--renderer", "software"});
    EXPECT_TRUE(o.headless);
    // headless is the outcome and headlessRequested says the option itself was given; they differ
    // when a missing display forces headless.
    EXPECT_TRUE(o.headlessRequested);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.seed, 99u);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.replay, "in.rec");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.lang, "fr");
    EXPECT_TRUE(o.debug);
    EXPECT_EQ(o.ads, "off");
    EXPECT_EQ(o.renderer, engine::RendererChoice::Software);
    EXPECT_TRUE(o.extra.empty());
    EXPECT_TRUE(o.errors.empty());
}

// The game's own options are handed on; anything else unknown is refused, never ignored.
TEST(RuntimeOptionsTest, UnknownOptionsAreRefusedAndTheGamesOwnKept) {
    const auto o = RuntimeOptions::parse(
        std::vector<std::string>{"--levle", "3", "--demo", "--headless", "x", "--cheat=1", "-v",
                                 "--promo-host", "h:1", "--promo-host=h2"});
    // Both spellings of --promo-host arrive in extra as a name followed by its value, so
    // "--promo-host=h2" becomes two entries and a reader of extra needs to know just one form.
    EXPECT_EQ(o.extra,
              (std::vector<std::string>{"--demo", "--promo-host", "h:1", "--promo-host", "h2"}));
    // The 3 after the misspelt --levle is an error of its own, because an unknown option is not
    // assumed to take a value.
    ASSERT_EQ(o.errors.size(), 5u);
    for (const char* arg : {"--levle", "3", "x", "--cheat=1", "-v"}) {
        EXPECT_EQ(std::count_if(o.errors.begin(), o.errors.end(),
                                [&](const std::string& e) {
                                    // The quotes are part of the search, so "3" or "x" matches
                                    // only where it is the argument being named and not a letter
                                    // inside some other message.
                                    return e.find(std::string("\"") + arg + "\"") !=
                                           std::string::npos;
                                }),
                  1)
            << arg;
    }
    // --headless stands after two refused arguments and must still be read.
    EXPECT_TRUE(o.headless);
}

TEST(RuntimeOptionsTest, HelpAndVersionAreOptions) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool version;
    };
    const Case cases[] = {{{"--help"}, true, false},
                          {{"-h"}, true, false},
                          {{"--version"}, false, true},
                          {{}, false, false}};
    for (const auto& c : cases) {
        const auto o = RuntimeOptions::parse(c.args);
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.version, c.version);
        EXPECT_TRUE(o.errors.empty());
    }
    const std::string help = RuntimeOptions::helpText("tolvane");
    // Each entry includes its value placeholder, so help that lists an option but drops its
    // argument fails as well.
    for (const char* option :
         {"--headless", "--frames N", "--seed S", "--screenshot F.png", "--replay F", "--level N",
          "--demo", "--data-dir D", "--lang CODE", "--debug", "--ads=none|instant|slow", "--help",
          "--version", "--record F", "--promo-host H", "--renderer R"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// Arguments holding a single mistake, and a piece of the message it must produce.
struct BadCase {
    std::vector<std::string> args;
    const char* needle;
};

class RuntimeOptionsBadTest : public ::testing::TestWithParam<BadCase> {};

// Exactly one error is wanted, so a refused value must not be reported again as a stray argument.
// frames, seed and level have to stay unset in every row, including the rows about other options.
TEST_P(RuntimeOptionsBadTest, BadValuesAreReportedNotTaken) {
    const auto o = RuntimeOptions::parse(GetParam().args);
    ASSERT_EQ(o.errors.size(), 1u);
    EXPECT_NE(o.errors[0].find(GetParam().needle), std::string::npos) << o.errors[0];
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.level);
}

// "3x" catches a number reader that stops at the first letter and takes 3, "-3" one that wraps a
// negative count, and the long seed one that overflows 64 bits. In the --data-dir row a good
// folder comes first, and the empty repeat must still be refused rather than quietly leaving the
// first in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeOptionsBadTest,
    ::testing::Values(BadCase{{"--frames", "ten"}, "--frames"},
                      BadCase{{"--frames", "-3"}, "--frames"}, BadCase{{"--seed"}, "needs a value"},
                      BadCase{{"--level=3x"}, "--level"},
                      BadCase{{"--seed", "99999999999999999999999"}, "--seed"},
                      BadCase{{"--renderer=vulkan"}, "software, opengl or auto"},
                      // An empty value names no file, folder or choice: refused, not the default.
                      BadCase{{"--screenshot", ""}, "--screenshot needs a value, not an empty"},
                      BadCase{{"--replay="}, "--replay needs a value, not an empty"},
                      BadCase{{"--record", ""}, "--record needs a value, not an empty"},
                      BadCase{{"--data-dir", "/tmp/d", "--data-dir", ""}, "--data-dir needs a"},
                      BadCase{{"--lang", ""}, "--lang needs a value, not an empty"},
                      BadCase{{"--popup", ""}, "--popup needs a value, not an empty"},
                      BadCase{{"--popup="}, "--popup needs a value, not an empty"},
                      BadCase{{"--ads="}, "--ads needs a value, not an empty"},
                      // Without '=' it would take the next option for its mode.
                      BadCase{{"--ads", "--headless"}, "--ads wants its mode after '='"}));

// A replay that is not a regular file, or too large to be one, is refused before the run.
TEST(RuntimeOptionsTest, AReplayThatIsNoFileIsRefused) {
    const std::string big = testing::TempDir() + "big.replay";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // truncate() changes the file's length.
    std::ofstream(big) << "level 1\n";
    // Growing the file this way sets its size to one byte over the limit without writing all that
    // data.
    ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(engine::InputReplay::kMaxFileBytes) + 1), 0);
    // The directory and /dev/zero can both be opened by path, and the latter would supply bytes
    // without end, so the kind of file has to be checked and not just whether it opens.
    struct Row {
        std::string path;
        const char* reason;
    } rows[] = {{testing::TempDir(), "is not a regular file"},
                {"/dev/zero", "is not a regular file"},
                {big, "is larger than"},
                {testing::TempDir() + "none.replay", "not found"}};
    for (const Row& row : rows) {
        auto o = RuntimeOptions::parse(std::vector<std::string>{"--replay", row.path});
        EXPECT_FALSE(o.adoptReplayHeader()) << row.path;
        ASSERT_EQ(o.errors.size(), 1u) << row.path;
        EXPECT_NE(o.errors[0].find(row.reason), std::string::npos) << o.errors[0];
    }
}

TEST(RuntimeOptionsTest, NoDisplayMeansHeadless) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The values are copied before the variables are touched, since changing the environment can
    // invalidate what getenv() returned. The pointers serve afterwards only to tell unset from
    // empty.
    const std::string savedDisplay = display ? display : "";
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(RuntimeOptions::parse(std::vector<std::string>{}).headless);
    EXPECT_FALSE(RuntimeOptions::parse(std::vector<std::string>{}).headlessRequested);
    // WAYLAND_DISPLAY is still unset here, so DISPLAY alone is enough for a windowed run.
    setenv("DISPLAY", ":99", 1);
    EXPECT_FALSE(RuntimeOptions::parse(std::vector<std::string>{}).headless);
    EXPECT_TRUE(RuntimeOptions::parse(std::vector<std::string>{"--headless"}).headless);
    // A variable that was not set must end up unset, not empty. WAYLAND_DISPLAY needs no such
    // branch because it was removed above and not set since.
    if (display) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    if (wayland) {
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    }
}

TEST(RuntimeOptionsTest, AReplayBringsItsLevelAndSeedUnlessTheCommandLineGivesThem) {
    const std::string path = testing::TempDir() + "header.replay";
    // Header lines give the level and seed; the last line is an input at frame 3, which is where
    // replayEnd comes from.
    std::ofstream(path) << "# made by --record\nlevel 7\nseed 42\n3 key pressed 24\n";
    auto plain = RuntimeOptions::parse(std::vector<std::string>{"--replay", path});
    EXPECT_TRUE(plain.adoptReplayHeader());
    EXPECT_EQ(plain.level, 7);
    EXPECT_EQ(plain.seed, 42u);
    EXPECT_EQ(plain.replayEnd, 3u);     // a headless replay runs on past its last input
    EXPECT_TRUE(plain.deterministic()); // fixed frames, so the replay runs as recorded
    EXPECT_TRUE(plain.errors.empty());

    // Level 2 and seed 5 disagree with the file's 7 and 42. The command line wins, and both
    // differences together give one warning and no error.
    auto given = RuntimeOptions::parse(
        std::vector<std::string>{"--replay", path, "--level", "2", "--seed", "5", "--record", "o"});
    given.adoptReplayHeader();
    EXPECT_EQ(given.level, 2);
    EXPECT_EQ(given.seed, 5u);
    EXPECT_EQ(given.record, "o");
    ASSERT_EQ(given.warnings.size(), 1u); // the mismatch is said, not silent
    EXPECT_NE(given.warnings[0].find("replaces level 7"), std::string::npos);
    EXPECT_TRUE(given.errors.empty());
}

// The runtime calls these on window changes; each change reaches the game once.
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

TEST(ApplicationTest, BackgroundAndForegroundAlternate) {
    CountingApp app;
    // Constructing the application is enough to register it as the instance.
    EXPECT_EQ(engine::Application::getInstance(), &app);
    app.enterForeground(); // not in the background: nothing
    app.enterBackground();
    app.enterBackground(); // minimise and focus loss together
    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
}

// A shown ad and the window each hold the game away; it comes back when neither does.
TEST(ApplicationTest, ACoveringActivityAndTheWindowHoldTheBackgroundTogether) {
    enum Step { Hide, Show, Cover, Uncover };
    struct Case {
        std::vector<Step> steps;
        int background;
        int foreground;
        bool away;
    };
    // Hide and Cover are separate holds. In the fourth row Hide sends the game away, Cover adds
    // nothing, Show leaves the cover in place, and only Uncover brings it back: one call each way.
    // The last row shows that repeating a state adds no calls.
    const Case cases[] = {
        {{Cover, Uncover}, 1, 1, false},
        {{Cover, Hide, Show}, 1, 0, true},    // the window back while the ad still shows
        {{Cover, Hide, Uncover}, 1, 0, true}, // the ad done while the window is hidden
        {{Hide, Cover, Show, Uncover}, 1, 1, false},
        {{Cover, Cover, Uncover, Uncover}, 1, 1, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A new application for each row starts with no holds and zero counts, so rows cannot
        // affect one another.
        CountingApp app;
        for (Step step : c.steps) {
            switch (step) {
            case Hide:
                app.enterBackground();
                break;
            case Show:
                app.enterForeground();
                break;
            case Cover:
                app.setCovered(true);
                break;
            case Uncover:
                app.setCovered(false);
                break;
            }
        }
        EXPECT_EQ(app.background, c.background) << "case " << i;
        EXPECT_EQ(app.foreground, c.foreground) << "case " << i;
        EXPECT_EQ(app.isInBackground(), c.away) << "case " << i;
    }
}

} // namespace
