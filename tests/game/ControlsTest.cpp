// The two touch schemes, the keyboard and gamepad keys, and the Back key.
#include "engine/input/EventKeyboard.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Sprite.h"
#include "services/SavedKeys.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"

#include <cmath>
#include <numbers>

namespace tolvane::test {
namespace {

using Key = engine::EventKeyboard::KeyCode;

// Full power of a run button. The swipe rows multiply by it as well: a 60 px swipe is 60 / 120 =
// 0.5, which becomes 0.5 x 1.6 = 0.8.
constexpr float kScale = 1.6f; // run speed 20 x 0.08
constexpr float kEps = 1e-4f;

// The tests feed touches and keys to a built scene and read the result from intent(). Its key
// values are bit sets: 1 runs left, 2 runs right, 4 jumps, so 5 is left with jump and 6 is right
// with jump. keysHeld follows what is down now, while keysPressed outlives the release, which is
// why the tests clear it by hand through intentForTest().
class ControlsTest : public GameSceneTestBase {
protected:
    GameScene* buildFlat(bool swipe = false) {
        engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_CONTROLS,
                                                             swipe ? 1 : 0);
        return buildWith(
            {rec(RecordType::FloorLow, 0, 8, 29, 8), rec(RecordType::HeroStart, 2, 7)});
    }
    // Compares the frame on display with the cached frame of that name, so it tells which picture
    // a pad shows, not whether the pad is visible.
    static bool shows(const engine::Sprite* sprite, const char* name) {
        return sprite->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
};

// The button scheme at the edge values: each touch alone, from its start to its end.
TEST_F(ControlsTest, ButtonGeometryAtItsEdges) {
    GameScene* game = buildFlat();
    ASSERT_NE(game, nullptr);
    const float w = game->controls().padLeft()->getContentSize().width;
    const float hb = game->controls().padLeft()->getContentSize().height;
    const float padY = game->controls().padLeft()->getPositionY();
    // The two pads are measured from opposite sides: the left pad's x is its left edge, so its
    // inner edge is x + w, while the right pad's inner edge is x - w.
    const float f = game->controls().padLeft()->getPositionX() + w;
    const float l = game->controls().padRight()->getPositionX() - w;
    // Depth, counted from a pad's inner edge, at which power reaches its full 1.6. With a pad 100
    // wide, r is 68, and a touch 34 px in gives half of that, 0.8.
    const float r = 0.68f * w;
    const float y = padY + 0.5f * hb;
    const float vw = director()->getVisibleSize().width;
    // The gap row touches the midpoint of f and l, which lies outside both buttons only if f is
    // less than l.
    ASSERT_LT(f, l) << "the buttons leave a gap";

    struct Case {
        const char* what;
        float x, y;
        int keys;
        float power; // after the touch (the previous one is 0.5 where a touch sets none)
    };
    // Rows with keys 0 or 4 expect the preset 0.5, since those touches leave the power alone. The
    // row past the right button differs: it holds no key, yet the power becomes 1.0. The right
    // button reaches 0.68 of a width beyond its pad, so l + r + w still runs and one pixel more
    // does not. The last two rows share an x over the left button, so height alone decides between
    // a jump and nothing.
    const Case cases[] = {
        {"left button's right edge: no power", f, y, 1, 0.0f},
        {"half way in", f - r / 2.0f, y, 1, -0.5f * kScale},
        {"0.68 of the width in: full", f - r, y, 1, -kScale},
        {"further left: full", f - r - 20.0f, y, 1, -kScale},
        {"the gap between the buttons", (f + l) / 2.0f, y, 0, 0.5f},
        {"right button's left edge: no power", l, y, 2, 0.0f},
        {"0.68 of the width in: full", l + r, y, 2, kScale},
        {"a button width beyond that", l + r + w, y, 2, kScale},
        {"past the right button", l + r + w + 1.0f, y, 0, 1.0f},
        {"right third of the screen", 0.67f * vw + 1.0f, y, 4, 0.5f},
        {"high above the pads", f - r, padY + 3.0f * hb + 1.0f, 4, 0.5f},
        {"between the two heights", f - r, padY + 2.0f * hb, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values survive the previous case's release. Without this reset an untouched power
        // could not be told from one just set, and old presses would mix into keysPressed.
        game->controls().intentForTest().power = 0.5f;
        game->controls().intentForTest().keysPressed = 0;
        touchBegan(c.x, c.y, 3);
        EXPECT_EQ(game->controls().intent().keysHeld, c.keys);
        EXPECT_EQ(game->controls().intent().keysPressed, c.keys);
        EXPECT_NEAR(game->controls().intent().power, c.power, kEps);
        touchEnded(c.x, c.y, 3);
        EXPECT_EQ(game->controls().intent().keysHeld, 0);
    }
}

TEST_F(ControlsTest, PadsLightWhilePressedAndTheTrousersRunFaster) {
    GameScene* game = buildFlat();
    ASSERT_NE(game, nullptr);
    const float w = game->controls().padLeft()->getContentSize().width;
    const float y = game->controls().padLeft()->getPositionY() + 10.0f;
    // A tenth of the width from the outer edge is 0.9 of the width in from the inner one, past the
    // 0.68 limit, so this touch runs at full power.
    const float left = game->controls().padLeft()->getPositionX() + 0.1f * w;
    touchBegan(left, y, 1);
    EXPECT_TRUE(shows(game->controls().padLeft(), "pad_on.png"));
    EXPECT_TRUE(shows(game->controls().padRight(), "pad_off.png"));
    touchBegan(900.0f, y, 2);
    EXPECT_TRUE(shows(game->controls().padUp(), "pad_up_on.png"));
    // Two live touches add up: 1 from the left pad and 4 from the jump zone. Ending touch 2 takes
    // away its own bit and leaves the run going.
    EXPECT_EQ(game->controls().intent().keysHeld, 5);
    touchEnded(900.0f, y, 2);
    EXPECT_TRUE(shows(game->controls().padUp(), "pad_up_off.png"));
    EXPECT_EQ(game->controls().intent().keysHeld, 1);
    touchEnded(left, y, 1);
    EXPECT_TRUE(shows(game->controls().padLeft(), "pad_off.png"));

    game->player->changeAnims(Player::kLookTrendy);
    touchBegan(left, y, 1);
    // The trendy look multiplies the full power by 1.4: 1.6 x 1.4 = 2.24, negative for left. The
    // look is changed while no touch is down, so the new touch is the one that picks it up.
    EXPECT_NEAR(game->controls().intent().power, -2.24f, kEps);
    touchEnded(left, y, 1);
}

// Slots are touch ids modulo 8: a touch sharing a live touch's slot takes it over.
TEST_F(ControlsTest, TouchSlotsAreIdsModuloEight) {
    GameScene* game = buildFlat();
    ASSERT_NE(game, nullptr);
    const float y = game->controls().padLeft()->getPositionY() + 10.0f;
    touchBegan(900.0f, y, 1);
    EXPECT_EQ(game->controls().touchKeys(1), 4);
    // 9 modulo 8 is 1, the slot of the touch still down. The held keys become 1 and not 5: the
    // jump of the first touch goes although that touch never ended.
    touchBegan(game->controls().padLeft()->getPositionX() + 5.0f, y, 9);
    EXPECT_EQ(game->controls().touchKeys(1), 1);
    EXPECT_EQ(game->controls().intent().keysHeld, 1);
}

struct SwipeCase {
    const char* what;
    float dist;
    float angle; // degrees
    int keys;
    float power;
};

// A swipe of `dist` at `angle`, moved after 0.1 s.
TEST_F(ControlsTest, SwipeClassificationAtItsEdges) {
    GameScene* game = buildFlat(true);
    ASSERT_NE(game, nullptr);
    // The power is distance / 120, capped at 1.6, and is multiplied by kScale if the swipe yields
    // a key. So 40 px gives 0.33 at 60 degrees but 0.53 at 61, and 300 px gives 2.5, capped to 1.6
    // and scaled to 2.56. Downward swipes take a fixed 0.95 x 1.6 = 1.52 whatever their length,
    // even the short one that presses nothing. They also rely on the hero facing right; facing
    // left, the keys would be 5.
    const SwipeCase cases[] = {
        {"20 up: too short to jump", 20, 90, 0, 20.0f / 120.0f},
        {"40 up: a jump", 40, 90, 4, 40.0f / 120.0f * kScale},
        {"exactly 60 degrees: nothing", 40, 60, 0, 40.0f / 120.0f},
        {"61 degrees: a jump", 40, 61, 4, 40.0f / 120.0f * kScale},
        {"120 degrees: still a jump", 40, 120, 4, 40.0f / 120.0f * kScale},
        {"135 degrees: nothing", 40, 135, 0, 40.0f / 120.0f},
        {"left", 60, 180, 1, -0.5f * kScale},
        {"225 degrees: nothing", 60, 225, 0, 0.5f},
        {"down: jump forward, facing right", 40, 270, 6, 0.95f * kScale},
        {"down but short: no jump", 20, 270, 0, 0.95f * kScale},
        {"315 degrees: nothing", 60, 315, 0, 0.5f},
        {"right", 60, 0, 2, 0.5f * kScale},
        {"right, slightly up", 60, 30, 2, 0.5f * kScale},
        {"a long one: power capped at 1.6", 300, 0, 2, 1.6f * kScale},
    };
    // The start has to lie left of the screen's last fifth, where a touch in this scheme is a jump
    // button and would hold 4 at once.
    const engine::Vec2 start(300.0f, 300.0f);
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double a = c.angle * std::numbers::pi / 180.0;
        const engine::Vec2 to(start.x + c.dist * static_cast<float>(std::cos(a)),
                              start.y + c.dist * static_cast<float>(std::sin(a)));
        touchBegan(start.x, start.y, 0);
        EXPECT_EQ(game->controls().intent().keysHeld, 0) << "a fresh touch is a tap";
        stepSeconds(0.1);
        // Cleared after the wait, so that whatever is in keysPressed below comes from the move.
        game->controls().intentForTest().keysPressed = 0;
        touchMoved(to.x, to.y, 0);
        EXPECT_EQ(game->controls().intent().keysHeld, c.keys);
        EXPECT_EQ(game->controls().intent().keysPressed, c.keys);
        EXPECT_NEAR(game->controls().intent().power, c.power, kEps);
        touchEnded(to.x, to.y, 0);
        EXPECT_EQ(game->controls().intent().keysHeld, 0);
        step();
    }
}

TEST_F(ControlsTest, DownwardSwipeJumpsTheWayTheHeroFaces) {
    GameScene* game = buildFlat(true);
    ASSERT_NE(game, nullptr);
    game->player->setScale(-1.0f, 1.0f);
    touchBegan(300.0f, 300.0f);
    stepSeconds(0.1);
    // Set again because frames ran since the first call; the move must find the hero facing left
    // whatever those frames did to the scale.
    game->player->setScale(-1.0f, 1.0f);
    touchMoved(300.0f, 250.0f);
    // 50 px straight down gives left 1 plus jump 4, where a hero facing right gets 6.
    EXPECT_EQ(game->controls().intent().keysHeld, 5);
    EXPECT_NEAR(game->controls().intent().power, -0.95f * kScale, kEps);
}

// A fast flick ends before any move arrives: it is classified once more at its end, with its
// start moved 0.05 s back, and the jump still reaches the next frame.
TEST_F(ControlsTest, QuickFlickBecomesAJumpAtItsEnd) {
    GameScene* game = buildFlat(true);
    ASSERT_NE(game, nullptr);
    touchBegan(300.0f, 300.0f);
    touchEnded(300.0f, 350.0f);
    EXPECT_EQ(game->controls().intent().keysHeld, 0);
    EXPECT_EQ(game->controls().intent().keysPressed, 4);

    // The flick's 4 is still in keysPressed and would make the tap look like a jump. The tap
    // drifts by (3, 2), about 3.6 px.
    game->controls().intentForTest().keysPressed = 0;
    touchBegan(300.0f, 300.0f);
    touchEnded(303.0f, 302.0f);
    EXPECT_EQ(game->controls().intent().keysPressed, 0) << "a tap stays a tap";
}

TEST_F(ControlsTest, RightFifthIsAJumpButtonInTheSwipeScheme) {
    GameScene* game = buildFlat(true);
    ASSERT_NE(game, nullptr);
    const float vw = director()->getVisibleSize().width;
    touchBegan(0.8f * vw, 100.0f);
    EXPECT_EQ(game->controls().intent().keysHeld, 4);
    EXPECT_TRUE(shows(game->controls().padUp(), "pad_up_on.png"));
    // The jump zone includes its left edge at 0.8 of the width. One pixel outside it the same
    // touch lets the jump go without having ended.
    touchMoved(0.8f * vw - 1.0f, 100.0f);
    EXPECT_EQ(game->controls().intent().keysHeld, 0);
    touchEnded(0.8f * vw - 1.0f, 100.0f);
}

// Arrows, A/D, the stick and d-pad (they arrive as arrows) run at the button's full power;
// Space (also the gamepad's A), Up and W jump, once per press.
TEST_F(ControlsTest, KeyboardAndGamepadFeedTheSameKeys) {
    GameScene* game = buildFlat();
    ASSERT_NE(game, nullptr);
    struct Case {
        Key key;
        int keys;
        float power;
    };
    const Case cases[] = {
        {Key::KEY_LEFT_ARROW, 1, -kScale},
        {Key::KEY_A, 1, -kScale},
        {Key::KEY_RIGHT_ARROW, 2, kScale},
        {Key::KEY_D, 2, kScale},
        {Key::KEY_SPACE, 4, 0.25f},
        {Key::KEY_UP_ARROW, 4, 0.25f},
        {Key::KEY_W, 4, 0.25f},
        {Key::KEY_GAMEPAD_A, 4, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // 0.25 is no power that a run key sets, so finding it afterwards shows that the jump keys
        // leave the power alone.
        game->controls().intentForTest().power = 0.25f;
        game->controls().intentForTest().keysPressed = 0;
        keyPressed(c.key);
        EXPECT_EQ(game->controls().intent().keysHeld, c.keys);
        EXPECT_EQ(game->controls().intent().keysPressed, c.keys);
        EXPECT_NEAR(game->controls().intent().power, c.power, kEps);
        keyReleased(c.key);
        EXPECT_EQ(game->controls().intent().keysHeld, 0);
    }

    // Both directions held: the one pressed last runs; letting it go returns to the other.
    keyPressed(Key::KEY_LEFT_ARROW);
    keyPressed(Key::KEY_D);
    // 2 and not 3: the newer direction replaces the older one in keysHeld, but the left arrow is
    // remembered and comes back, with its power, when D is let go.
    EXPECT_EQ(game->controls().intent().keysHeld, 2);
    keyReleased(Key::KEY_D);
    EXPECT_EQ(game->controls().intent().keysHeld, 1);
    EXPECT_NEAR(game->controls().intent().power, -kScale, kEps);
    // A held jump key is pressed once.
    game->controls().intentForTest().keysPressed = 0;
    keyPressed(Key::KEY_SPACE);
    keyPressed(Key::KEY_W);
    EXPECT_EQ(game->controls().intent().keysPressed, 4);
    keyReleased(Key::KEY_SPACE);
    // The left arrow is still down from the steps above, hence 1 + 4. Jump stays held until the
    // last of its keys is released.
    EXPECT_EQ(game->controls().intent().keysHeld, 5) << "W still holds the jump";
}

TEST_F(ControlsTest, BackKeyPausesAndThenResumes) {
    GameScene* game = buildFlat();
    ASSERT_NE(game, nullptr);
    auto* world = runningScene()->getPhysicsWorld();
    key(6);
    EXPECT_TRUE(game->paused);
    EXPECT_NE(seam(game).pauseAlert, nullptr) << "under the pause popup";
    // Pausing stops the physics by setting the world's speed to 0, and resuming has to bring it
    // back to 1.
    EXPECT_FLOAT_EQ(world->getSpeed(), 0.0f);
    stepSeconds(0.2);
    // With the pause popup open, Back closes it as its Continue does.
    key(Key::KEY_ESCAPE);
    EXPECT_EQ(seam(game).pauseAlert, nullptr);
    EXPECT_FALSE(game->paused);
    EXPECT_FLOAT_EQ(world->getSpeed(), 1.0f);

    // Paused with no popup open (the death wipe runs): Back changes nothing.
    stepSeconds(0.2);
    // Losing a life pauses the game without opening the popup. Back must therefore look at the
    // popup as well as the flag: resuming on the flag alone would break into the wipe.
    game->lostLife();
    ASSERT_TRUE(game->paused);
    key(6);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(seam(game).pauseAlert, nullptr);
}

} // namespace
} // namespace tolvane::test
