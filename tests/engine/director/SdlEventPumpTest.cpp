/*
 * Builds SDL events by hand, passes them to SdlEventPump and checks what reaches the engine's
 * listeners, the application and the director. Window events act on the application and the
 * visible size, while mouse, key and gamepad events wait in the pump until deliverInput() hands
 * them to the dispatcher. The tests therefore send events first, deliver, and then compare a
 * recorded list. Several inputs may stand for one engine key code, and much of the checking is
 * that such a code is pressed and released once for all of them. The fixture supplies a running
 * scene, the SDL event subsystem and small helpers that fill in one event each.
 */
#include "engine/system/SdlEventPump.h"

#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/system/Application.h"
#include "engine/system/Director.h"
#include "tests/support/HeadlessTest.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace {

using namespace engine;
using KeyCode = EventKeyboard::KeyCode;

// The expected code is a plain int, so a row can pin a number as well as name an enum value.
struct KeyCase {
    SDL_Keycode sdl;
    int engine;
};

// Failing rows show SDL's own name for the key instead of a bare number.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << SDL_GetKeyName(c.sdl);
}

class SdlKeyMapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyMapTest, MapsToTheEngineCode) {
    EXPECT_EQ(static_cast<int>(SdlEventPump::keyFromSdl(GetParam().sdl)), GetParam().engine);
}

// Escape, Backspace and the Android back key share the code 6, written as a number so that
// renumbering the enum fails here. F11 has no engine code and must give KEY_NONE, which the pump
// drops.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyMapTest,
    ::testing::Values(KeyCase{SDLK_ESCAPE, 6}, KeyCase{SDLK_BACKSPACE, 6}, KeyCase{SDLK_AC_BACK, 6},
                      KeyCase{SDLK_LEFT, static_cast<int>(KeyCode::KEY_LEFT_ARROW)},
                      KeyCase{SDLK_RIGHT, static_cast<int>(KeyCode::KEY_RIGHT_ARROW)},
                      KeyCase{SDLK_UP, static_cast<int>(KeyCode::KEY_UP_ARROW)},
                      KeyCase{SDLK_SPACE, static_cast<int>(KeyCode::KEY_SPACE)},
                      KeyCase{SDLK_a, static_cast<int>(KeyCode::KEY_A)},
                      KeyCase{SDLK_z, static_cast<int>(KeyCode::KEY_Z)},
                      KeyCase{SDLK_5, static_cast<int>(KeyCode::KEY_5)},
                      KeyCase{SDLK_F11, static_cast<int>(KeyCode::KEY_NONE)}));

TEST(SdlGamepadMapTest, BackButtonIsBack) {
    EXPECT_EQ(SdlEventPump::keyFromGamepad(SDL_CONTROLLER_BUTTON_BACK), KeyCode::KEY_BACK);
    EXPECT_EQ(SdlEventPump::keyFromGamepad(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
              KeyCode::KEY_LEFT_ARROW);
}

// Writes the calls down in order, so a foreground arriving before its background shows up, which
// two counters would miss.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { journal.push_back("background"); }
    void applicationWillEnterForeground() override { journal.push_back("foreground"); }
    std::vector<std::string> journal;
};

class SdlEventPumpTest : public tolvane::test::HeadlessTest {
protected:
    // The base class is set up first because runScene() needs its director. The event subsystem
    // must be running before a test pushes to SDL's queue.
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        runScene(Scene::create());
    }
    void TearDown() override {
        // SDL counts the starts of a subsystem, so this pairs with the one in SetUp, and the base
        // class goes last, in reverse order.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        HeadlessTest::TearDown();
    }
    // Goes straight to handle() without SDL's queue, so the effect is there when the call returns.
    // For a size change data1 and data2 are the new width and height; the other events here leave
    // them zero.
    void window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        pump.handle(e);
    }
    // SDL_Event is a union, and motion and button events keep x and y in different members, so the
    // type decides which one is filled.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        pump.handle(e);
    }
    void keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        pump.handle(e);
    }

    // The pump is built from app, and members are constructed in the order they are declared, so
    // app has to stay above it.
    CountingApp app;
    SdlEventPump pump{app};
};

