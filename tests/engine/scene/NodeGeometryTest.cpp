/*
 * Checks how a node maps its own space into its parent's and the world's, and how opacity and
 * colour pass down a tree. A table of placements goes through one parameterized test, which maps a
 * point from local to parent to world and back again. The other tests build small trees by hand
 * and compare what a node displays with what was set on it. Y points up in these spaces, and
 * rotation is in degrees.
 */
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "tests/support/CaseName.h"
#include "tests/support/HeadlessTest.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

struct PlaceCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX;
    float scaleY;
    float rotation;
    bool ignoreAnchor;
    Vec2 local;    // a point of the node (content 100 x 50)
    Vec2 inParent; // where it lands
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlaceCase. Failures then show the case name instead of a dump of bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class NodePlacementTest : public tolvane::test::HeadlessTest,
                          public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(NodePlacementTest, LocalPointLandsInParent) {
    const auto& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(1000, 2000);
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    parent->addChild(n);

    const Vec2 p = n->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.inParent.x, 1e-3) << c.name;
    EXPECT_NEAR(p.y, c.inParent.y, 1e-3) << c.name;
    const Vec2 world = n->convertToWorldSpace(c.local);
    // The parent is only moved, not scaled or turned, so the world point is the point in the
    // parent plus (1000, 2000).
    EXPECT_NEAR(world.x, c.inParent.x + 1000, 1e-3) << c.name;
    EXPECT_NEAR(world.y, c.inParent.y + 2000, 1e-3) << c.name;
    // The way back needs the inverse transform, so a row with a zero scale could not pass here.
    const Vec2 back = n->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-2) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-2) << c.name;
}

// Each expected point is position + rotate(scale * (local - anchor * size)). Scaled about anchor:
// ((100 - 50) * 2, (50 - 25) * 3) = (100, 75). Rotation about anchor: (50, 25) turned by 180
// degrees is (-50, -25), plus (5, 5) gives (-45, -20). With the anchor ignored, position places
// the unscaled bottom-left corner, but scaling still pivots on the anchor, so the centre stays at
// (10, 20) + (50, 25) = (60, 45).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodePlacementTest,
    ::testing::Values(
        PlaceCase{"plain", {10, 20}, {0, 0}, 1, 1, 0, false, {0, 0}, {10, 20}},
        PlaceCase{"centre anchor", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, false, {50, 25}, {10, 20}},
        PlaceCase{
            "centre anchor corner", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, false, {0, 0}, {-40, -5}},
        PlaceCase{
            "scaled about anchor", {0, 0}, {0.5f, 0.5f}, 2, 3, 0, false, {100, 50}, {100, 75}},
        PlaceCase{"mirrored x", {0, 0}, {0.5f, 0}, -1, 1, 0, false, {100, 0}, {-50, 0}},
        PlaceCase{"mirrored y", {0, 0}, {0, 0}, 1, -1, 0, false, {0, 50}, {0, -50}},
        PlaceCase{"rotation is clockwise", {0, 0}, {0, 0}, 1, 1, 90, false, {100, 0}, {0, -100}},
        PlaceCase{
            "rotation about anchor", {5, 5}, {0.5f, 0.5f}, 1, 1, 180, false, {100, 50}, {-45, -20}},
        PlaceCase{"ignore anchor", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, true, {0, 0}, {10, 20}},
        PlaceCase{
            "ignore anchor scaled", {10, 20}, {0.5f, 0.5f}, 2, 2, 0, true, {50, 25}, {60, 45}}),
    tolvane::test::CaseName{});

using NodeGeometryTest = tolvane::test::HeadlessTest;

TEST_F(NodeGeometryTest, BoundingBoxIsInParentSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 100);
    n->setScale(0.5f);
    // The scaled size is 50 x 25, centred on (200, 100): x spans 200 -/+ 25 and y spans 100 -/+
    // 12.5.
    const auto box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 175);
    EXPECT_FLOAT_EQ(box.getMaxX(), 225);
    EXPECT_FLOAT_EQ(box.getMinY(), 87.5f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 112.5f);
    n->setScaleX(-0.5f); // mirroring keeps the box
    EXPECT_FLOAT_EQ(n->getBoundingBox().getMinX(), 175);
    EXPECT_FLOAT_EQ(n->getBoundingBox().size.width, 50);
}

TEST_F(NodeGeometryTest, ArConversionsMeasureFromTheAnchor) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(300, 300);
    EXPECT_EQ(n->convertToWorldSpaceAR(Vec2::ZERO), Vec2(300, 300));
    // The point lies 10 to the right of the anchor and 10 below it.
    EXPECT_EQ(n->convertToNodeSpaceAR(Vec2(310, 290)), Vec2(10, -10));
}

TEST_F(NodeGeometryTest, OpacityCascadesToDescendants) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    grandChild->setOpacity(128);
    root->setOpacity(128);
    // A node's own opacity stays as set; the displayed one is multiplied by the parent's displayed
    // value over 255. For child that is 255 * 128 / 255 = 128, for grandChild 128 * 128 / 255 =
    // 64.25, stored as 64.
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);

    // A child added later takes the cascade too.
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    // The switch governs what a node hands down, not what it receives: grandChild falls back to
    // its own 128, while child still takes 128 from root.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeGeometryTest, ColorCascadesOnlyWhenEnabled) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    root->setColor(engine::Color3B(255, 0, 0));
    // Unlike opacity, colour does not cascade by default.
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::WHITE);
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(root->getColor(), engine::Color3B(255, 0, 0));
}

TEST_F(NodeGeometryTest, LayersFillTheVisibleAreaAndLayerColorTakesItsAlpha) {
    setWindowSize(1920, 1080);
    auto* layer = engine::Layer::create();
    // A height of 640 at 1920:1080 gives a width of 1137.8, which comes out as 1138.
    EXPECT_EQ(layer->getContentSize(), Size(1138, 640));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->convertToWorldSpace(Vec2::ZERO), Vec2::ZERO);

    auto* color = engine::LayerColor::create(engine::Color4B(10, 20, 30, 40), 50, 60);
    EXPECT_EQ(color->getContentSize(), Size(50, 60));
    EXPECT_EQ(color->getOpacity(), 40);
    EXPECT_EQ(color->getColor(), engine::Color3B(10, 20, 30));
    color->changeWidthAndHeight(70, 80);
    EXPECT_EQ(color->getContentSize(), Size(70, 80));
}

} // namespace
