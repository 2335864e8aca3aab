/*
 * Checks exactly which pixels drawCircle and fillPolygon paint. A test draws in white on a small
 * empty image, collects the painted positions in a set, and compares them with distances from the
 * centre, a listed shape or a few telling points. The clipping tests instead hand a drawing
 * callback to a shared helper and add its shift to every point, so that the same shape can be
 * drawn elsewhere.
 */
#include <gtest/gtest.h>

#include "TestImage.h"
#include "brush/Circle.h"
#include "brush/PolygonFill.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

TEST(Circle, RingKeepsItsInnerRadiusClear) {
    TestImage image(80, 80);
    const Point2 c(40, 40);
    // The third argument is a point on the circle, so the radius is 60 - 40 = 20, and width 4 puts
    // 2 on either side of it.
    drawCircle(image.view(), c, Point2(60, 40), 4, kWhite);  // R = 20, inner 18, outer 22
    const PixelSet painted = image.painted();
    for (const auto& p : painted) {
        const int d2 = (p.first - c.x) * (p.first - c.x) + (p.second - c.y) * (p.second - c.y);
        EXPECT_GE(d2, 18 * 18);
        EXPECT_LE(d2, 23 * 23);
    }
    // Closed all round, the same on every side.
    for (const auto& offset : {std::pair<int, int>{18, 0}, {22, 0}, {-22, 0}, {0, 22}, {0, -22}, {0, 18}})
        EXPECT_TRUE(painted.count({c.x + offset.first, c.y + offset.second}))
            << offset.first << "," << offset.second;
    EXPECT_FALSE(painted.count({c.x + 17, c.y}));
    // Swapping the x and y offsets mirrors the ring on its diagonal, where a painted pixel must
    // meet another.
    for (const auto& p : painted) EXPECT_TRUE(painted.count({c.x + (p.second - c.y), c.y + (p.first - c.x)}));
}

// With both points equal the radius is 0 and only the width counts. Width 4 reaches 2 pixels out:
// (3, 5) is at distance 2 and painted, (3, 4) at the root of 5 is not.
TEST(Circle, ReleaseAtThePressPointIsADisc) {
    struct Case {
        int width;
        PixelSet disc;
    } cases[] = {
        {1, {{5, 5}}},
        {4,
         {{5, 3},
          {4, 4},
          {5, 4},
          {6, 4},
          {3, 5},
          {4, 5},
          {5, 5},
          {6, 5},
          {7, 5},
          {4, 6},
          {5, 6},
          {6, 6},
          {5, 7}}},
    };
    for (const Case& c : cases) {
        TestImage image(11, 11);
        drawCircle(image.view(), Point2(5, 5), Point2(5, 5), c.width, kWhite);
        EXPECT_EQ(image.painted(), c.disc) << c.width;
    }
}

TEST(Circle, ClippedAtTheBorders) {
    // The first circle has radius 13 and crosses the left and bottom borders. The second has its
    // centre outside, at x = 31, and crosses the right and top ones.
    expectClippedLikeUnclipped(30, 30, [](const PixelImage& image, Vector2 s) {
        drawCircle(image, Point2(2, 3) + s, Point2(14, 8) + s, 5, kWhite);
        drawCircle(image, Point2(31, 28) + s, Point2(31, 20) + s, 3, kWhite);
    });
}

TEST(Polygon, TriangleRowsRunFromLeftCrossingUpToRightCrossing) {
    TestImage image(16, 16);
    fillPolygon(image.view(), {{0, 0}, {10, 0}, {5, 10}}, kWhite);
    PixelSet expected;
    // Left edge crosses at y / 2, right edge at 10 - y / 2; both rounded up.
    for (int y = 0; y < 10; ++y)
        for (int x = (y + 1) / 2; x < (20 - y + 1) / 2; ++x) expected.insert({x, y});
    EXPECT_EQ(image.painted(), expected);
    EXPECT_TRUE(expected.count({0, 0}) && expected.count({9, 0}) && !expected.count({10, 0}));
    EXPECT_TRUE(expected.count({5, 9}) && !expected.count({4, 9}) && !expected.count({6, 9}));

    // The vertex order, and so the winding, must not change the fill.
    TestImage reversed(16, 16);
    fillPolygon(reversed.view(), {{5, 10}, {10, 0}, {0, 0}}, kWhite);
    EXPECT_EQ(reversed.painted(), expected);
}

// Row 10 is crossed at x = 0, 4, 12 and 16, so x = 8 lies between two filled spans.
TEST(Polygon, ConcaveNotchStaysEmpty) {
    TestImage image(20, 20);
    // A "V" opening upwards: the notch between the arms is outside.
    fillPolygon(image.view(), {{0, 0}, {16, 0}, {16, 16}, {8, 4}, {0, 16}}, kWhite);
    const PixelSet painted = image.painted();
    EXPECT_TRUE(painted.count({8, 2}));
    EXPECT_TRUE(painted.count({2, 12}) && painted.count({14, 12}));
    EXPECT_FALSE(painted.count({8, 10}));
}

// No vertices, a point, a segment and a triangle of height 0.
TEST(Polygon, DegenerateInputFillsNothing) {
    const std::vector<std::vector<Point2>> cases = {
        {},
        {{3, 3}},
        {{1, 1}, {9, 9}},
        {{0, 5}, {9, 5}, {4, 5}},
    };
    for (const auto& vertices : cases) {
        TestImage image(10, 10);
        fillPolygon(image.view(), vertices, kWhite);
        EXPECT_TRUE(image.painted().empty()) << vertices.size();
    }
}

TEST(Polygon, ClippedAtTheBorders) {
    expectClippedLikeUnclipped(20, 20, [](const PixelImage& image, Vector2 s) {
        fillPolygon(image, {Point2(-6, -4) + s, Point2(27, 3) + s, Point2(12, 30) + s}, kWhite);
    });
}

}  // namespace
