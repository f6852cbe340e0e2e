/*
 * Checks the text format of input recordings in both directions, and the delivery of parsed events
 * to listeners. Text goes through parse into entries sorted by frame plus a list of errors, and
 * format turns an entry back into one line that parse accepts. The later tests run a headless
 * director whose input handler calls deliver once a step, with a frame counter that the test
 * advances itself. When a recorder is passed to deliver as well, the file it writes is parsed
 * again and compared with what was delivered.
 */
#include "engine/input/InputReplay.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Touch.h"
#include "tests/support/HeadlessTest.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The input also covers the small variations of a line: comments, a blank line, trailing spaces, a
// carriage return and a last line with no newline. The two lines for frame 3 stand after those for
// 10 and 12, so the expected order 3, 3, 10, 12, 14, 20 needs a stable sort.
TEST(InputReplayTest, ParsesEveryKindAndSortsByFrame) {
    const auto replay = InputReplay::parse("# a recording\n"
                                           "10 touch began 100 200\n"
                                           "12 touch moved 110.5 190 \n"
                                           "3 key pressed 6   # Back\n"
                                           "\n"
                                           "14 touch ended 120 180 2\n"
                                           "3 key released 6\r\n"
                                           "20 event notif_unpause_game");
    // The message after the assertion is evaluated only when it fails, so errors()[0] is not read
    // from an empty list.
    ASSERT_TRUE(replay.errors().empty()) << replay.errors()[0];
    const auto& e = replay.entries();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].frame, 3u);
    EXPECT_TRUE(e[0].pressed);
    EXPECT_EQ(e[0].key, EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(e[1].pressed); // same frame: file order kept
    EXPECT_EQ(e[2].location, Vec2(100, 200));
    EXPECT_EQ(e[3].location, Vec2(110.5f, 190));
    EXPECT_EQ(e[4].touch, EventTouch::EventCode::ENDED);
    // The optional third number of a touch line is the touch id.
    EXPECT_EQ(e[4].touchId, 2);
    EXPECT_EQ(e[5].name, "notif_unpause_game");
}

// One refused line, with a piece of text that its error message must contain.
struct BadLine {
    const char* line;
    const char* error;
};

// GoogleTest finds this overload by the argument's type and shows the line itself for a failing
// case, instead of the raw bytes of the struct.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.line;
}

class InputReplayBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputReplayBadLineTest, SkippedWithAReason) {
    // The bad line sits between two good ones. Both must still be parsed, which shows that an
    // error costs only its own line, and the reported line number must be 2.
    const std::string text =
        std::string("1 key pressed 6\n") + GetParam().line + "\n2 key released 6\n";
    const auto replay = InputReplay::parse(text);
    EXPECT_EQ(replay.entries().size(), 2u);
    ASSERT_EQ(replay.errors().size(), 1u);
    EXPECT_NE(replay.errors()[0].find("line 2"), std::string::npos);
    EXPECT_NE(replay.errors()[0].find(GetParam().error), std::string::npos) << replay.errors()[0];
}

// The last literal is split after \x08 because a hex escape takes every hex digit that follows:
// unsplit, the e of e_game would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputReplayBadLineTest,
    ::testing::Values(
        BadLine{"x touch began 1 2", "frame"}, BadLine{"-1 key pressed 6", "frame"},
        BadLine{"5 touch wiggle 1 2", "phase"}, BadLine{"5 touch began 1", "touch wants"},
        BadLine{"5 touch began nan 2", "coordinates"},
        BadLine{"5 touch began 1e30 2", "coordinates"}, BadLine{"5 touch began 1 2 -4", "id"},
        BadLine{"5 key down 6", "pressed or released"}, BadLine{"5 key pressed six", "key code"},
        BadLine{"5 event", "one name"}, BadLine{"5 jump", "kind"}, BadLine{"5", "expected"},
        BadLine{"5 pad pressed z", "gamepad button"},
        BadLine{"5 pad down a", "pressed or released"}, BadLine{"level three", "level number"},
        BadLine{"seed -4", "seed"}, BadLine{"level 3 4", "one number"},
        BadLine{"5 event notif_unpaus\x08" "e_game", "control character"}));

