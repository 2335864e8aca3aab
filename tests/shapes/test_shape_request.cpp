/*
 * Follows a request from a number to a built shape: a double is cut to an int, the limit may lower
 * the two counts, and makeShape builds from what is left. The limit test also builds each shape
 * and counts its triangles, so requestedTriangles and the mesh builders have to change together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "shapes/ShapeRequest.h"

namespace {

TEST(TruncateToInt, TowardsZeroAndSaturated) {
    EXPECT_EQ(truncateToInt(5.9), 5);
    EXPECT_EQ(truncateToInt(-5.9), -5);
    // Converting a double beyond int's range is undefined in C++, so such values and NaN must be
    // caught before the cast.
    EXPECT_EQ(truncateToInt(1e300), INT_MAX);
    EXPECT_EQ(truncateToInt(-1e300), INT_MIN);
    EXPECT_EQ(truncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct LimitCase {
    int type, first, second;
    bool limited;
    int expectFirst, expectSecond;
};

class TessellationLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TessellationLimit, TypedValuesKeptUnlessTheMeshWouldBeTooLarge) {
    const LimitCase& c = GetParam();
    int first = c.first, second = c.second;
    // Changes first and second in place, so the checks below see the limited values.
    EXPECT_EQ(limitTessellation(c.type, first, second), c.limited);
    EXPECT_EQ(first, c.expectFirst);
    EXPECT_EQ(second, c.expectSecond);
    EXPECT_LE(requestedTriangles(c.type, first, second), maxTessellatedTriangles);
    // What is built matches the count the limit was judged on.
    std::unique_ptr<Shape> shape(makeShape(c.type, first, second));
    EXPECT_EQ(static_cast<double>(shape->triangleCount()), requestedTriangles(c.type, first, second));
}

// A cube ignores its second count: 12 * 101² = 122,412 is over the limit. Counts above 100 then
// drop to 100 and smaller ones stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, TessellationLimit,
    ::testing::Values(
        LimitCase{cubeType, 100, 5, false, 100, 5},    // 120,000: the largest allowed
        LimitCase{cubeType, 100000, 5, true, 100, 5},  // would be 1.2e11 triangles
        LimitCase{cubeType, 101, 0, true, 100, 0},
        LimitCase{cubeType, -1000000, 5, false, -1000000, 5},  // builds nothing
        LimitCase{coneType, 150, 150, false, 150, 150},        // above the input range but small
        LimitCase{coneType, 100000, 1, true, 100, 1}, LimitCase{coneType, 7, -50, false, 7, -50},
        LimitCase{cylinderType, INT_MAX, INT_MAX, true, 100, 100},
        LimitCase{sphereType, 1000000000, 0, false, 1000000000, 0},  // level capped by the sphere
        LimitCase{moebiusType, 100, 100, false, 100, 100}, LimitCase{moebiusType, 3, 1000000, true, 3, 100}));

TEST(MakeShape, EveryTypeAndNoneForOthers) {
    // Indexed by the type number, so the order must match the types.
    const std::size_t expected[] = {5120, 50, 60, 300, 100};
    for (int type = sphereType; type <= moebiusType; ++type) {
        std::unique_ptr<Shape> shape(makeShape(type, 5, 5));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->triangleCount(), expected[type]) << type;
    }
    std::unique_ptr<Shape> cow(makeShape(cowType, 0, 0));
    EXPECT_GT(cow->triangleCount(), 0u);
    EXPECT_EQ(makeShape(-1, 5, 5), nullptr);
    EXPECT_EQ(makeShape(6, 5, 5), nullptr);
}

}  // namespace
