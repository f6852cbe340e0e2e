#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionSlideInR.h"
#include "tests/support/HeadlessTest.h"

#include <memory>

namespace {

using namespace engine;

// Frames drawn through the Director into a small offscreen surface: one pixel per 10 points.
class SceneDrawingTest : public tolvane::test::HeadlessTest {
protected:
    static constexpr int kPixelsWide = 96;
    static constexpr int kPixelsHigh = 64;

    void SetUp() override {
        HeadlessTest::SetUp();
        renderer = OffscreenRenderer::create(kPixelsWide, kPixelsHigh);
        ASSERT_NE(renderer, nullptr);
        director()->setRenderer(renderer.get());
        scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)), -10);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        HeadlessTest::TearDown();
    }
    // 0xRRGGBB at a design point.
    uint32_t at(float x, float y) const {
        return renderer->readPixel(static_cast<int>(x / 10), static_cast<int>((640 - y) / 10)) &
               0xffffff;
    }

    std::unique_ptr<OffscreenRenderer> renderer;
    Scene* scene = nullptr;
};

TEST_F(SceneDrawingTest, ChildrenBelowZeroDrawBeforeTheirParentAndOthersAfter) {
    auto* red = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
    red->setPosition(100, 100);
    scene->addChild(red);
    auto* under = LayerColor::create(Color4B(0, 255, 0, 255), 100, 100);
    under->setPosition(50, 50);
    red->addChild(under, -1);
    auto* over = LayerColor::create(Color4B(255, 255, 0, 255), 100, 100);
    over->setPosition(150, 150);
    red->addChild(over, 1);
    runScene(scene);
    step();
    EXPECT_EQ(at(55, 55), 0x0000ffu);   // background
    EXPECT_EQ(at(205, 205), 0xff0000u); // red over the green child
    EXPECT_EQ(at(275, 275), 0xffff00u); // yellow child over red
    EXPECT_EQ(at(335, 335), 0xffff00u); // yellow past red's edge
}

TEST_F(SceneDrawingTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    auto* red = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
    red->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 100, 100));
    scene->addChild(red);
    red->setVisible(false);
    runScene(scene);
    step();
    EXPECT_EQ(at(55, 55), 0x0000ffu);
}

TEST_F(SceneDrawingTest, OpacityCascadesIntoTheDrawing) {
    Node* parent = Node::create(); // draws nothing itself
    auto* white = LayerColor::create(Color4B(255, 255, 255, 255), 200, 200);
    parent->addChild(white);
    scene->addChild(parent);
    parent->setOpacity(128);
    runScene(scene);
    step();
    const uint32_t p = at(55, 55);
    const int r = (p >> 16) & 0xff;
    const int b = p & 0xff;
    EXPECT_NEAR(r, 128, 4) << std::hex << p; // half white over blue
    EXPECT_EQ(b, 255) << std::hex << p;
}

TEST_F(SceneDrawingTest, TransitionDrawsBothScenes) {
    runScene(scene);
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director()->replaceScene(TransitionSlideInR::create(1.0f, next));
    step(31);                           // about half-way, eased
    EXPECT_EQ(at(5, 320), 0x0000ffu);   // the old scene on the left
    EXPECT_EQ(at(955, 320), 0xff0000u); // the new one coming in from the right
    ASSERT_TRUE(stepUntilNoTransition());
    step();
    EXPECT_EQ(at(5, 320), 0xff0000u);
}

// Options and help slide in over the menu and pop back to it without a transition.
TEST_F(SceneDrawingTest, ASceneSlidOverThenPoppedIsDrawnAgain) {
    runScene(scene);
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director()->pushScene(TransitionSlideInR::create(0.5f, next));
    ASSERT_TRUE(stepUntilNoTransition());
    step();
    EXPECT_EQ(at(5, 320), 0xff0000u);
    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(at(5, 320), 0x0000ffu);
    EXPECT_EQ(at(955, 320), 0x0000ffu);
}

} // namespace