// The first RESTORED changes nothing, since the focus is still lost; the game returns with
// FOCUS_GAINED. The second minimise comes without a focus loss, so there RESTORED alone is enough.
TEST_F(SdlEventPumpTest, MinimiseAndFocusLossGoToTheBackgroundOnce) {
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(app.journal,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

struct WindowStateCase {
    const char* name;
    std::vector<Uint8> events;
    std::vector<std::string> journal;
};

void PrintTo(const WindowStateCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class SdlWindowStateTest : public SdlEventPumpTest,
                           public ::testing::WithParamInterface<WindowStateCase> {};

TEST_P(SdlWindowStateTest, BackgroundWhileMinimisedOrUnfocused) {
    for (Uint8 event : GetParam().events) {
        window(event);
    }
    EXPECT_EQ(app.journal, GetParam().journal);
}

// Minimised and unfocused are tracked apart, and the game is in the foreground only when neither
// holds. With focus lost, then minimised, then restored, one reason is left, so the journal stops
// at "background"; a later FOCUS_GAINED adds "foreground". The last row has events that touch
// neither state and must leave the journal empty.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SdlWindowStateTest,
    ::testing::Values(WindowStateCase{"MinimiseAndRestore",
                                      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                      {"background", "foreground"}},
                      WindowStateCase{"RestoredWhileAnotherWindowHasTheKeyboard",
                                      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                                       SDL_WINDOWEVENT_RESTORED},
                                      {"background"}},
                      WindowStateCase{"RestoredThenFocused",
                                      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
                                      {"background", "foreground"}},
                      WindowStateCase{"UnmaximisedWhileUnfocused",
                                      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
                                      {"background"}},
                      WindowStateCase{"FocusBackWhileStillMinimised",
                                      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED},
                                      {"background"}},
                      WindowStateCase{"SizeExposeAndPointerChangeNothing",
                                      {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED,
                                       SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_LEAVE,
                                       SDL_WINDOWEVENT_SHOWN},
                                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// takeRedraw() reads the request and clears it, so a second call gives false. A resize and an
// expose before the next call merge into one repaint, and losing focus asks for none.
TEST_F(SdlEventPumpTest, AnExposedOrResizedWindowAsksOnceForARepaint) {
    EXPECT_FALSE(pump.takeRedraw());
    window(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(pump.takeRedraw());
    EXPECT_FALSE(pump.takeRedraw());
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720);
    window(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(pump.takeRedraw());
    EXPECT_FALSE(pump.takeRedraw());
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(pump.takeRedraw());
}

TEST_F(SdlEventPumpTest, GoingToTheBackgroundCancelsAHeldTouch) {
    int began = 0;
    int cancelled = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    l->onTouchCancelled = [&](Touch*, Event*) { ++cancelled; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // Delivered before the focus goes, so the listener already holds a touch that can be
    // cancelled.
    pump.deliverInput();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, 10, 10); // the button came up elsewhere: no second end
    pump.deliverInput();
    EXPECT_EQ(began, 1);
    EXPECT_EQ(cancelled, 1);
}

// The design height is fixed at 640, so a 1920 x 1080 window is 1920 * 640 / 1080 = 1137.8 wide,
// rounded up to 1138. The y axis turns over: the bottom left pixel (0, 1080) becomes (0, 0), the
// middle (960, 540) becomes (569, 320), and the top right (1920, 0) becomes (1138, 640). The right
// edge must map to the rounded width, as the tolerance is too small for 1137.8.
TEST_F(SdlEventPumpTest, MouseIsTouchZeroInDesignCoordinatesDeliveredInTheInputSlot) {
    setWindowSize(1920, 1080); // visible 1138 x 640
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    mouse(SDL_MOUSEMOTION, 5, 5); // no button held: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 0, 1080);
    mouse(SDL_MOUSEMOTION, 960, 540);
    mouse(SDL_MOUSEBUTTONUP, 1920, 0);
    EXPECT_TRUE(seen.empty()); // waits for the frame
    // Delivery now happens inside the director's frame, so one step() brings all three waiting
    // events, in the order they were sent.
    director()->setInputHandler([this] { pump.deliverInput(); });
    step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0].x, 0, 1e-3);
    EXPECT_NEAR(seen[0].y, 0, 1e-3);
    EXPECT_NEAR(seen[1].x, 569, 1e-3);
    EXPECT_NEAR(seen[1].y, 320, 1e-3);
    EXPECT_NEAR(seen[2].x, 1138, 1e-3);
    EXPECT_NEAR(seen[2].y, 640, 1e-3);
}

TEST_F(SdlEventPumpTest, EscapeArrivesAsBackAndRepeatsAreDropped) {
    std::vector<std::string> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back("down " + std::to_string(int(k))); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back("up " + std::to_string(int(k))); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    keyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    // An auto-repeat from the system; the key is already down, so no second press may follow.
    keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true);
    keyEvent(SDL_KEYUP, SDLK_ESCAPE);
    keyEvent(SDL_KEYUP, SDLK_F11); // no engine code: dropped
    pump.deliverInput();
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"}));
}

TEST_F(SdlEventPumpTest, ThePlayersOwnKeysActBesideTheBuiltInOnes) {
    std::vector<int> pressed;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { pressed.push_back(int(k)); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    // Pairs an action with an SDL key name. The last name matches no key, and it must not keep the
    // other two from working.
    pump.setKeyBindings({{"jump", "W"}, {"left", "Keypad 4"}, {"back", "no such key"}});
    for (const SDL_Keycode key : {SDLK_w, SDLK_KP_4, SDLK_SPACE, SDLK_LEFT, SDLK_a}) {
        // Each key is let go before the next goes down. W and Space share one code, so with both
        // held the second press would not be reported.
        keyEvent(SDL_KEYDOWN, key);
        keyEvent(SDL_KEYUP, key);
    }
    pump.deliverInput();
    // W jumps, keypad 4 runs left, Space and Left still do; A is the letter A as before.
    EXPECT_EQ(pressed, (std::vector<int>{int(KeyCode::KEY_SPACE), int(KeyCode::KEY_LEFT_ARROW),
                                         int(KeyCode::KEY_SPACE), int(KeyCode::KEY_LEFT_ARROW),
                                         int(KeyCode::KEY_A)}));
}

TEST_F(SdlEventPumpTest, QuitEndsTheDirector) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // This one takes the real route through SDL's queue, because pumpEvents() is what is being
    // tested and not just handle().
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    pump.pumpEvents();
    step();
    EXPECT_TRUE(director()->isEnded());
}

// 1024 x 768 gives 1024 * 640 / 768 = 853.3, rounded up to 854, with the height staying at 640.
// The event goes out only when the size really differs, so listeners do not lay out again for
// nothing.
TEST_F(SdlEventPumpTest, WindowResizeChangesTheVisibleWidthAndSaysSoOnce) {
    int told = 0;
    director()->getEventDispatcher()->addCustomEventListener(Director::kVisibleSizeChangedEvent,
                                                             [&](EventCustom*) { ++told; });
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768);
    EXPECT_EQ(director()->getVisibleSize(), Size(854, 640));
    EXPECT_EQ(told, 1);
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768); // same size again: nothing to lay out
    EXPECT_EQ(told, 1);
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(director()->getVisibleSize().height, 640.0f);
}

