// Level 16 as packaged, drawn: where the brick floor meets the conveyor's housing, on either
// side of it, nothing of the sky or the strips behind the level shows through.
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/FramePicture.h"

#include <iterator>
#include <vector>

namespace tolvane::test {
namespace {

class LevelSeamPictureTest : public GameSceneTestBase {
protected:
    // Everything drawn behind the level's world: the sky and the parallax strips.
    static std::vector<engine::Node*> background(GameScene* game) {
        std::vector<engine::Node*> behind{seam(game).sky};
        behind.insert(behind.end(), std::begin(seam(game).backgrounds),
                      std::end(seam(game).backgrounds));
        return behind;
    }
};

TEST_F(LevelSeamPictureTest, TheConveyorMeetsTheFloorWithoutAStripOfSky) {
    GameScene* game = build(16);
    ASSERT_NE(game, nullptr);
    step(2);
    game->unscheduleUpdate();
    const float scale = game->map->getScale();
    const float tile = game->map->getTileSize().width;
    ASSERT_GT(tile, 0.0f);
    // The conveyor runs over columns 3 to 7 of line 7: the floor ends left of its first
    // column and starts again right of its last (map pixels; the floor side of each seam).
    struct Seam {
        float x;
        int floorSide; // -1: the floor lies left of the seam, +1: right of it
    };
    for (const Seam edge : {Seam{3 * tile, -1}, Seam{8 * tile, +1}}) {
        SCOPED_TRACE(edge.x);
        // The camera puts the seam at x = 320, the map's bottom on the screen's bottom.
        seam(game).worldLayer->setPosition(320.0f - scale * edge.x, 0.0f);
        const auto with = drawFrame();
        for (engine::Node* node : background(game)) {
            node->setVisible(false);
        }
        const auto without = drawFrame();
        for (engine::Node* node : background(game)) {
            node->setVisible(true);
        }
        EXPECT_TRUE(savePicture(*with, "level16-seam.png"));
        auto showing = [&](int x0, int x1, int y0) {
            int n = 0;
            for (int y = y0; y < 636; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    n += with->readPixel(x, y) != without->readPixel(x, y);
                }
            }
            return n;
        };
        // The brick of the bottom line, under the housing and under the floor, across the seam.
        const int housingBase = 640 - static_cast<int>(scale * tile);
        EXPECT_EQ(showing(314, 326, housingBase), 0) << "background seen through the brick";
        // The floor runs flat to its end: from just below its surface, on its own side.
        const int surface = 640 - static_cast<int>(scale * 1.55f * tile);
        const int x0 = edge.floorSide < 0 ? 314 : 320;
        EXPECT_EQ(showing(x0, x0 + 5, surface), 0) << "background seen at the floor's end";
    }
}

} // namespace
} // namespace tolvane::test
