#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TOLVANE_LSAN_DISABLE() __lsan_disable()
#define TOLVANE_LSAN_ENABLE() __lsan_enable()
#else
#define TOLVANE_LSAN_DISABLE()
#define TOLVANE_LSAN_ENABLE()
#endif

#include "PictureSupport.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace tolvane::test;

namespace {

// SDL's OpenGL renderer on the offscreen video driver (EGL with Mesa's software GL), checked
// against the software renderer drawing the same scene. Skipped where no GL can be had. The
// GL driver keeps allocations of its own for the life of the process; the leak checker is
// told to look away while it is in use.
class GlRendererTest : public PictureTest {
protected:
    void SetUp() override {
        TOLVANE_LSAN_DISABLE();
        if (SDL_VideoInit("offscreen") != 0) {
            GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
        }
        renderer_ = WindowRenderer::create("gl", 240, 160, RendererChoice::OpenGL);
        if (!renderer_ || !renderer_->isAccelerated()) {
            GTEST_SKIP() << "no OpenGL renderer here";
        }
    }
    void TearDown() override {
        renderer_.reset();
        PictureTest::TearDown();
        SDL_VideoQuit();
        TOLVANE_LSAN_ENABLE();
    }
    std::unique_ptr<WindowRenderer> renderer_;
};

TEST_F(GlRendererTest, DrawsWhatTheSoftwareRendererDraws) {
    Texture2D* texture = makeQuadrantTexture();
    Node* root = Node::create();
    auto add = [&](float x, float y, float rotation, float scaleX) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(x, y);
        s->setScale(scaleX, 4);
        s->setRotation(rotation);
        root->addChild(s);
    };
    add(40, 80, 0, 4);
    add(120, 80, 90, 4);
    add(200, 80, 0, -4);
    add(120, 30, 30, 4);
    auto draw = [&](Renderer& r) {
        r.beginFrame(Color4B(0, 0, 0, 255));
        r.pushClipRect(Rect(0, 0, 240, 150));
        root->visit(r, AffineTransform::IDENTITY, DrawState{});
        r.fillRect(Rect(180, 120, 60, 60), Color4B(255, 255, 0, 128));
        r.popClipRect();
    };
    const std::string shot = ::testing::TempDir() + "gl-shot.png";
    draw(*renderer_);
    ASSERT_TRUE(renderer_->saveScreenshot(shot));
    renderer_->endFrame();
    auto software = OffscreenRenderer::create(240, 160);
    draw(*software);
    software->endFrame();

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* gl = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // A pixel differs when nothing within two pixels of it in the other picture is close: SDL's
    // software rasteriser may put a texel edge of a turned picture a pixel or two off, but a
    // wrong place, turn or mirror differs over whole quadrants.
    auto glAt = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(gl->pixels) +
                                                 y * gl->pitch)[x];
    };
    int differing = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 240; ++x) {
            bool matched = false;
            for (int dy = -2; dy <= 2 && !matched; ++dy) {
                for (int dx = -2; dx <= 2 && !matched; ++dx) {
                    int sx = x + dx;
                    int sy = y + dy;
                    matched = sx >= 0 && sy >= 0 && sx < 240 && sy < 160 &&
                              channelDistance(glAt(x, y), software->readPixel(sx, sy)) <= 40;
                }
            }
            differing += !matched;
        }
    }
    SDL_FreeSurface(gl);
    EXPECT_LT(differing, 20) << differing << " pixels differ";
}

} // namespace

namespace {

// The automatic choice on the same GL: a rasterizer running on the CPU (Mesa's llvmpipe on a
// machine with no GPU) gives way to the software renderer; a GPU's GL is kept.
TEST_F(GlRendererTest, TheAutomaticChoiceLeavesAGlThatRunsOnTheCpu) {
    const std::string glName = renderer_->getGlRendererName();
    ASSERT_FALSE(glName.empty());
    renderer_.reset();
    renderer_ = WindowRenderer::create("auto", 240, 160, RendererChoice::Auto);
    ASSERT_NE(renderer_, nullptr);
    EXPECT_EQ(renderer_->getGlRendererName(), glName);
    EXPECT_EQ(renderer_->isAccelerated(), !isSoftwareRasterizer(glName)) << glName;
    EXPECT_EQ(renderer_->getDriverName(), isSoftwareRasterizer(glName) ? "software" : "opengl");
}

TEST(RendererChoiceTest, SoftwareRasterizersAreToldFromGpus) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
    }
}

} // namespace