// F11 and Alt+Enter are the desktop's fullscreen switch: they reach the switch once per press
// and never the game, while a plain Enter is still the game's.
TEST_F(SdlEventPumpTest, FullscreenSwitchKeysAreNotGameInput) {
    int toggles = 0;
    pump.setFullscreenToggle([&] { ++toggles; });
    std::vector<std::string> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back("down " + std::to_string(int(k))); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back("up " + std::to_string(int(k))); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    const int enter = static_cast<int>(KeyCode::KEY_ENTER);

    keyEvent(SDL_KEYDOWN, SDLK_F11);
    keyEvent(SDL_KEYDOWN, SDLK_F11, true);
    keyEvent(SDL_KEYUP, SDLK_F11);
    keyEvent(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT);
    keyEvent(SDL_KEYDOWN, SDLK_RETURN, true, KMOD_LALT);
    // The release carries no Alt, so it looks like a plain Enter. It must be swallowed all the
    // same, since the game was not told of the press and would see a release on its own.
    keyEvent(SDL_KEYUP, SDLK_RETURN); // Alt let go first
    keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, false, KMOD_RALT);
    keyEvent(SDL_KEYUP, SDLK_KP_ENTER, false, KMOD_RALT);
    pump.deliverInput();
    // One each for F11, Alt+Enter and Alt+keypad Enter; the two repeats do not count.
    EXPECT_EQ(toggles, 3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(keys.empty()) << keys.front();

    // The same key without Alt must get through afterwards: swallowing the earlier press and
    // release may not leave Enter blocked.
    keyEvent(SDL_KEYDOWN, SDLK_RETURN);
    keyEvent(SDL_KEYUP, SDLK_RETURN);
    pump.deliverInput();
    EXPECT_EQ(toggles, 3);
    EXPECT_EQ(keys, (std::vector<std::string>{"down " + std::to_string(enter),
                                              "up " + std::to_string(enter)}));
}

// Keyboard Left, d-pad left and stick left are one code: the run holds while any of them does,
// and a pad pulled out lets go of what it held.
struct HeldInputStep {
    enum Kind { KEY_DOWN, KEY_UP, PAD_DOWN, PAD_UP, STICK_X, PAD_REMOVED } kind;
    int value; // SDL key, pad button or stick travel
    // The pad used by steps that name none. Rows about two pads give their own ids.
    SDL_JoystickID pad = 7;
};

struct HeldInputCase {
    const char* name;
    std::vector<HeldInputStep> steps;
    std::vector<std::string> keys;
};

void PrintTo(const HeldInputCase& c, std::ostream* os) {
    *os << c.name;
}