// Found by fuzzing: a NUL inside an event name was read, and the recorder wrote the name cut
// at it, so a recorded run replayed another event.
TEST(InputReplayTest, AnEventNameWithANulIsRefusedNotCut) {
    // The length is given because a string built from the bare literal would end at the NUL, after
    // 16 characters. The 22 are those 16, the NUL, the four of game and the newline.
    const auto replay = InputReplay::parse(std::string("120 event notif_\0game\n", 22));
    EXPECT_TRUE(replay.entries().empty());
    ASSERT_EQ(replay.errors().size(), 1u);
    EXPECT_NE(replay.errors()[0].find("control character"), std::string::npos);
}

// Level and seed lines carry no frame number and add no entry, so the pad line is the only one
// counted.
TEST(InputReplayTest, HeaderGivesTheLevelAndSeedOfTheRecording) {
    const auto replay = InputReplay::parse("# recorded\nlevel 12\nseed 99\n4 pad pressed a\n");
    ASSERT_TRUE(replay.errors().empty()) << replay.errors()[0];
    EXPECT_EQ(replay.level(), 12);
    EXPECT_EQ(replay.seed(), 99u);
    ASSERT_EQ(replay.entries().size(), 1u);
    EXPECT_EQ(replay.entries()[0].key, EventKeyboard::KeyCode::KEY_SPACE); // A jumps
    // Without a level line the level is an empty optional, not zero.
    EXPECT_FALSE(InputReplay::parse("1 key pressed 6\n").level().has_value());
}

// What the recorder writes, the reader reads back as the same event.
TEST(InputReplayTest, EveryFormattedEntryParsesBackTheSame) {
    using Entry = InputReplay::Entry;
    // Fields that are not set below keep their defaults, and the comparison covers these too:
    // parse must leave the same defaults in fields that a kind does not use.
    std::vector<Entry> entries(6);
    entries[0].kind = Entry::Kind::TOUCH;
    entries[0].touch = EventTouch::EventCode::CANCELLED;
    entries[0].location = Vec2(0.1f, 639.99994f); // every bit of a float survives the text
    entries[0].touchId = 3;
    entries[1].kind = Entry::Kind::TOUCH;
    // A negative and a very small coordinate, which a format with a fixed number of decimals could
    // lose.
    entries[1].location = Vec2(-12.5f, 1e-7f);
    entries[2].kind = Entry::Kind::KEY;
    entries[2].key = EventKeyboard::KeyCode::KEY_RIGHT_ARROW;
    entries[2].pressed = true;
    entries[3].kind = Entry::Kind::PAD;
    // The text of a pad entry holds the button's name and no key code, so name and key must be a
    // pair that parse itself would produce: here stickleft gives the left arrow.
    entries[3].name = "stickleft";
    entries[3].key = EventKeyboard::KeyCode::KEY_LEFT_ARROW;
    entries[4].kind = Entry::Kind::PAD;
    entries[4].name = "back";
    entries[4].key = EventKeyboard::KeyCode::KEY_BACK;
    entries[4].pressed = true;
    entries[5].kind = Entry::Kind::CUSTOM;
    entries[5].name = "notif_unpause_game";
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Rising frames, 7 to 12, keep the parsed entries in the order of this list, so both can
        // be compared by index.
        entries[i].frame = 7 + i;
        text += InputReplay::format(entries[i]) + "\n";
    }
    const auto replay = InputReplay::parse(text);
    ASSERT_TRUE(replay.errors().empty()) << replay.errors()[0] << "\n" << text;
    ASSERT_EQ(replay.entries().size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        const Entry& b = replay.entries()[i];
        EXPECT_EQ(b.frame, a.frame) << text;
        EXPECT_EQ(b.kind, a.kind) << text;
        EXPECT_EQ(b.touch, a.touch) << text;
        EXPECT_EQ(b.location, a.location) << text;
        EXPECT_EQ(b.touchId, a.touchId) << text;
        EXPECT_EQ(b.key, a.key) << text;
        EXPECT_EQ(b.pressed, a.pressed) << text;
        EXPECT_EQ(b.name, a.name) << text;
    }
}

