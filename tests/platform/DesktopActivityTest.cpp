/*
 * Checks the desktop activity from the outside: calls go in through WrapperX, and the results are
 * read from the analytics file, the captured log, the launcher's argument vectors, the overlay
 * nodes and the delegate's callbacks. Time is virtual, so ads load and run out as the tests step
 * frames. Tests that show an ad first request one and step a frame, because a load reports on a
 * later frame than its request. The last two tests use no fixture; they run UrlOpener under a PATH
 * that they change and then restore.
 */
#include "platform/desktop/DesktopActivity.h"

#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "platform/WrapperX.h"
#include "platform/WrapperXDelegate.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/AnalyticsLog.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One frame at 60 per second. The clock and the main loop both advance by this step, so a wait in
// these tests is a whole number of frames.
constexpr float kFrame = 1.0f / 60;

// Turns each callback into a line of text in order of arrival, so a single comparison of got
// checks which callbacks came, with what value, in what order and how often.
class Recording : public WrapperXDelegate {
public:
    std::vector<std::string> got;
    void interstitialMsg(int v) override { got.push_back("interstitialMsg " + std::to_string(v)); }
    // Recorded as videoMsg and not under the method's full name; expected strings must use the
    // short form.
    void rewardedVideoMsg(int v) override { got.push_back("videoMsg " + std::to_string(v)); }
    void rewardedVideoCallBack(int v) override {
        got.push_back("rewardedVideoCallBack " + std::to_string(v));
    }
    void closeInterstitialCallBack() override { got.push_back("closeInterstitialCallBack"); }
};

