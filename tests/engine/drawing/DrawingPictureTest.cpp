/*
 * Renders small scenes offscreen into a 64 by 48 view and probes single pixels just inside and
 * just outside the edges that clipping and shape drawing should produce. Helpers build the scenes,
 * renderScene returns a renderer holding the finished picture, and near() reads it in y-up scene
 * coordinates. Two tests also compare the whole picture with a stored one by name. The last test
 * needs no rendering and checks the segment count chosen for circles.
 */
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/render/PictureSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using tolvane::test::kBlack;
using tolvane::test::kRed;
using tolvane::test::matchesExpected;
using tolvane::test::pixelNear;
using tolvane::test::renderScene;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// readPixel counts rows from the top; scenes are laid out with y up.
bool near(const OffscreenRenderer& r, float worldX, float worldY, uint32_t expected,
          int tolerance = 8) {
    // Flips the row: world y 0 is row 47 and world y 47 is row 0, so a probe at y 13 reads row 34.
    // Fractions of a coordinate are cut off, so a probe names the pixel whose lower left corner it
    // gives.
    return pixelNear(r, static_cast<int>(worldX), kH - 1 - static_cast<int>(worldY), expected,
                     tolerance);
}

class DrawingPictures : public tolvane::test::PictureTest {};

// A red layer larger than the view under a clip of (4, 4, 32, 20) in a node placed at (8, 8):
// red only inside (12..44, 12..32); a green sibling after the clip node is not clipped.
Node* clippedScene(ClippingRectangleNode*& clip) {
    Node* root = Node::create();
    clip = ClippingRectangleNode::create(Rect(4, 4, 32, 20));
    clip->setPosition(8, 8);
    // Inside the node at (8, 8) this layer spans -42 to 158 both ways and would cover the whole
    // view, so a black pixel can only come from the clip.
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 200, 200);
    red->setPosition(-50, -50);
    clip->addChild(red);
    root->addChild(clip);
    LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
    green->setPosition(54, 38);
    // The higher z order draws green after the clip node, which is what shows whether the clip was
    // undone in time.
    root->addChild(green, 1);
    return root;
}

TEST_F(DrawingPictures, ClippedNodeDrawsOnlyInsideItsRectangle) {
    ClippingRectangleNode* clip = nullptr;
    Node* root = clippedScene(clip);
    auto r = renderScene(root, kW, kH);
    // The probes lie within two pixels of the clip's edges, so a rectangle that is shifted or
    // sized wrongly by more than that fails at least one of them.
    EXPECT_TRUE(near(*r, 13, 13, kRed));
    EXPECT_TRUE(near(*r, 43, 31, kRed));
    EXPECT_TRUE(near(*r, 11, 20, kBlack)) << "left of the clip";
    EXPECT_TRUE(near(*r, 45, 20, kBlack)) << "right of the clip";
    EXPECT_TRUE(near(*r, 20, 11, kBlack)) << "below the clip";
    EXPECT_TRUE(near(*r, 20, 33, kBlack)) << "above the clip";
    EXPECT_TRUE(near(*r, 58, 42, tolvane::test::kGreen)) << "a later sibling is not clipped";
    // Depth zero after the frame means the clip that was pushed for the subtree was also popped.
    EXPECT_EQ(r->getClipDepth(), 0);
    EXPECT_TRUE(matchesExpected(*r, "clipped_node", 8, 0.0));
}

TEST_F(DrawingPictures, ClippingRectangleFollowsChangesAndTheNodeTransform) {
    ClippingRectangleNode* clip = nullptr;
    Node* root = clippedScene(clip);
    // Moved every frame, as the stamping ball re-clips itself.
    clip->setClippingRegion(Rect(0, 0, 10, 10));
    clip->setScale(2.0f);
    // With the anchor in the corner, (8, 8) stays fixed while the node scales, so the 10 unit clip
    // grows to 20 and ends at 28.
    clip->setAnchorPoint(Vec2(0, 0));
    auto r = renderScene(root, kW, kH);
    // Node at (8, 8) scaled by 2: the clip covers world 8..28 both ways.
    EXPECT_TRUE(near(*r, 9, 9, kRed));
    EXPECT_TRUE(near(*r, 27, 27, kRed));
    EXPECT_TRUE(near(*r, 29, 20, kBlack));
    EXPECT_TRUE(near(*r, 20, 29, kBlack));
    clip->setClippingEnabled(false);
    auto unclipped = renderScene(root, kW, kH);
    // (40, 40) lies outside the old 8..28 square, so red here proves that the same node now draws
    // without its clip.
    EXPECT_TRUE(near(*unclipped, 40, 40, kRed));
}

