/*
 * Covers two parts of the device layer: choosing a language number from an override and the locale
 * variables, and passing vibrations on to a hook and an SDL game controller. The override, the
 * hook and the environment belong to the whole process, so a fixture clears the language settings
 * before each test and cleans up after it. The vibration tests start and stop SDL's controller
 * subsystem themselves, and one attaches virtual pads in place of hardware.
 */
#include "engine/system/Device.h"

#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using engine::Device;
using tolvane::test::LogCapture;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* v = std::getenv(name)) {
                // The value is copied into a string before the variable is removed, since the
                // pointer from getenv need not stay valid after the environment changes.
                saved_.emplace_back(name, v);
            }
            unsetenv(name);
        }
        Device::setLanguageOverride("");
    }
    void TearDown() override {
        // Everything is unset first, so a variable that was absent before the test does not keep a
        // value the test gave it. Only the saved ones are then written back.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
        for (const auto& [name, value] : saved_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        Device::setLanguageOverride("");
        Device::setVibrateHook(nullptr);
    }
    // In the tables a null means that the variable is absent, which differs from present but
    // empty. setenv cannot express that, so null takes the other branch.
    static void setOrUnset(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace

TEST_F(DeviceTest, LocaleCodesMapToTheEngineLanguageNumbers) {
    struct Case {
        const char* code;
        int number;
    };
    // Only the language part counts: region, encoding and modifier are ignored, either separator
    // works, and so do capitals. The part must match as a whole, so "english" is not taken for
    // "en". Three Norwegian codes share 13, and a language without a number gives -1.
    const Case cases[] = {
        {"en_US.UTF-8", 0}, {"zh_CN", 1},  {"fr_FR.UTF-8", 2},  {"it", 3},     {"de_DE@euro", 4},
        {"es_MX", 5},       {"nl_BE", 6},  {"ru_RU.KOI8-R", 7}, {"ko_KR", 8},  {"ja_JP", 9},
        {"hu_HU", 10},      {"pt-BR", 11}, {"ar_EG", 12},       {"nb_NO", 13}, {"nn_NO", 13},
        {"no", 13},         {"pl_PL", 14}, {"PT_pt", 11},       {"sv_SE", -1}, {"", -1},
        {"english", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Device::languageNumberForCode(c.code), c.number);
    }
}

TEST_F(DeviceTest, TheLanguageComesFromTheOptionThenTheLocaleVariablesInOrder) {
    struct Case {
        const char* lang; // --lang
        const char* lcAll;
        const char* lcMessages;
        const char* langEnv;
        int expected;
        bool logs;
    };
    // The first source that is set decides, even when its language is not supported: "klingon"
    // gives 0 and never falls through to the French LANG. C and POSIX also give 0 and hide LANG,
    // but silently, while an unsupported language logs one line.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 0, false},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", 4, false},
        {nullptr, nullptr, "it_IT", "de_DE.UTF-8", 3, false},
        {nullptr, "ru_RU", "it_IT", "de_DE.UTF-8", 7, false},
        {nullptr, "", "", "es_ES", 5, false}, // empty variables are not set ones
        {"ar", "ru_RU", "it_IT", "de_DE", 12, false},
        {nullptr, "C.UTF-8", nullptr, "fr_FR", 0, false},
        {nullptr, "POSIX", nullptr, nullptr, 0, false},
        {nullptr, nullptr, nullptr, "sv_SE", 0, true},
        {"klingon", nullptr, nullptr, "fr_FR", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.langEnv ? c.langEnv : "-"));
        Device::setLanguageOverride(c.lang ? c.lang : "");
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_MESSAGES", c.lcMessages);
        setOrUnset("LANG", c.langEnv);
        // A new capture for each row starts the count from zero, and it is made after the setup so
        // that it sees the lookup's own messages.
        LogCapture logs;
        EXPECT_EQ(Device::getLanguageNumber(), c.expected);
        EXPECT_EQ(logs.count("Device"), c.logs ? 1u : 0u);
    }
}

TEST_F(DeviceTest, VibrationsReachTheHookWithOrWithoutAGamepad) {
    std::vector<float> seen;
    // The hook refers to a vector local to this test, so TearDown removes it before another test
    // can call it.
    Device::setVibrateHook([&](float s) { seen.push_back(s); });
    Device::resetVibrateCount();
    Device::vibrate(0.2f); // SDL not started: no gamepad, nothing else happens

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Device::vibrate(0.5f); // no gamepad connected under the dummy drivers
    Device::vibrate(-1.0f);
    Device::vibrate(NAN);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);

    // The negative and NaN strengths are counted and reach the hook like the others. What value
    // arrives for them is not checked.
    EXPECT_EQ(Device::getVibrateCount(), 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 0.2f);
    EXPECT_EQ(seen[1], 0.5f);
}

TEST_F(DeviceTest, AConnectedGamepadRumbles) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    struct Rumble {
        Uint16 low, high;
    };
    std::vector<Rumble> rumbles;
    SDL_VirtualJoystickDesc desc;
    // Clears the callbacks that are not set below, so SDL sees null for them instead of leftover
    // stack bytes.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &rumbles;
    // SDL takes a plain function pointer, so the lambda captures nothing and finds the vector
    // through userdata. Returning 0 reports success to SDL.
    desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
        static_cast<std::vector<Rumble>*>(user)->push_back({low, high});
        return 0;
    };
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The virtual pad must count as a game controller and not just as a joystick, since the test
    // is about gamepads.
    ASSERT_TRUE(SDL_IsGameController(index));

    Device::vibrate(0.3f);
    ASSERT_FALSE(rumbles.empty());
    // Both motors must run. Only the first entry is examined, so the test does not fix how many
    // rumble calls one vibration makes here.
    EXPECT_GT(rumbles.front().low, 0);
    EXPECT_GT(rumbles.front().high, 0);
    size_t before = rumbles.size();
    Device::vibrate(0.0f); // nothing to feel
    // A strength of zero must not even send a rumble of zero to the pad.
    EXPECT_EQ(rumbles.size(), before);

    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);

    // SDL started again, with another pad: the new one rumbles, the old one is not touched.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // The same description and vector serve the second pad, so the old entries are dropped first.
    // Exactly one new entry then shows that one vibration drives one pad after the restart.
    rumbles.clear();
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Device::vibrate(0.1f);
    EXPECT_EQ(rumbles.size(), 1u);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
