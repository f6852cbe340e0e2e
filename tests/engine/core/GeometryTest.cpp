/*
 * Pins down rectangle, transform, colour and vector arithmetic with values small enough to check
 * by hand. Rectangle overlap runs from a table, while the other tests stand alone and share no
 * state. Results that pass through a rotation are compared with a tolerance, because sines and
 * cosines are not exact.
 */
#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

struct IntersectCase {
    const char* name;
    Rect a;
    Rect b;
    bool intersects;
};

void PrintTo(const IntersectCase& c, std::ostream* os) {
    *os << c.name;
}

class RectIntersectTest : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(RectIntersectTest, BothWays) {
    const auto& c = GetParam();
    // Overlap has to be symmetric, so a comparison that only looks at one side fails in one of the
    // two directions.
    EXPECT_EQ(c.a.intersectsRect(c.b), c.intersects) << c.name;
    EXPECT_EQ(c.b.intersectsRect(c.a), c.intersects) << c.name;
}

// Edges belong to a rectangle: one ending at x = 10 meets one starting at 10, but not one starting
// at 10.01. The "gap on y" row spans -5.5 to -0.5 and so stops short of 0. A rectangle of no size
// still counts when it lies on an edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectIntersectTest,
    ::testing::Values(IntersectCase{"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
                      IntersectCase{"inside", {0, 0, 10, 10}, {2, 2, 1, 1}, true},
                      IntersectCase{"touching right edge", {0, 0, 10, 10}, {10, 0, 5, 5}, true},
                      IntersectCase{"touching top edge", {0, 0, 10, 10}, {3, 10, 2, 2}, true},
                      IntersectCase{"touching corner", {0, 0, 10, 10}, {10, 10, 1, 1}, true},
                      IntersectCase{"gap on x", {0, 0, 10, 10}, {10.01f, 0, 5, 5}, false},
                      IntersectCase{"gap on y", {0, 0, 10, 10}, {0, -5.5f, 5, 5}, false},
                      IntersectCase{"zero size on edge", {0, 0, 10, 10}, {10, 5, 0, 0}, true}),
    tolvane::test::CaseName{});

TEST(RectTest, ContainsPointIncludesEdgesAndUnionCoversBoth) {
    const Rect r(0, 0, 10, 20);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_FALSE(r.containsPoint({10.5f, 5}));
    EXPECT_EQ(r.getMidX(), 5);
    EXPECT_EQ(r.getMaxY(), 20);
    // The union runs from x = -5 to 10 and from y = 0 to 25, which gives a width of 15 and a
    // height of 25.
    const Rect u = r.unionWithRect(Rect(-5, 15, 2, 10));
    EXPECT_EQ(u, Rect(-5, 0, 15, 25));
}

TEST(AffineTransformTest, RotationIsClockwiseWithYUp) {
    const AffineTransform t = AffineTransform::rotationClockwise(90);
    const Vec2 p = t.apply(Vec2(1, 0));
    // Clockwise from +x with y up lands on -y.
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
}

TEST(AffineTransformTest, ConcatAppliesLeftFirstAndInvertUndoes) {
    const AffineTransform scale = AffineTransform::scaling(2, 3);
    const AffineTransform move = AffineTransform::translation(10, 20);
    // Scaling first takes (1, 1) to (2, 3), and the move then gives (12, 23). The other order
    // would give (22, 63).
    const Vec2 p = scale.concat(move).apply(Vec2(1, 1));
    EXPECT_EQ(p, Vec2(12, 23));
    const AffineTransform t = AffineTransform::rotationClockwise(30).concat(scale).concat(move);
    const Vec2 back = t.invert().apply(t.apply(Vec2(7, -4)));
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, -4, 1e-4);
}

TEST(AffineTransformTest, SingularInvertsToIdentityInsteadOfInfinity) {
    // A zero scale flattens the plane to a point, so no inverse exists and dividing by its
    // determinant would give infinities or NaN.
    const AffineTransform zero = AffineTransform::scaling(0, 0);
    EXPECT_FALSE(zero.isInvertible());
    EXPECT_EQ(zero.invert(), AffineTransform::IDENTITY);
}

TEST(AffineTransformTest, RectBoundsOfARotatedRect) {
    // A clockwise quarter turn sends (x, y) to (y, -x), so the far corner (4, 2) lands on (2, -4)
    // and the width and height change places.
    const Rect r = AffineTransform::rotationClockwise(90).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(r.getMinX(), 0, 1e-5);
    EXPECT_NEAR(r.getMaxX(), 2, 1e-5);
    EXPECT_NEAR(r.getMinY(), -4, 1e-5);
    EXPECT_NEAR(r.getMaxY(), 0, 1e-5);
}

TEST(ColorTest, ConversionsRoundTrip) {
    const engine::Color4B c(10, 128, 255, 64);
    // Going through floats must bring back the same four bytes, alpha included. The three-channel
    // colour just drops the alpha.
    EXPECT_EQ(engine::Color4B(engine::Color4F(c)), c);
    EXPECT_EQ(engine::Color3B(c), engine::Color3B(10, 128, 255));
}

TEST(Vec2Test, Arithmetic) {
    const Vec2 a(3, 4);
    EXPECT_EQ(a.length(), 5);
    EXPECT_EQ(a.distance(Vec2::ZERO), 5);
    EXPECT_EQ(a.dot(Vec2(1, 2)), 11);
    EXPECT_NEAR(a.getNormalized().x, 0.6f, 1e-6);
    // A zero vector has no direction, and it must stay zero where dividing by its length would
    // give NaN.
    EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);
    EXPECT_EQ(a * 2 - Vec2(1, 1), Vec2(5, 7));
    EXPECT_EQ(a / 2, Vec2(1.5f, 2));
}

} // namespace
