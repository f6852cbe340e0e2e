// The hero drawn in mid-jump: his picture is where his body is, in the air above the ground,
// in his jump-up look.
#include "engine/input/EventKeyboard.h"
#include "engine/scene/TMXTiledMap.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/FramePicture.h"

#include <algorithm>
#include <climits>

namespace tolvane::test {
namespace {

using HeroPictureTest = GameSceneTestBase;

TEST_F(HeroPictureTest, HeroInMidJumpIsDrawnInTheAirAboveTheGround) {
    GameScene* game = build(1); // the first level, as packaged
    ASSERT_NE(game, nullptr);
    step(30);
    ASSERT_TRUE(stepUntil([game] { return seam(game).resting; }, 240));
    const engine::Vec2 standing = game->player->getPosition();
    game->controls().intentForTest().keysPressed = HeroControls::kKeyJump;
    step(20); // most of the way up
    ASSERT_TRUE(game->rising);
    ASSERT_EQ(game->player->currentAnim, AnimSlot::JumpUp);
    const float lift = game->player->getPositionY() - standing.y;
    ASSERT_GT(lift, 120.0f) << "map pixels above where he stood";

    // The hero's pixels: what changes when he is hidden (the frame held still meanwhile).
    game->unscheduleUpdate();
    const auto with = drawFrame();
    game->player->setVisible(false);
    const auto without = drawFrame();
    game->player->setVisible(true);
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1, count = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 960; ++x) {
            if (with->readPixel(x, y) != without->readPixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++count;
            }
        }
    }
    EXPECT_TRUE(savePicture(*with, "hero-mid-jump.png"));
    ASSERT_GT(count, 1500) << "the hero is drawn";

    // Where his node and his standing place are on the screen (pixels, y down).
    auto toScreen = [game](const engine::Vec2& p) {
        const engine::Vec2 w = game->map->convertToWorldSpace(p);
        return engine::Vec2(w.x, 640.0f - w.y);
    };
    const engine::Vec2 node = toScreen(game->player->getPosition());
    const engine::Vec2 feetWhenStanding = toScreen(standing - engine::Vec2(0.0f, 32.0f));
    const engine::Size size = game->player->getContentSize() * GameScene::kMapScale;
    EXPECT_GE(left, node.x - size.width / 2.0f - 1.0f);
    EXPECT_LE(right, node.x + size.width / 2.0f + 1.0f);
    EXPECT_GE(top, node.y - size.height / 2.0f - 1.0f);
    EXPECT_LE(bottom, node.y + size.height / 2.0f + 1.0f);
    EXPECT_LT(bottom, feetWhenStanding.y - 0.8f * 100.0f)
        << "his lowest pixel is well above where his feet stood";
}

} // namespace
} // namespace tolvane::test
