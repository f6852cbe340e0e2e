// A window whose height is not 640 scales the world by a fraction: rows of neighbouring tiles
// must still cover every pixel between them in the software renderer.
#include "engine/render/Renderer.h"
#include "tests/engine/render/PictureSupport.h"

#include <vector>

namespace {

using namespace engine;
using namespace tolvane::test;

// 96 x 16 points shown on 162 x 27 pixels: 1.6875 pixels a point, as a 1080-high window.
constexpr int kOutW = 162;
constexpr int kOutH = 27;
const Rect kView(0, 0, 96, 16);
// Tiles start off the pixel grid and are a fraction of a pixel wide.
constexpr float kFirstLeft = 0.4f;
constexpr float kTileWidth = 7.3f;
constexpr int kTiles = 12;

enum class TileKind { Textured, Solid };

struct SeamCase {
    const char* name;
    TileKind kind;
};

void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledSeamTest : public PictureTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(ScaledSeamTest, NeighbouringTilesLeaveNoGap) {
    auto renderer = OffscreenRenderer::create(kOutW, kOutH);
    ASSERT_TRUE(renderer);
    renderer->setView(kView);
    renderer->beginFrame(Color4B(255, 0, 0, 255));
    Texture2D* green = makeTexture(4, 4, [](int, int) { return kGreen; });
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < kTiles; ++i) {
        const float left = kFirstLeft + kTileWidth * static_cast<float>(i);
        const Rect tile(left, 0, kTileWidth, 16);
        if (GetParam().kind == TileKind::Solid) {
            renderer->fillRect(tile, Color4B(0, 255, 0, 255));
            continue;
        }
        // As a tile layer hands them over: top-left, top-right, bottom-right, bottom-left.
        const int base = static_cast<int>(vertices.size());
        const float xs[4] = {tile.getMinX(), tile.getMaxX(), tile.getMaxX(), tile.getMinX()};
        const float ys[4] = {tile.getMaxY(), tile.getMaxY(), tile.getMinY(), tile.getMinY()};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {0, 0, 1, 1};
        for (int c = 0; c < 4; ++c) {
            RenderVertex v;
            v.x = xs[c];
            v.y = ys[c];
            v.color = Color4B(255, 255, 255, 255);
            v.u = us[c];
            v.v = vs[c];
            vertices.push_back(v);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!indices.empty()) {
        renderer->drawTexturedTriangles(green, vertices.data(), static_cast<int>(vertices.size()),
                                        indices.data(), static_cast<int>(indices.size()));
    }
    renderer->endFrame();

    const float scale = static_cast<float>(kOutW) / kView.size.width;
    const int from = static_cast<int>(std::ceil(kFirstLeft * scale)) + 1;
    const int to = static_cast<int>((kFirstLeft + kTileWidth * kTiles) * scale) - 1;
    std::vector<int> gaps;
    for (int x = from; x < to; ++x) {
        if (!pixelNear(*renderer, x, kOutH / 2, kGreen, 40)) {
            gaps.push_back(x);
        }
    }
    EXPECT_TRUE(gaps.empty()) << GetParam().name << ": " << gaps.size()
                              << " pixel columns not covered, the first at x = "
                              << (gaps.empty() ? -1 : gaps.front());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScaledSeamTest,
                         ::testing::Values(SeamCase{"textured", TileKind::Textured},
                                           SeamCase{"solid", TileKind::Solid}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
