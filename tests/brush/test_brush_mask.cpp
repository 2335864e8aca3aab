/*
 * Checks the brush masks and how a dab lays them on an image. A mask is a square of weights around
 * the brush's centre, and a dab moves each pixel under it towards the colour by weight times flow.
 * The dab tests build their mask first and pass the same radius to both calls, since the mask's
 * layout depends on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestImage.h"
#include "brush/BrushMask.h"

namespace {

// The mask has 2r x 2r cells in rows, so x and y run from -r to r - 1. With r = 8 the centre is at
// index 8 * 16 + 8 = 136, and (8, 0) has no cell.
float cell(const std::vector<float>& mask, int r, int x, int y) { return mask[(y + r) * 2 * r + (x + r)]; }

TEST(BrushMask, ProfilesAtCentreAndRim) {
    const int r = 8;
    struct Case {
        int type;
        float centre, rim;
    } cases[] = {
        {ConstantBrush, 1, 1},
        {LinearBrush, 1, 0},
        {QuadraticBrush, 1, 0},
        {GaussianBrush, 1, std::exp(-6.0f)},
        {RingBrush, 0, 0},
        {-1, 0, 0},
        {7, 0, 0},
    };
    // The types -1 and 7 stand for unknown ones, which must give a mask of the full size holding
    // zeros.
    for (const Case& c : cases) {
        const std::vector<float> mask = buildMask(c.type, r);
        ASSERT_EQ(mask.size(), 16u * 16u);
        EXPECT_FLOAT_EQ(cell(mask, r, 0, 0), c.centre) << c.type;
        // (-8, 0) lies exactly on the rim; (-6, -6) lies beyond it.
        EXPECT_NEAR(cell(mask, r, -8, 0), c.rim, 1e-6) << c.type;
        // The distance is about 8.49, so even the constant brush, still 1 on the rim, is 0 here.
        EXPECT_EQ(cell(mask, r, -6, -6), 0.0f) << c.type;
    }
    const std::vector<float> ring = buildMask(RingBrush, r);
    EXPECT_EQ(cell(ring, r, 3, 0), 0.0f);        // inside half the radius
    EXPECT_FLOAT_EQ(cell(ring, r, 6, 0), 1.0f);  // three quarters out: the crest
}

TEST(BrushDab, CoversOneMorePixelLeftAndDownThanRightAndUp) {
    TestImage image(32, 32);
    brushDab(image.view(), Point2(10, 10), 4, buildMask(ConstantBrush, 4), 1.0f, kWhite);
    std::set<std::pair<int, int>> expected;
    // With radius 4 the offsets run from -4 to 3, so column 6 is painted and column 14 is not.
    for (int y = 6; y <= 13; ++y)
        for (int x = 6; x <= 13; ++x)
            if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 16) expected.insert({x, y});
    EXPECT_EQ(image.painted(), expected);
    EXPECT_EQ(image.at(6, 10)[0], 255);
    EXPECT_EQ(image.at(14, 10)[0], 0);
}

TEST(BrushDab, FlowBlendsTowardsTheColour) {
    const std::vector<float> mask = buildMask(ConstantBrush, 4);
    TestImage still(16, 16, 90);
    brushDab(still.view(), Point2(8, 8), 4, mask, 0.0f, kWhite);
    EXPECT_TRUE(still.painted(90).empty());

    TestImage image(16, 16);
    const Colour colour{1.0f, 0.5f, 0.0f};
    brushDab(image.view(), Point2(8, 8), 4, mask, 0.5f, colour);
    // Half of 255 is 127.5 and a quarter is 63.75; both are cut, not rounded.
    EXPECT_EQ(image.at(8, 8)[0], 127);
    EXPECT_EQ(image.at(8, 8)[1], 63);
    EXPECT_EQ(image.at(8, 8)[2], 0);
    brushDab(image.view(), Point2(8, 8), 4, mask, 0.5f, colour);
    EXPECT_EQ(image.at(8, 8)[0], 191);  // halfway again from 127
}

TEST(BrushDab, ClipsAtEveryBorderKeepingTheMaskAligned) {
    const std::vector<float> mask = buildMask(GaussianBrush, 6);
    // Offsets run from -6 to 5, so a centre at -6 ends at -1 and one at 26 starts at 20, each just
    // off the image, while 24 still overlaps it from 18 on.
    const Point2 centres[] = {{1, 1}, {0, 10}, {19, 13}, {-5, -5}, {24, 24}, {-6, 10}, {10, 26}, {-7, -7}};
    for (const Point2& centre : centres) {
        expectClippedLikeUnclipped(20, 20, [&](const PixelImage& image, Vector2 shift) {
            brushDab(image, centre + shift, 6, mask, 1.0f, kWhite);
        });
    }
    TestImage image(20, 20);
    brushDab(image.view(), Point2(-7, 3), 6, mask, 1.0f, kWhite);
    brushDab(image.view(), Point2(26, 3), 6, mask, 1.0f, kWhite);
    EXPECT_TRUE(image.painted().empty());
}

}  // namespace