// Plays a list of steps from keyboard and pads through the same pump, so presses from different
// devices can overlap.
class SdlHeldInputTest : public SdlEventPumpTest,
                         public ::testing::WithParamInterface<HeldInputCase> {
protected:
    void play(const HeldInputStep& s) {
        SDL_Event e{};
        switch (s.kind) {
        case HeldInputStep::KEY_DOWN:
        case HeldInputStep::KEY_UP:
            // Key steps are sent by the helper and return here, since e is still blank and must
            // not reach handle() below.
            keyEvent(s.kind == HeldInputStep::KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP, s.value);
            return;
        case HeldInputStep::PAD_DOWN:
        case HeldInputStep::PAD_UP:
            e.type = s.kind == HeldInputStep::PAD_DOWN ? SDL_CONTROLLERBUTTONDOWN
                                                       : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = s.pad;
            e.cbutton.button = static_cast<Uint8>(s.value);
            break;
        case HeldInputStep::STICK_X:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.which = s.pad;
            e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
            // The axis is a signed 16-bit value, so steps have to stay within -32768 to 32767; the
            // 30000 used in the rows fits either way.
            e.caxis.value = static_cast<Sint16>(s.value);
            break;
        case HeldInputStep::PAD_REMOVED:
            e.type = SDL_CONTROLLERDEVICEREMOVED;
            // On removal SDL gives the instance id, the same kind of id the button and axis events
            // carry, so the pump can match it to what that pad held.
            e.cdevice.which = s.pad;
            break;
        }
        pump.handle(e);
    }
};

TEST_P(SdlHeldInputTest, ACodeIsHeldWhileAnyOfItsInputsIs) {
    std::vector<std::string> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back("down " + std::to_string(int(k))); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back("up " + std::to_string(int(k))); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    for (const HeldInputStep& s : GetParam().steps) {
        play(s);
    }
    // Delivered once after all the steps, so a press and release within one frame must both
    // arrive, in order, and not cancel out.
    pump.deliverInput();
    EXPECT_EQ(keys, GetParam().keys);
}

using Step = HeldInputStep;
// These must have the same form as the strings the listener above builds, because the lists are
// compared as text.
const std::string kLeftDown = "down " + std::to_string(int(KeyCode::KEY_LEFT_ARROW));
const std::string kLeftUp = "up " + std::to_string(int(KeyCode::KEY_LEFT_ARROW));
const std::string kRightDown = "down " + std::to_string(int(KeyCode::KEY_RIGHT_ARROW));
const std::string kRightUp = "up " + std::to_string(int(KeyCode::KEY_RIGHT_ARROW));

// With the right key held, d-pad right adds nothing and the stick at -30000 presses left. Pulling
// the pad then releases left only, as the key still holds right until its own release. In the row
// with the pad plugged back in, the same stick value presses again, so removal must forget the old
// position. A stick swinging across has to release left before it presses right.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SdlHeldInputTest,
    ::testing::Values(HeldInputCase{"StickLetGoWhileTheKeyIsHeld",
                                    {{Step::KEY_DOWN, SDLK_LEFT},
                                     {Step::STICK_X, -30000},
                                     {Step::STICK_X, 0},
                                     {Step::KEY_UP, SDLK_LEFT}},
                                    {kLeftDown, kLeftUp}},
                      HeldInputCase{"KeyLetGoWhileTheDpadIsHeld",
                                    {{Step::PAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                                     {Step::KEY_DOWN, SDLK_LEFT},
                                     {Step::KEY_UP, SDLK_LEFT},
                                     {Step::PAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
                                    {kLeftDown, kLeftUp}},
                      HeldInputCase{"TwoPadsHoldingTheStick",
                                    {{Step::STICK_X, -30000, 1},
                                     {Step::STICK_X, -30000, 2},
                                     {Step::STICK_X, 0, 1},
                                     {Step::STICK_X, 0, 2}},
                                    {kLeftDown, kLeftUp}},
                      HeldInputCase{"PadPulledOutWithTheStickHeld",
                                    {{Step::STICK_X, -30000},
                                     {Step::PAD_REMOVED, 0},
                                     {Step::STICK_X, -30000}}, // plugged back in, still leaning
                                    {kLeftDown, kLeftUp, kLeftDown}},
                      HeldInputCase{"PadPulledOutWhileTheKeyIsHeld",
                                    {{Step::KEY_DOWN, SDLK_RIGHT},
                                     {Step::PAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                                     {Step::STICK_X, -30000},
                                     {Step::PAD_REMOVED, 0},
                                     {Step::KEY_UP, SDLK_RIGHT}},
                                    {kRightDown, kLeftDown, kLeftUp, kRightUp}},
                      HeldInputCase{"OtherPadPulledOutChangesNothing",
                                    {{Step::STICK_X, 30000, 1}, {Step::PAD_REMOVED, 0, 2}},
                                    {kRightDown}},
                      HeldInputCase{
                          "StickSwingsThroughToTheOtherSide",
                          {{Step::STICK_X, -30000}, {Step::STICK_X, 30000}, {Step::STICK_X, 0}},
                          {kLeftDown, kLeftUp, kRightDown, kRightUp}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