TEST_F(DrawingPictures, NestedClipsIntersect) {
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 30, 30));
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(20, 20, 30, 20));
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 64, 48);
    inner->addChild(red);
    outer->addChild(inner);
    auto r = renderScene(outer, kW, kH);
    EXPECT_TRUE(near(*r, 25, 25, kRed));
    EXPECT_TRUE(near(*r, 35, 25, kBlack)) << "outside the outer clip";
    EXPECT_TRUE(near(*r, 10, 10, kBlack)) << "outside the inner clip";
}

// A green disc, a half-transparent blue arrow (not convex) and a thick white segment.
DrawNode* shapes() {
    DrawNode* draw = DrawNode::create();
    draw->drawDot(Vec2(16, 24), 10, Color4F(0, 1, 0, 1));
    // The fourth point pulls the top edge down to y 24 at x 47, which makes the notch; filling the
    // outline as if it were convex would paint (47, 34).
    const Vec2 arrow[] = {{34, 8}, {60, 8}, {60, 40}, {47, 24}, {34, 40}};
    draw->drawPolygon(arrow, 5, Color4F(0, 0, 1, 0.5f), 0, Color4F());
    // 1.5 is the distance from the centre line to each side, so the stroke covers y 42.5 to 45.5.
    draw->drawSegment(Vec2(4, 44), Vec2(28, 44), 1.5f, Color4F(1, 1, 1, 1));
    return draw;
}

TEST_F(DrawingPictures, DiscAndPolygonFromDrawNode) {
    DrawNode* draw = shapes();
    // The red background makes blending visible: half of blue 255 and half of red 255 both come to
    // about 0x80.
    auto r = renderScene(draw, kW, kH, Color4B(255, 0, 0, 255));
    const uint32_t green = 0xFF00FF00;
    const uint32_t halfBlueOverRed = 0xFF800080; // 0.5 blue over red
    EXPECT_TRUE(near(*r, 16, 24, green)) << "disc centre";
    EXPECT_TRUE(near(*r, 16 + 9, 24, green)) << "inside the rim";
    // The pixel's centre is 7.5 from the disc's centre on both axes, about 10.6 away and so just
    // beyond the radius of 10. The probe at 16 + 9 has its centre about 9.5 away and is still
    // inside.
    EXPECT_TRUE(near(*r, 16 + 7, 24 + 7, kRed)) << "outside the rim on the diagonal";
    EXPECT_TRUE(near(*r, 16, 24 + 11, kRed)) << "above the disc";
    EXPECT_TRUE(near(*r, 40, 12, halfBlueOverRed, 3)) << "polygon fill blends";
    EXPECT_TRUE(near(*r, 58, 36, halfBlueOverRed, 3)) << "right arm of the arrow";
    EXPECT_TRUE(near(*r, 47, 34, kRed)) << "the notch of a non-convex polygon stays empty";
    EXPECT_TRUE(near(*r, 16, 44, tolvane::test::kWhite)) << "segment";
    EXPECT_TRUE(near(*r, 16, 47, kRed)) << "segment is 3 points thick";
    EXPECT_TRUE(matchesExpected(*r, "drawnode_disc_polygon", 8, 0.0));
}

TEST_F(DrawingPictures, DrawNodeOpacityAndClear) {
    DrawNode* draw = shapes();
    draw->setOpacity(128);
    auto r = renderScene(draw, kW, kH);
    // The disc is opaque green, so opacity 128 of 255 over black leaves 0x80 in the green channel.
    EXPECT_TRUE(near(*r, 16, 24, 0xFF008000, 3)) << "node opacity scales the shape's alpha";
    draw->clear();
    EXPECT_TRUE(draw->isEmpty());
    auto cleared = renderScene(draw, kW, kH);
    EXPECT_TRUE(near(*cleared, 16, 24, kBlack));
}

TEST(DrawNodeGeometry, CircleSegmentsGrowWithTheRadius) {
    // The count depends on the radius but stays bounded: a huge circle gets at most 128 segments
    // and a tiny one at least 12, so it still looks round.
    EXPECT_LT(DrawNode::circleSegments(2), DrawNode::circleSegments(40));
    EXPECT_LE(DrawNode::circleSegments(100000), 128);
    EXPECT_GE(DrawNode::circleSegments(0.1f), 12);
}

} // namespace
