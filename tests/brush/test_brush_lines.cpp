/*
 * Checks which pixels thin and thick lines cover. Thin lines are compared with hand-made lists,
 * then with themselves moved across the canvas, and at last with the exact line for every pair of
 * ends in a small neighbourhood. The drawing tests build on that: where a line has to be one pixel
 * wide, the pixels expected in the image are those thinLinePixels lists. Thick lines are checked
 * through the corner points they leave in the caller's quad and the area filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "TestImage.h"
#include "brush/Lines.h"

namespace {

// Drops order and repeats, for comparisons where only the covered pixels matter.
std::set<std::pair<int, int>> asSet(const std::vector<Point2>& points) {
    std::set<std::pair<int, int>> out;
    for (const Point2& p : points) out.insert({p.x, p.y});
    return out;
}

// Gives n + 1 points, both ends included, so a line from x = 2 to x = 12 needs n = 10.
std::vector<Point2> diagonal(Point2 start, Vector2 step, int n) {
    std::vector<Point2> out;
    for (int i = 0; i <= n; ++i) out.push_back(start + Vector2(step.x * i, step.y * i));
    return out;
}

TEST(ThinLine, KnownPixelLists) {
    // Ties go to the larger coordinate: from (0, 0) to (10, 5) the exact y at x = 1 is 0.5 and the
    // pixel is (1, 1); the steep line to (5, 10) likewise has x = 1 at y = 1.
    struct Case {
        Point2 from, to;
        std::vector<Point2> pixels;
    } cases[] = {
        {{0, 0},
         {10, 5},
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 5}, {10, 5}}},
        {{0, 0},
         {5, 10},
         {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {4, 7}, {4, 8}, {5, 9}, {5, 10}}},
        {{2, 0}, {12, 10}, diagonal({2, 0}, {1, 1}, 10)},
        {{0, 0}, {10, -10}, diagonal({0, 0}, {1, -1}, 10)},
        {{10, 0}, {0, 10}, diagonal({0, 10}, {1, -1}, 10)},
        // Lines through (1, 1), where the normalised coefficients do not exist.
        {{0, 0}, {10, 10}, diagonal({0, 0}, {1, 1}, 10)},
        {{-3, 1}, {5, 1}, diagonal({-3, 1}, {1, 0}, 8)},
        {{1, 4}, {1, -2}, diagonal({1, -2}, {0, 1}, 6)},
        {{3, 3}, {3, 3}, {{3, 3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asSet(thinLinePixels(c.from, c.to)), asSet(c.pixels)) << c.from.x << "," << c.from.y;
        // The same pixels are due from either end, so a tie may not depend on the drawing
        // direction.
        EXPECT_EQ(asSet(thinLinePixels(c.to, c.from)), asSet(c.pixels)) << "reversed";
    }
}

// The listed lines hold midpoints exactly on the line; those ties go the same way wherever
// the line lies, including through (1, 1).
TEST(ThinLine, TiesAreDecidedTheSameAnywhereOnTheCanvas) {
    // The shape (-12, 11) has its tie in the middle, where 6 steps in x give 5.5 in y.
    for (const Vector2 shape : {Vector2(10, 5), Vector2(5, 10), Vector2(-12, 11), Vector2(10, -10)}) {
        const std::vector<Point2> atOrigin = thinLinePixels({0, 0}, Point2(0, 0) + shape);
        for (int x = -6; x < 810; x += 7)  // x and y pass through 1
            for (int y = -10; y < 610; y += 11) {
                const Vector2 offset(x, y);
                std::vector<Point2> moved;
                for (const Point2& p : atOrigin) moved.push_back(p + offset);
                // Compared as lists, so the order of the pixels has to match as well.
                ASSERT_EQ(thinLinePixels(Point2(x, y), Point2(x, y) + shape), moved) << x << "," << y;
            }
    }
}

// Every line in a neighbourhood, singular or not: one pixel per step of the major
// axis, both endpoints, 8-connected, each pixel within half a pixel of the true line,
// and the same pixels from either end.
TEST(ThinLine, EveryLineIsConnectedAndClose) {
    // The start runs over 9 x 9 points and the end over 15 x 15, which makes 18225 lines, among
    // them horizontal, vertical and single-point ones.
    for (int x0 = -4; x0 <= 4; ++x0)
        for (int y0 = -4; y0 <= 4; ++y0)
            for (int x1 = -7; x1 <= 7; ++x1)
                for (int y1 = -7; y1 <= 7; ++y1) {
                    const Point2 a(x0, y0), b(x1, y1);
                    const std::vector<Point2> pixels = thinLinePixels(a, b);
                    const int dx = x1 - x0, dy = y1 - y0;
                    // Counted on the list, because the set would hide a pixel given twice. With
                    // the set holding both ends and each step at most 1, this rules out gaps and
                    // detours.
                    ASSERT_EQ(pixels.size(), static_cast<size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
                    const auto set = asSet(pixels);
                    ASSERT_TRUE(set.count({x0, y0}) && set.count({x1, y1}));
                    ASSERT_EQ(set, asSet(thinLinePixels(b, a)));
                    for (size_t i = 1; i < pixels.size(); ++i)
                        ASSERT_LE(std::max(std::abs(pixels[i].x - pixels[i - 1].x),
                                           std::abs(pixels[i].y - pixels[i - 1].y)),
                                  1);
                    const double len = std::max(std::abs(dx), std::abs(dy));
                    for (const Point2& p : pixels) {
                        // A single point has no direction, and the division below would be by
                        // zero.
                        if (len == 0) continue;
                        // Offset along the minor axis from the exact line.
                        const double off = std::abs(dx) >= std::abs(dy)
                                               ? p.y - (y0 + dy * double(p.x - x0) / dx)
                                               : p.x - (x0 + dx * double(p.y - y0) / dy);
                        // The limit is reached, not just approached: from (0, 0) to (2, 1) the
                        // exact y at x = 1 is 0.5, half a pixel from either candidate. The small
                        // extra takes up rounding in the division.
                        ASSERT_LE(std::abs(off), 0.5 + 1e-9) << x0 << "," << y0 << " -> " << x1 << "," << y1;
                    }
                }
}

TEST(Line, ZeroLengthAndWidthOneAreOnePixelWide) {
    // Starts with one marker point, so that a quad built by mistake would show in its size.
    std::vector<Point2> quad = {{7, 7}};
    TestImage dot(20, 20);
    // The width of 4 has no effect here, as a line without length has no side to widen towards.
    drawLine(dot.view(), {5, 5}, {5, 5}, 4, kWhite, quad);
    EXPECT_EQ(dot.painted(), (std::set<std::pair<int, int>>{{5, 5}}));

    TestImage thin(20, 20);
    drawLine(thin.view(), {0, 0}, {10, 5}, 1, kWhite, quad);
    EXPECT_EQ(thin.painted(), asSet(thinLinePixels({0, 0}, {10, 5})));
    EXPECT_EQ(quad.size(), 1u);  // no quad was built
}

TEST(Line, ThickLineFillsItsQuad) {
    std::vector<Point2> quad;
    TestImage image(40, 20);
    drawLine(image.view(), {10, 10}, {30, 10}, 4, kWhite, quad);
    // Half the width goes to each side of y = 10, giving 12 and 8.
    EXPECT_EQ(quad, (std::vector<Point2>{{10, 12}, {10, 8}, {30, 8}, {30, 12}}));
    std::set<std::pair<int, int>> expected;
    // The fill leaves out the quad's upper and right edges: rows 8 to 11 and columns 10 to 29, 80
    // pixels in all. Row 12 and column 30 stay empty, so the width comes out as exactly 4.
    for (int y = 8; y < 12; ++y)
        for (int x = 10; x < 30; ++x) expected.insert({x, y});
    EXPECT_EQ(image.painted(), expected);
}

TEST(Line, SlantedLineOfWidthTwoStillDraws) {
    // Half of width 2 across a slanted line truncates to no offset at all.
    std::vector<Point2> quad;
    TestImage image(20, 20);
    // The direction (12, 4) is about 12.65 long, so one pixel across it is (-0.32, 0.95), and both
    // parts truncate to 0. The quad would have no area, and the thin line's pixels are expected
    // instead.
    drawLine(image.view(), {2, 2}, {14, 6}, 2, kWhite, quad);
    EXPECT_EQ(image.painted(), asSet(thinLinePixels({2, 2}, {14, 6})));
}

// Both lines start and end outside the 20 x 20 image and cross it. The shift of 100 keeps them
// wholly inside the larger image, which therefore shows them uncut.
TEST(Line, ClippedAtTheBorders) {
    std::vector<Point2> quad;
    expectClippedLikeUnclipped(20, 20, [&](const PixelImage& image, Vector2 s) {
        drawLine(image, Point2(-5, -3) + s, Point2(25, 22) + s, 6, kWhite, quad);
        drawThinLine(image, Point2(-5, 18) + s, Point2(30, 2) + s, kWhite);
    });
}

}  // namespace
