#include "PictureSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/Director.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace tolvane::test;

namespace {

class DirectorRender : public PictureTest {
protected:
    void TearDown() override {
        Director::destroyInstance();
        PictureTest::TearDown();
    }
};

// The fixed-height design space on a window of another shape: the whole visible width, and
// nothing stretched, ends up in the window.
TEST_F(DirectorRender, FixedHeightViewFillsAWideWindow) {
    auto renderer = OffscreenRenderer::create(480, 240); // 2:1, wider than the 3:2 design
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(960, 640, ResolutionPolicy::FIXED_HEIGHT);
    director->setFrameSize(480, 240);
    director->setRenderer(renderer.get());
    Size visible = director->getVisibleSize();
    ASSERT_EQ(visible, Size(1280, 640));

    Scene* scene = Scene::create();
    auto square = [&](float x, float y) {
        Sprite* s = Sprite::createWithTexture(makeTexture(4, 4, [](int, int) { return kRed; }));
        s->setScale(16.0f); // 64 points: 24 pixels at 0.375 pixels per point
        s->setPosition(x, y);
        scene->addChild(s);
    };
    square(32, 32);                                  // bottom-left corner
    square(visible.width - 32, visible.height - 32); // top-right corner
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);

    EXPECT_TRUE(pixelNear(*renderer, 1, 238, kRed));
    EXPECT_TRUE(pixelNear(*renderer, 22, 218, kRed));
    EXPECT_TRUE(pixelNear(*renderer, 26, 214, kBlack)) << "square ends at 24 pixels";
    EXPECT_TRUE(pixelNear(*renderer, 478, 1, kRed));
    EXPECT_TRUE(pixelNear(*renderer, 457, 22, kRed));
    EXPECT_TRUE(pixelNear(*renderer, 240, 120, kBlack));
    director->setRenderer(nullptr);
}

} // namespace
