/*
 * Runs the window renderer end to end on a real SDL window. One test draws a sprite through a view
 * twice the window's size and reads the saved screenshot back pixel by pixel; the other resizes
 * the window and checks the view transform. Each sets the view before beginFrame, and the picture
 * and the new output size are checked only after endFrame.
 */
#include "engine/render/WindowRenderer.h"

#include "PictureSupport.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
using namespace tolvane::test;

namespace {

// Runs on SDL's dummy video driver (the test environment sets it): no GL there, so this is the
// software fallback drawing into the window surface.
class WindowRendererTest : public PictureTest {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override {
        PictureTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(WindowRendererTest, DrawsTheViewScaledToTheWindowAndSavesScreenshots) {
    auto renderer = WindowRenderer::create("test", 480, 320);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getOutputSize(), Size(480, 320));
    renderer->setView(Rect(0, 0, 960, 640));

    Node* root = Node::create();
    Sprite* s = Sprite::createWithTexture(makeQuadrantTexture());
    s->setPosition(480, 320);
    s->setScale(8.0f);
    root->addChild(s);
    const std::string shot = ::testing::TempDir() + "window-shot.png";
    // A file left by an earlier run would let the load below pass without anything having been
    // written.
    std::filesystem::remove(shot);

    renderer->beginFrame(Color4B(0, 0, 0, 255));
    root->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
    EXPECT_TRUE(renderer->saveScreenshot(shot));
    renderer->endFrame();

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << "written at the end of the frame";
    // A fixed 32-bit format lets the pixels be compared as ARGB words, whatever layout the PNG
    // loaded with.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(picture->w, 480);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                 y * picture->pitch)[x];
    };
    // The view shrinks by half, so the sprite's centre (480, 320) lands on pixel (240, 160). The
    // two probes sit 8 pixels up-left and down-right of it, in opposite quadrants.
    EXPECT_EQ(at(232, 152), kRed);
    EXPECT_EQ(at(248, 168), kWhite);
    EXPECT_EQ(at(10, 10), kBlack);
    SDL_FreeSurface(picture);
}

TEST_F(WindowRendererTest, FollowsAResizedWindow) {
    auto renderer = WindowRenderer::create("test", 300, 200);
    ASSERT_NE(renderer, nullptr);
    SDL_SetWindowSize(renderer->getWindow(), 600, 400);
    renderer->setView(Rect(0, 0, 960, 640));
    renderer->beginFrame();
    renderer->endFrame();
    EXPECT_EQ(renderer->getOutputSize(), Size(600, 400));
    // World (960, 640) is the output's top-right corner.
    Vec2 corner = renderer->getViewTransform().apply(Vec2(960, 640));
    // 600 / 960 and 400 / 640 are both 0.625, so the view fills the window exactly; output y runs
    // downwards, so the top is 0.
    EXPECT_FLOAT_EQ(corner.x, 600);
    EXPECT_FLOAT_EQ(corner.y, 0);
}

} // namespace
