// A new player who never touches the mouse: from a fresh data folder through the terms, the
// menu and the level map into level 1, wins it, and goes on from the results, with keys only,
// and again with the pad's buttons only. Each press is a line of the replay format.
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/InProcessRun.h"
#include "app/LevelRun.h"
#include "app/RunFolder.h"
#include "engine/input/InputReplay.h"
#include "engine/scene/TransitionScene.h"
#include "engine/system/Director.h"
#include "engine/system/Runtime.h"
#include "game/GameScene.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/MenuFocus.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// A screen's buttons have settled this long after its focus started listening (frames).
constexpr uint64_t kSettleFrames = 120;
constexpr uint64_t kMaxFrames = 60 * 60;

struct Device {
    const char* name;
    const char* press; // one replay line's words after the frame, pressed then released
    const char* right; // run
    const char* jump;
};

const Device kDevices[] = {
    {"keys", "key %s 10", "key %s 24", "key %s 30"},   // Return, right arrow, Space
    {"pad", "pad %s a", "pad %s dpright", "pad %s a"}, // A, the pad's right, A
};

// One replay line for the device, pressed or released, parsed as a replay file's would be.
engine::InputReplay::Entry entry(const char* words, bool pressed) {
    char line[64];
    std::snprintf(line, sizeof line, words, pressed ? "pressed" : "released");
    const engine::InputReplay replay = engine::InputReplay::parse(std::string("0 ") + line);
    EXPECT_EQ(replay.entries().size(), 1u) << line;
    return replay.entries().empty() ? engine::InputReplay::Entry{} : replay.entries().front();
}

// Level 1's winning keyboard replay, with its keys as the device's.
std::vector<engine::InputReplay::Entry> levelInput(const Device& device) {
    std::ifstream in(std::string(TOLVANE_SOURCE_DIR) + "/levels/replays/level01.replay");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<engine::InputReplay::Entry> out;
    const engine::InputReplay keyboard = engine::InputReplay::parse(text.str());
    for (const auto& e : keyboard.entries()) {
        const bool jump = e.key == engine::EventKeyboard::KeyCode::KEY_SPACE;
        engine::InputReplay::Entry mine = entry(jump ? device.jump : device.right, e.pressed);
        mine.frame = e.frame;
        out.push_back(mine);
    }
    return out;
}

struct Outcome {
    int starsOfLevelOne = 0;
    int levelAtTheEnd = 0; // the level running when the run stopped, 0 for none
    int pressesInMenus = 0;
};

Outcome playWith(const Device& device) {
    Outcome outcome;
    RunFolder folder;
    engine::RuntimeOptions options;
    options.headless = options.headlessRequested = true;
    options.frames = kMaxFrames;
    options.dataDir = folder.path();
    options.ads = "none";
    startInProcessRun(options);
    AppDelegate::setFirstSceneFactory({}); // the logo, as a first start shows

    const auto level = levelInput(device);
    const MenuFocus* listening = nullptr;
    uint64_t listeningSince = 0;
    uint64_t levelStart = 0;
    int lastLevel = 0;
    engine::Runtime::setHeadlessHooks(
        [&](uint64_t frame) {
            engine::Director* director = engine::Director::getInstance();
            if (dynamic_cast<engine::TransitionScene*>(director->getRunningScene())) {
                return;
            }
            if (GameScene* game = runningLevelScene()) {
                const int number = Utils::sharedUtils()->currentLevel;
                if (number != lastLevel) {
                    lastLevel = number;
                    levelStart = frame;
                }
                for (const auto& e : level) {
                    if (number == 1 && levelStart + e.frame == frame && !game->paused) {
                        engine::InputReplay::dispatch(e);
                    }
                }
                if (!game->paused) {
                    return;
                }
            }
            const MenuFocus* now = MenuFocus::active();
            if (now != listening) {
                listening = now;
                listeningSince = frame;
            }
            if (now && frame == listeningSince + kSettleFrames) {
                engine::InputReplay::dispatch(entry(device.press, true));
                engine::InputReplay::dispatch(entry(device.press, false));
                ++outcome.pressesInMenus;
                listeningSince = frame; // the same screen again a while later
            }
        },
        [&](uint64_t) {
            // Level 2 is running: the results were left by their main button, Next.
            outcome.levelAtTheEnd = runningLevelScene() ? Utils::sharedUtils()->currentLevel : 0;
            return outcome.levelAtTheEnd != 2;
        });
    appEntryPoint()->run(options);
    outcome.starsOfLevelOne = Utils::getStarsForLevel(1);
    endInProcessRun();
    return outcome;
}

TEST(MenusByKeys, ANewPlayerReachesLevelOneWinsItAndGoesOnWithoutTouching) {
    for (const Device& device : kDevices) {
        const Outcome outcome = playWith(device);
        EXPECT_GT(outcome.starsOfLevelOne, 0) << device.name;
        EXPECT_EQ(outcome.levelAtTheEnd, 2) << device.name;
        // Accept, Play, level 1, Next: one press on each, none wasted.
        EXPECT_EQ(outcome.pressesInMenus, 4) << device.name;
    }
}

} // namespace
