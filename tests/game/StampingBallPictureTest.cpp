// The stamping ball is drawn where its body hits: the pixels of its box show the ball, at the
// bottom of its stroke and up high.
#include "engine/core/AffineTransform.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/DrawState.h"
#include "tests/game/ActorBehaviourTestBase.h"

#include <memory>

namespace tolvane::test {
namespace {

class StampingBallPictureTest : public ActorBehaviourTestBase {
protected:
    static constexpr int kW = 960;
    static constexpr int kH = 640;

    std::unique_ptr<engine::OffscreenRenderer> render() {
        auto renderer = engine::OffscreenRenderer::create(kW, kH);
        renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
        runningScene()->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
        renderer->endFrame();
        return renderer;
    }

    // The share of the box's pixels that the ball changes: drawn with and without it.
    double ballShareOfBox(Actor* ball) {
        const engine::Rect box =
            ball->clipNode->getPhysicsBody()->getFirstShape()->getBoundingBox();
        auto with = render();
        ball->clipNode->setVisible(false);
        auto without = render();
        ball->clipNode->setVisible(true);
        int inside = 0;
        int changed = 0;
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX());
                 ++x) {
                ++inside;
                changed += with->readPixel(x, kH - 1 - y) != without->readPixel(x, kH - 1 - y);
            }
        }
        return inside ? static_cast<double>(changed) / inside : 0.0;
    }
};

TEST_F(StampingBallPictureTest, TheBallIsSeenWhereItHits) {
    // The ball over column 6, its shadow on the ground of line 9, a line of stroke above it.
    GameScene* game = level({rec(RecordType::StampingBall, 6, 8, 6, kLine, 0, 20)},
                            /*stillWorld=*/false);
    ASSERT_NE(game, nullptr);
    Actor* ball = first(game, RecordType::StampingBall);
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->clipNode);

    // Up high, waiting (phase 1), then at the foot of its stroke (phase 3 begins).
    ASSERT_TRUE(stepUntil([&] { return ball->phase == 1; }, 30));
    step(10);
    EXPECT_GT(ballShareOfBox(ball), 0.45) << "up high";
    ASSERT_TRUE(stepUntil([&] { return ball->phase == 3; }, 120));
    EXPECT_GT(ballShareOfBox(ball), 0.45) << "where it hits";
}

} // namespace
} // namespace tolvane::test
