// The level scene after the window changes size: laid out as it would be at its creation for
// the new visible size, with nothing black at the new edges and the HUD in its corners.
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/FramePicture.h"

namespace tolvane::test {
namespace {

// Checks that a level follows a change of window size by comparing it with a level built at the
// new size. layoutOf copies sizes and positions out of a scene into plain values and expectSame
// compares two such copies, so the reference stays usable once its scene is replaced. The other
// tests resize a level lying under another scene, and draw one frame of a grown window to look for
// black pixels.
class GameSceneResizeTest : public GameSceneTestBase {
protected:
    // Where the HUD puts its pieces for a visible size, read from a scene made at that size.
    struct Layout {
        engine::Size sky;
        engine::Size hud;
        engine::Vec2 hudAt;
        engine::Vec2 coinBox;
        engine::Vec2 pause;
        engine::Vec2 padUp;
        engine::Vec2 bossHead;
        // A strip gives its width and y but not its x: x follows the camera, so it can differ
        // between two levels whose layout is the same.
        float stripWidths[3];
        float stripYs[3];
    };
    static Layout layoutOf(GameScene* game) {
        Layout l;
        l.sky = seam(game).sky->getContentSize();
        l.hud = game->hud().hudLayer()->getContentSize();
        l.hudAt = game->hud().hudLayer()->getPosition();
        l.coinBox = game->hud().coinBox()->getPosition();
        l.pause = game->hud().pauseButton()->getPosition();
        l.padUp = game->controls().padUp()->getPosition();
        l.bossHead = game->hud().bossHead()->getPosition();
        for (int i = 0; i < 3; ++i) {
            l.stripWidths[i] = seam(game).backgrounds[i]->getContentSize().width;
            l.stripYs[i] = seam(game).backgrounds[i]->getPositionY();
        }
        return l;
    }
    static void expectSame(const Layout& a, const Layout& b) {
        EXPECT_EQ(a.sky, b.sky);
        EXPECT_EQ(a.hud, b.hud);
        EXPECT_EQ(a.hudAt, b.hudAt);
        EXPECT_EQ(a.coinBox, b.coinBox);
        EXPECT_EQ(a.pause, b.pause);
        EXPECT_EQ(a.padUp, b.padUp);
        EXPECT_EQ(a.bossHead, b.bossHead);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(a.stripWidths[i], b.stripWidths[i]) << "strip " << i;
            EXPECT_FLOAT_EQ(a.stripYs[i], b.stripYs[i]) << "strip " << i;
        }
    }
};

TEST_F(GameSceneResizeTest, AResizedLevelIsLaidOutAsOneMadeAtTheNewSize) {
    const struct { float w, h; } sizes[] = {{1920, 1080}, {1280, 600}, {800, 640}, {960, 640}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        // The window changes before the reference level is made, because a level takes its layout
        // from the visible size at its creation.
        setWindowSize(size.w, size.h);
        GameScene* fresh = buildWith({});
        ASSERT_NE(fresh, nullptr);
        const Layout expected = layoutOf(fresh);
        // Ties the reference itself to the window. Without this, two levels with the same wrong
        // sky would still compare equal.
        EXPECT_EQ(expected.sky, director()->getVisibleSize());

        setWindowSize(960, 640);
        GameScene* resized = buildWith({});
        ASSERT_NE(resized, nullptr);
        // Frames run first, so the resize meets a level already at work.
        step(2);
        setWindowSize(size.w, size.h);
        expectSame(layoutOf(resized), expected);
        setWindowSize(960, 640);
    }
}

TEST_F(GameSceneResizeTest, ALevelUnderAnotherSceneFollowsTooAndAGoneOneIsNotCalled) {
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    // The level stays on the director's stack under the new scene without running, and the resize
    // has to reach it there.
    director()->pushScene(engine::Scene::create());
    step(2);
    setWindowSize(1920, 1080);
    EXPECT_EQ(seam(game).sky->getContentSize(), director()->getVisibleSize());
    EXPECT_EQ(game->hud().pauseButton()->getPositionX(),
              director()->getVisibleSize().width - 20.0f);

    director()->replaceScene(engine::Scene::create());
    director()->popToRootScene();
    step(3); // both level scenes gone
    // No value is compared from here on: the test passes if the resize and one more frame run with
    // the level destroyed.
    setWindowSize(1280, 600);
    step(1);
}

TEST_F(GameSceneResizeTest, NoBlackBandAtTheEdgesOfAWiderWindow) {
    GameScene* game = buildWith({});
    ASSERT_NE(game, nullptr);
    step(2);
    // A quarter of 1920 x 1080: the same 1138 x 640 points, drawn small for speed.
    constexpr int kW = 480;
    constexpr int kH = 270;
    // The level exists before the window grows. At 1138 points, a sky left 960 wide would leave
    // 178 points bare on the right.
    setWindowSize(kW, kH);
    auto renderer = engine::OffscreenRenderer::create(kW, kH);
    ASSERT_NE(renderer, nullptr);
    // The director gets a bare pointer to a local object, so the renderer is attached for the one
    // frame to be drawn and detached before the function ends.
    director()->setRenderer(renderer.get());
    step(1);
    director()->setRenderer(nullptr);
    EXPECT_EQ(tolvane::test::blackDownTheRightEdge(*renderer, kW, kH, {1, 4, 40}), 0)
        << "black pixels at the right edge after the window grew";
}

} // namespace
} // namespace tolvane::test