// Gives each test its own writable folder, virtual clock, running scene and installed activity.
// Members are destroyed in reverse order, delegate_ and launched_ before activity_, so TearDown()
// drops WrapperX and the activity by hand while the members they point to still exist.
class DesktopActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep this folder apart from those of other tests and of
        // parallel runs. It is emptied first in case an aborted run with the same id left files
        // behind.
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvane-desktop-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        // Set before the activity exists. The analytics test expects exactly this value as the
        // time of its event.
        engine::Clock::setVirtual(2000.0);
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(960, 640);
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        // A scene has to be running before a test body starts, because overlaysShown() uses the
        // running scene without a null check.
        director->runWithScene(engine::Scene::create());
        director->mainLoop(kFrame);

        activity_ = std::make_unique<DesktopActivity>();
        activity_->install();
        // Takes the place of the real process start: the argument vector is kept and success
        // reported, so a test can compare what would have been run without opening a browser.
        activity_->urls().setLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
        // The singleton is given the address of a fixture member, so it must be purged before the
        // fixture goes away.
        WrapperX::sharedWrapperX()->delegate = &delegate_;
    }
    void TearDown() override {
        // WrapperX goes first, while the delegate it points to is still there, and the folder goes
        // last, after the activity that writes into it. The wall clock is put back because the
        // virtual one would otherwise stay set for later tests in the same process.
        WrapperX::purgeWrapperX();
        activity_.reset();
        engine::Director::getInstance()->reset();
        engine::Clock::useWallClock();
        std::filesystem::remove_all(dir_);
    }

    // The clock moves before each pass of the loop, so code run in that pass already sees the new
    // time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Clock::advance(kFrame);
            engine::Director::getInstance()->mainLoop(kFrame);
        }
    }
    // Adding a half before the cast rounds to the nearest frame: 0.5 seconds gives 30.5, cut to 30
    // frames, and one kFrame gives 1.5, cut to 1. Without it, a quotient that lands just below a
    // whole number would lose a frame.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Reads the file afresh on each call and gives an empty list if it does not exist. Nothing
    // here closes or flushes the log, so the tests rely on an event being in the file once
    // sendFlurry() has returned.
    std::vector<std::string> analyticsLines() const {
        std::ifstream in(dir_ / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Ads shown above the scenes, and any wrongly left inside the running one.
    size_t overlaysShown() const {
        engine::Director* director = engine::Director::getInstance();
        // A dynamic_cast of a null pointer gives null, so having no notification node counts as
        // zero.
        size_t n = dynamic_cast<AdOverlay*>(director->getNotificationNode()) != nullptr ? 1 : 0;
        // Direct children only; an overlay nested deeper in the scene would not be counted.
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            n += dynamic_cast<AdOverlay*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }

    std::filesystem::path dir_;
    std::unique_ptr<DesktopActivity> activity_;
    // One entry per launch, each a whole argument vector with the program name first.
    std::vector<std::vector<std::string>> launched_;
    Recording delegate_;
};

// The parameters are passed out of key order and one holds quotes and a newline. Written
// unescaped, that newline would split the first event and give three lines instead of two.
TEST_F(DesktopActivityTest, AnalyticsEventsBecomeOneJsonLineEach) {
    WrapperX::sharedWrapperX()->sendFlurry(
        "LevelSuccess07", {{"maxlev", "7"}, {"curlev", "7"}, {"q", "say \"hi\"\n"}});
    WrapperX::sharedWrapperX()->sendFlurry("GamePause", {});
    const auto lines = analyticsLines();
    ASSERT_EQ(lines.size(), 2u);

    rapidjson::Document doc;
    doc.Parse(lines[0].c_str());
    ASSERT_FALSE(doc.HasParseError()) << lines[0];
    EXPECT_STREQ(doc["event"].GetString(), "LevelSuccess07");
    EXPECT_DOUBLE_EQ(doc["time"].GetDouble(), 2000.0);
    const auto& params = doc["params"];
    ASSERT_EQ(params.MemberCount(), 3u);
    EXPECT_STREQ(params["q"].GetString(), "say \"hi\"\n");
    // Parameters are written in key order.
    EXPECT_STREQ(params.MemberBegin()->name.GetString(), "curlev");

    doc.Parse(lines[1].c_str());
    ASSERT_FALSE(doc.HasParseError());
    // An event without parameters still has a params object, an empty one, so a reader can rely on
    // the member being there.
    EXPECT_EQ(doc["params"].MemberCount(), 0u);
}

// The line is written by hand: every text a parameter can hold, and the time, must come back
// exactly through a JSON reader.
TEST_F(DesktopActivityTest, AnalyticsLinesRoundTripEveryTextAndTime) {
    // Each text serves as event name, key and value at once, so all three places must escape
    // alike. The NUL case is built with its length of 6, because a string made from the bare
    // literal would end after "nul".
    const std::string texts[] = {"plain",
                                 "say \"hi\"",
                                 "back\\slash",
                                 "tab\there\r\n",
                                 std::string("nul\0in", 6),
                                 "\x01\x1f\x7f",
                                 "\xc3\xbcn\xc3\xaf \xd8\xae",
                                 ""};
    // With the usual six significant digits, 1767225600.123456 would come back as 1767230000, and
    // with six fixed decimals 1e-7 would come back as 0. The comparison below allows no tolerance.
    const double times[] = {2000.0, 1767225600.123456, 0.1, 1e-7};
    for (const std::string& text : texts) {
        for (const double time : times) {
            const std::string line =
                AnalyticsLog::formatLine(time, text, {{text, text}, {"k", "v"}});
            rapidjson::Document doc;
            // The length is passed so that a NUL byte written without escaping could not end the
            // parse early and go unnoticed.
            doc.Parse(line.c_str(), line.size());
            ASSERT_FALSE(doc.HasParseError()) << line;
            EXPECT_EQ(doc["time"].GetDouble(), time) << line;
            const auto& event = doc["event"];
            // Built from pointer and length, since the pointer alone would drop whatever follows
            // an embedded NUL.
            EXPECT_EQ(std::string(event.GetString(), event.GetStringLength()), text) << line;
            const auto& params = doc["params"];
            ASSERT_TRUE(params.IsObject()) << line;
            // The key needs its length for the same reason: a lookup by plain C string would
            // search for "nul" and miss the full key.
            const auto found = params.FindMember(
                rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size())));
            ASSERT_NE(found, params.MemberEnd()) << line;
            EXPECT_EQ(std::string(found->value.GetString(), found->value.GetStringLength()), text);
        }
    }
}

TEST_F(DesktopActivityTest, AnUnwritableAnalyticsFileIsLoggedOnceAndNotFatal) {
    // The folders in this path do not exist, so both events fail to be written. The single log
    // entry shows that the failure is reported for the first event and not repeated for the next.
    activity_->analytics().setPath((dir_ / "missing" / "folder" / "a.jsonl").string());
    tolvane::test::LogCapture log;
    WrapperX::sharedWrapperX()->sendFlurry("A", {});
    WrapperX::sharedWrapperX()->sendFlurry("B", {});
    EXPECT_EQ(log.count("analytics: cannot write"), 1u);
}