// Bad lines are all counted, but messages are stored only up to kMaxErrors, so a large broken file
// cannot grow the list without end.
TEST(InputReplayTest, GarbageKeepsABoundedErrorList) {
    std::string garbage;
    for (int i = 0; i < 1000; ++i) {
        garbage += "\x01\xff garbage line\n";
    }
    const auto replay = InputReplay::parse(garbage);
    EXPECT_TRUE(replay.entries().empty());
    EXPECT_EQ(replay.badLines(), 1000u);
    EXPECT_EQ(replay.errors().size(), InputReplay::kMaxErrors);
}

class InputReplayDeliveryTest : public tolvane::test::HeadlessTest {};

TEST_F(InputReplayDeliveryTest, DeliversEachFramesEventsInThatFrame) {
    runScene(Scene::create());
    std::vector<std::string> seen;
    // The listeners and the input handler capture this counter by reference, so each noted event
    // carries the frame in which it really arrived.
    uint64_t frame = 0;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(std::to_string(frame) + " began " + std::to_string(int(t->getLocation().x)));
        // Returning true accepts the touch; the end of the touch in frame 4 is then expected at
        // this same listener.
        return true;
    };
    touch->onTouchEnded = [&](Touch*, Event*) { seen.push_back(std::to_string(frame) + " ended"); };
    auto* dispatcher = director()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touch, 1);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        seen.push_back(std::to_string(frame) + " key " + std::to_string(int(k)));
    };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);
    dispatcher->addCustomEventListener(
        "go", [&](EventCustom*) { seen.push_back(std::to_string(frame) + " go"); });

    auto replay = InputReplay::parse("2 touch began 40 50\n4 touch ended 40 50\n4 key released "
                                     "6\n7 event go\n");
    director()->setInputHandler([&] { replay.deliver(frame); });
    // Ten steps go past the last event at frame 7. Frames without events must add nothing, and an
    // event delivered twice would show up as an extra string.
    for (frame = 0; frame < 10; ++frame) {
        step();
    }
    // The two events of frame 4 arrive in the order of their lines, touch before key.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 began 40", "4 ended", "4 key 6", "7 go"}));
}

TEST_F(InputReplayDeliveryTest, ARecorderWritesWhatWasDeliveredInTheFrameItArrived) {
    runScene(Scene::create());
    const std::string path = writablePath() + "/run.replay";
    // The seed here differs from the 77 given to the recorder, so the check further down shows
    // that the written header comes from the arguments of create and not from the replay being
    // played.
    auto replay = InputReplay::parse("seed 5\n2 touch began 40 50\n2 pad pressed dpright\n"
                                     "5 key released 6\n9 event go\n");
    {
        // The recorder lives only in this inner block, so it is destroyed before the file is read
        // back.
        auto recorder = InputRecorder::create(path, 4, 77);
        ASSERT_NE(recorder, nullptr);
        uint64_t frame = 0;
        director()->setInputHandler([&] {
            // The frame is set before the delivery, because the recorder is handed the events
            // during deliver.
            recorder->setFrame(frame);
            replay.deliver(frame, recorder.get());
        });
        for (frame = 0; frame < 7; ++frame) { // the event at frame 9 never comes
            step();
        }
        // The handler refers to the recorder and the counter of this block, so it is removed
        // before they go out of scope.
        director()->setInputHandler(nullptr);
        // Two events at frame 2 and one at frame 5.
        EXPECT_EQ(recorder->recorded(), 3u);
    }
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto again = InputReplay::parse(text);
    EXPECT_TRUE(again.errors().empty());
    EXPECT_EQ(again.level(), 4);
    EXPECT_EQ(again.seed(), 77u);
    ASSERT_EQ(again.entries().size(), 3u);
    // A touch read without an id is written without one, so the line comes back exactly as it was.
    EXPECT_EQ(InputReplay::format(again.entries()[0]), "2 touch began 40 50");
    EXPECT_EQ(InputReplay::format(again.entries()[1]), "2 pad pressed dpright");
    EXPECT_EQ(InputReplay::format(again.entries()[2]), "5 key released 6");
}

// The missing folder makes opening the file fail, which create reports as a null pointer. A
// recording without a level is asked for with nullopt.
TEST(InputRecorderTest, AFileThatCannotBeCreatedGivesNoRecorder) {
    EXPECT_EQ(InputRecorder::create("/nonexistent-folder/x.replay", std::nullopt, 1), nullptr);
}

} // namespace
