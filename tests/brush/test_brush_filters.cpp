/*
 * Checks the blur, sharpen and edge filters, first the kernel they use and then their effect on a
 * rectangle of an image. The expected results come from properties rather than stored pictures:
 * flat areas stay flat, pixels outside the rectangle neither matter nor change, and results clamp
 * to the byte range. Random images supply the input where any content must do, and hand-made ones
 * where a certain pixel value is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TestImage.h"
#include "brush/Filters.h"

namespace {

// std::mt19937 gives the same sequence for the same seed everywhere, so a failure repeats and two
// calls with one seed give equal images.
TestImage noise(int w, int h, unsigned seed) {
    TestImage image(w, h);
    std::mt19937 random(seed);
    for (unsigned char& b : image.bytes) b = static_cast<unsigned char>(random() & 0xFF);
    return image;
}

TEST(FilterKernel, SizeIsTheRadiusRoundedUpToOdd) {
    // Pairs of radius and kernel side: an even radius goes up to the next odd number, so that the
    // kernel has a centre pixel.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 3}, {3, 3}, {4, 5}, {5, 5}, {64, 65}};
    for (const auto& c : cases) {
        EXPECT_EQ(filterKernelSize(c.first), c.second);
        for (int type : {BlurFilter, SharpenFilter, EdgeFilter}) {
            const std::vector<float> kernel = filterKernel(c.first, type);
            ASSERT_EQ(kernel.size(), static_cast<size_t>(c.second * c.second));
            for (float w : kernel) EXPECT_TRUE(std::isfinite(w)) << c.first << " " << type;
        }
    }
    // Radius 4 gives a 5 x 5 kernel with h = 2, whose centre is at index 2 * 5 + 2 = 12.
    const std::vector<float> blur = filterKernel(4, BlurFilter);
    EXPECT_FLOAT_EQ(blur[12], 1.0f);
    EXPECT_FLOAT_EQ(blur[2 * 5 + 4], std::exp(-1.0f));  // h pixels right of the centre
    float sum = 0;
    for (float w : filterKernel(9, EdgeFilter)) sum += w;
    EXPECT_NEAR(sum, 0.0f, 1e-4f);
}

TEST(Filter, BlurKeepsOnePixelAndUniformRegions) {
    TestImage image = noise(20, 20, 1);
    const TestImage before = image;
    // Both corners belong to the rectangle, so this is one pixel. With no neighbours to read, the
    // blur must give back that pixel, whatever share of the kernel's weight falls outside.
    filterRegion(image.view(), {7, 7}, {7, 7}, 4, BlurFilter);
    EXPECT_EQ(image.bytes, before.bytes);

    TestImage flat(20, 20, 173);
    filterRegion(flat.view(), {2, 3}, {17, 15}, 9, BlurFilter);
    // One below 173 is allowed, because a weighted mean a hair under 173 may be cut to 172 when
    // stored.
    for (unsigned char b : flat.bytes) EXPECT_GE(b, 172);
}

// Radius 1 gives a 1 x 1 kernel with h = 0, where dividing a distance by h would be 0 / 0.
TEST(Filter, RadiusOneLeavesBlurUnchangedAndGivesNoNaN) {
    TestImage image = noise(12, 12, 2);
    const TestImage before = image;
    filterRegion(image.view(), {0, 0}, {11, 11}, 1, BlurFilter);
    EXPECT_EQ(image.bytes, before.bytes);
    for (int type : {SharpenFilter, EdgeFilter}) {
        TestImage other = noise(12, 12, 3);
        filterRegion(other.view(), {0, 0}, {11, 11}, 1, type);  // must not crash or turn to garbage
        if (type == EdgeFilter) {
            EXPECT_TRUE(other.painted().empty());  // no surround, no edges
        }
    }
}

TEST(Filter, OnlyTheRectangleIsReadAndWritten) {
    // Two images equal inside the rectangle and different outside it.
    TestImage a = noise(30, 30, 4), b = noise(30, 30, 5);
    for (int y = 5; y <= 20; ++y)
        for (int x = 8; x <= 24; ++x)
            for (int c = 0; c < 3; ++c) b.at(x, y)[c] = a.at(x, y)[c];
    // Taken before the loop, as the three filters run one after another on the same two images.
    // Each starts from the last one's output, which must still agree inside the rectangle.
    const TestImage aBefore = a, bBefore = b;
    for (int type : {BlurFilter, SharpenFilter, EdgeFilter}) {
        filterRegion(a.view(), {24, 20}, {8, 5}, 6, type);  // dragged from the far corner
        filterRegion(b.view(), {8, 5}, {24, 20}, 6, type);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 8 && x <= 24 && y >= 5 && y <= 20;
            for (int c = 0; c < 3; ++c) {
                if (inside) {
                    ASSERT_EQ(a.at(x, y)[c], b.at(x, y)[c]) << x << "," << y;
                } else {
                    ASSERT_EQ(a.at(x, y)[c], aBefore.at(x, y)[c]);
                    ASSERT_EQ(b.at(x, y)[c], bBefore.at(x, y)[c]);
                }
            }
        }
}

TEST(Filter, RectangleOutsideChangesNothingAndPartlyOutsideIsClipped) {
    TestImage image = noise(16, 16, 6);
    const TestImage before = image;
    // These rectangles end at column -1 and start at column 16, each one pixel off an image with
    // columns 0 to 15.
    filterRegion(image.view(), {-10, 3}, {-1, 9}, 4, BlurFilter);
    filterRegion(image.view(), {16, 0}, {30, 15}, 4, EdgeFilter);
    EXPECT_EQ(image.bytes, before.bytes);

    TestImage clipped = noise(16, 16, 7), exact = clipped;
    filterRegion(clipped.view(), {-5, 10}, {40, 40}, 4, SharpenFilter);
    filterRegion(exact.view(), {0, 10}, {15, 15}, 4, SharpenFilter);
    EXPECT_EQ(clipped.bytes, exact.bytes);
}

// The bright pixel overshoots 255 and the corner falls below 0; stored without a clamp, 256 would
// become 0. The corner lies beyond the 5 x 5 kernel's reach from (7, 7), so its 0 comes from the
// flat 10s alone.
TEST(Filter, SharpenClampsInsteadOfWrapping) {
    TestImage image(15, 15, 10);
    for (int c = 0; c < 3; ++c) image.at(7, 7)[c] = 250;
    filterRegion(image.view(), {0, 0}, {14, 14}, 4, SharpenFilter);
    EXPECT_EQ(image.at(7, 7)[0], 255);
    EXPECT_EQ(image.at(0, 0)[0], 0);
}

TEST(Filter, EdgeLightsTheBrightSideOfAStepAtEveryRadius) {
    // The zero-sum kernel leaves a rounding residue of either sign in its weight sum; the
    // response must not flip or blow up with it.
    for (int radius : {4, 9, 20}) {
        TestImage image(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 40; x < 80; ++x) image.at(x, y)[0] = 200;
        filterRegion(image.view(), {0, 0}, {79, 59}, radius, EdgeFilter);
        // Column 40 is the first bright one and column 39 the last dark one.
        EXPECT_EQ(image.at(40, 30)[0], 255) << radius;
        EXPECT_LT(image.at(39, 30)[0], 100) << radius;
        // Both columns lie in flat areas, one at 0 and one at 200, and must respond alike. Even at
        // radius 20 the kernel reaches only 10 pixels, so columns 0 to 20 and 50 to 70 are read,
        // clear of the step and the borders.
        EXPECT_EQ(image.at(10, 30)[0], image.at(60, 30)[0]) << radius;
    }
}

}  // namespace