TEST_F(DesktopActivityTest, OnlyWebAddressesAreOpenedAndWithAnArgumentVector) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched in any letter case, but a bare "https" is not enough. "-h" would reach
    // the opener as an option instead of an address. The last address starts well and is still
    // refused, for the newline inside it.
    const Case cases[] = {
        {"https://example.org/terms", true},
        {"http://example.org/a?b=1&c=$(rm -rf ~)", true}, // no shell ever sees it
        {"HTTPS://EXAMPLE.ORG", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"https", false},
        {"ftp://example.org", false},
        {"https://example.org/\n--help", false},
    };
    for (const Case& c : cases) {
        launched_.clear();
        // A new capture for each case, so the count below belongs to this address alone.
        tolvane::test::LogCapture log;
        WrapperX::sharedWrapperX()->openUrl(c.url);
        if (c.opened) {
            ASSERT_EQ(launched_.size(), 1u) << c.url;
            // The address must arrive as it was given: upper case is not folded and shell
            // characters are not escaped.
            EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched_.empty()) << c.url;
            EXPECT_EQ(log.count("openUrl: refused"), 1u) << c.url;
        }
    }
}

TEST_F(DesktopActivityTest, InviteRateAndConsentAreLogged) {
    tolvane::test::LogCapture log;
    WrapperX::sharedWrapperX()->gotoInvite();
    WrapperX::sharedWrapperX()->checkRate();
    // Ends in the consent line of the log, although the method's name speaks of push
    // notifications.
    WrapperX::sharedWrapperX()->registerForPushNotifications();
    EXPECT_EQ(log.count("activity: invite"), 1u);
    EXPECT_EQ(log.count("activity: ask for a rating"), 1u);
    EXPECT_EQ(log.count("activity: ask for consent"), 1u);
}

// A call is matched on class, method name and signature together, and false tells the caller that
// nothing was run. The first three calls each get one of these wrong.
TEST_F(DesktopActivityTest, OnlyTheActivityMethodsWithTheirSignaturesExist) {
    using engine::Jni;
    EXPECT_FALSE(Jni::callStaticVoidMethod("com/other/Activity", "checkRate", "()V"));
    EXPECT_FALSE(Jni::callStaticVoidMethod(WrapperX::kActivityClass, "checkRate", "(I)V", {1}));
    EXPECT_FALSE(Jni::callStaticVoidMethod(WrapperX::kActivityClass, "fyberInit", "()V"));
    // Name and signature are right here, but the argument that the signature asks for is missing.
    // The call is refused before it reaches the launcher.
    EXPECT_FALSE(
        Jni::callStaticVoidMethod(WrapperX::kActivityClass, "openUrl", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(launched_.empty());
    // The same name with its proper signature succeeds, so the refusals above are not due to an
    // activity that was never installed.
    EXPECT_TRUE(Jni::callStaticVoidMethod(WrapperX::kActivityClass, "checkRate", "()V"));
}

// The waits close in on the report from both sides: nothing may have come one frame before
// reportAfter, and both answers must be there one frame after it. For Instant and None that means
// zero frames and then two.
TEST_F(DesktopActivityTest, LoadsReportOnALaterFrameByMode) {
    struct Case {
        SimulatedAdNetwork::Mode mode;
        float reportAfter; // seconds of frames
        // What the delegate hears: 1 for an ad that loaded, 0 for none available.
        int value;
    };
    const Case cases[] = {
        {SimulatedAdNetwork::Mode::Instant, kFrame, 1},
        {SimulatedAdNetwork::Mode::None, kFrame, 0},
        {SimulatedAdNetwork::Mode::Slow, SimulatedAdNetwork::kSlowLoadSeconds, 1},
    };
    for (const Case& c : cases) {
        delegate_.got.clear();
        // The new activity is built before the assignment destroys the old one, so install() has
        // to come after both for the calls to reach the new one.
        activity_ = std::make_unique<DesktopActivity>();
        activity_->install();
        activity_->ads().setMode(c.mode);
        WrapperX::sharedWrapperX()->requestInterstitial();
        WrapperX::sharedWrapperX()->requestOffers();
        EXPECT_TRUE(delegate_.got.empty()); // never within the requesting call
        seconds(c.reportAfter - kFrame);
        EXPECT_TRUE(delegate_.got.empty()) << static_cast<int>(c.mode);
        seconds(2 * kFrame);
        // Both loads wait equally long, and their answers keep the order of the requests.
        const std::vector<std::string> expected = {"interstitialMsg " + std::to_string(c.value),
                                                   "videoMsg " + std::to_string(c.value)};
        EXPECT_EQ(delegate_.got, expected) << static_cast<int>(c.mode);
    }
}

TEST_F(DesktopActivityTest, AnInterstitialCoversTheSceneThenClosesWithItsCallback) {
    WrapperX::sharedWrapperX()->requestInterstitial();
    // The load reports in this frame, and without it there would be nothing to show. Its message
    // is then cleared so that got holds only what the showing causes.
    frames(1);
    delegate_.got.clear();
    WrapperX::sharedWrapperX()->showInterstitial();
    ASSERT_EQ(overlaysShown(), 1u);
    auto* overlay = dynamic_cast<AdOverlay*>(activity_->ads().overlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getCaption(), "advertisement");
    // Leaves half a second of margin on either side of the closing time: no callback until 0.5
    // seconds before it, closed by 0.5 seconds after it.
    seconds(SimulatedAdNetwork::kInterstitialSeconds - 0.5f);
    EXPECT_TRUE(delegate_.got.empty());
    seconds(1.0f);
    EXPECT_EQ(delegate_.got, std::vector<std::string>{"closeInterstitialCallBack"});
    EXPECT_EQ(overlaysShown(), 0u);
    // Shown once: a second show needs a new load.
    WrapperX::sharedWrapperX()->showInterstitial();
    EXPECT_EQ(overlaysShown(), 0u);
}

// Abort and Replay in the pause popup show the ad and change the scene in the same moment:
// the ad stays on screen over the next scene, hears its taps, and closes as usual.
TEST_F(DesktopActivityTest, AnInterstitialOutlivesTheSceneChangeThatFollowsIt) {
    WrapperX::sharedWrapperX()->requestInterstitial();
    frames(1);
    delegate_.got.clear();
    WrapperX::sharedWrapperX()->showInterstitial();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* next = engine::Scene::create();
    // An overlay added as a child of the old scene would leave the screen with it. Held as the
    // director's notification node, it belongs to no scene and stays.
    director->replaceScene(next);
    // The new scene becomes the running one during this frame, which the next assertion depends
    // on.
    frames(1);
    ASSERT_EQ(director->getRunningScene(), next);
    auto* overlay = dynamic_cast<AdOverlay*>(activity_->ads().overlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(director->getNotificationNode(), overlay);
    EXPECT_TRUE(overlay->isRunning());

    // Set if the scene gets to hear the tap. The listener below claims whatever touch reaches it,
    // so a tap let through by the ad cannot go unseen.
    bool sceneTouched = false;
    auto* under = engine::EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        sceneTouched = true;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, next);
    // Keys go to the ad too, as the phone's Back key goes to the activity in front.
    int keysHeard = 0;
    // One listener is bound to the scene and one has a fixed priority, as the ad has to hold keys
    // back from both kinds. Releases alone are counted, so one press and release adds 2 when the
    // game hears it.
    for (bool boundToScene : {true, false}) {
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode, engine::Event*) { ++keysHeard; };
        if (boundToScene) {
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, next);
        } else {
            director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        }
    }
    // Escape neither reaches the game nor closes the ad. Had it closed the ad, the tap that
    // follows would reach the scene and set sceneTouched.
    director->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
    director->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
    EXPECT_EQ(keysHeard, 0);
    director->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 1,
                                                  {480, 320});
    director->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, 1,
                                                  {480, 320});
    EXPECT_FALSE(sceneTouched); // the ad swallows the tap meant for the scene under it
    // No frame is stepped after the tap, so the callback and the removal of the overlay both have
    // to happen while the touch is being dispatched.
    EXPECT_EQ(delegate_.got, std::vector<std::string>{"closeInterstitialCallBack"});
    EXPECT_EQ(director->getNotificationNode(), nullptr);
    EXPECT_EQ(overlaysShown(), 0u);
    director->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
    director->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
    EXPECT_EQ(keysHeard, 2); // the game hears its keys again once the ad is gone
}

// The callback's value tells the outcome: 1 for a video that ran its full length, 0 for one cut
// short. Both passes use the same activity, so the second also shows that a new video can be
// loaded after one has closed.
TEST_F(DesktopActivityTest, AVideoWatchedToTheEndEarnsTheRewardATapEndsItWithout) {
    for (bool tap : {false, true}) {
        WrapperX::sharedWrapperX()->requestOffers();
        frames(1);
        delegate_.got.clear();
        WrapperX::sharedWrapperX()->showOffers();
        ASSERT_EQ(overlaysShown(), 1u);
        EXPECT_EQ(dynamic_cast<AdOverlay*>(activity_->ads().overlay())->getCaption(),
                  "sponsored video");
        if (tap) {
            // The tap comes about 0.17 seconds in, while the video is still playing.
            frames(10);
            engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
            events->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 1, {480, 320});
            events->dispatchTouch(engine::EventTouch::EventCode::ENDED, 1, {480, 320});
            EXPECT_EQ(delegate_.got, std::vector<std::string>{"rewardedVideoCallBack 0"});
        } else {
            // The extra frame leaves room for an end that falls just after a frame boundary.
            seconds(SimulatedAdNetwork::kVideoSeconds + kFrame);
            EXPECT_EQ(delegate_.got, std::vector<std::string>{"rewardedVideoCallBack 1"});
        }
        frames(1);
        EXPECT_EQ(overlaysShown(), 0u);
        // Waits out another full video length, so a timer still running after the tap would show
        // up as a second callback.
        seconds(SimulatedAdNetwork::kVideoSeconds);
        EXPECT_EQ(delegate_.got.size(), 1u); // closed exactly once
    }
}

TEST_F(DesktopActivityTest, ShowingWithNothingLoadedShowsNothing) {
    activity_->ads().setMode(SimulatedAdNetwork::Mode::None);
    WrapperX::sharedWrapperX()->requestOffers();
    frames(2);
    delegate_.got.clear();
    WrapperX::sharedWrapperX()->showOffers();
    // No interstitial was requested at all, so the test covers a show without a request as well as
    // a show after a failed load.
    WrapperX::sharedWrapperX()->showInterstitial();
    // Waits beyond a whole video, since a callback could also come late. After a show with nothing
    // loaded, a caller gets no closing callback to wait for.
    seconds(SimulatedAdNetwork::kVideoSeconds + 1);
    EXPECT_EQ(overlaysShown(), 0u);
    EXPECT_TRUE(delegate_.got.empty());
}

TEST_F(DesktopActivityTest, AdsOptionNamesTheThreeModes) {
    // Starts as Instant, so "none" is tried first; parsing "instant" at this point would pass even
    // if mode were not written.
    SimulatedAdNetwork::Mode mode = SimulatedAdNetwork::Mode::Instant;
    EXPECT_TRUE(SimulatedAdNetwork::parseMode("none", mode));
    EXPECT_EQ(mode, SimulatedAdNetwork::Mode::None);
    EXPECT_TRUE(SimulatedAdNetwork::parseMode("slow", mode));
    EXPECT_EQ(mode, SimulatedAdNetwork::Mode::Slow);
    EXPECT_TRUE(SimulatedAdNetwork::parseMode("instant", mode));
    EXPECT_EQ(mode, SimulatedAdNetwork::Mode::Instant);
    // A name that is refused must leave mode as it was, so the last check still finds the Instant
    // set just before.
    EXPECT_FALSE(SimulatedAdNetwork::parseMode("fast", mode));
    EXPECT_FALSE(SimulatedAdNetwork::parseMode("", mode));
    EXPECT_EQ(mode, SimulatedAdNetwork::Mode::Instant);
}

} // namespace

namespace {

// The real start: xdg-open found on PATH, given the address as one argument, with no shell.
TEST(UrlOpenerSpawn, StartsXdgOpenWithTheAddressAsOneUntouchedArgument) {
    const auto bin =
        std::filesystem::temp_directory_path() / ("tolvane-xdg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the file before it is run, as Linux refuses to execute a file
        // that is still open for writing. The script writes the number of arguments and then each
        // argument on its own line into args, in the folder taken from its own path.
        std::ofstream script(bin / "xdg-open");
        // Shell built-ins only: PATH holds nothing but this folder while it runs.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"${0%/*}/args\"\n";
    }
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", bin.c_str(), 1);

    // Holds a semicolon, spaces, backticks, a command substitution and both kinds of quote. A
    // shell on the way would split or alter the address, and the comparison with url would fail.
    const std::string url = "https://example.org/a?b=1&c=$(touch pwned);echo `id` 'x\"y'";
    UrlOpener opener;
    const bool started = opener.open(url);
    // The child runs on its own after open() returns, so args may be missing or incomplete until
    // it has exited.
    opener.waitForChildren();
    ::setenv("PATH", savedPath.c_str(), 1);

    // Checked only after PATH is restored, because a failing ASSERT leaves the test at once.
    ASSERT_TRUE(started);
    std::ifstream in(bin / "args");
    std::string count;
    std::string arg;
    std::getline(in, count);
    std::getline(in, arg);
    // The shell's argument count leaves out the script's own name, so 1 means the address alone.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(bin);
}

// PATH names a single folder that does not exist, so xdg-open is not found even on a machine that
// has it. The failure has to show in the result of open() itself, as nothing here waits for a
// child.
TEST(UrlOpenerSpawn, AMissingOpenerIsReportedNotFatal) {
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", "/nonexistent-tolvane-bin", 1);
    tolvane::test::LogCapture log;
    UrlOpener opener;
    EXPECT_FALSE(opener.open("https://example.org"));
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(log.count("could not start xdg-open"), 1u);
}

} // namespace
