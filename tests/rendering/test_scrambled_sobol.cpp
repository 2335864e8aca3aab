#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Sampling.h"

namespace {

// Every prefix of 2^k points of any seed is stratified: one point in each of
// the 2^k intervals in 1D, and in 2D one in each box of 2^a by 2^(k - a)
// cells, for every a. Prefixes not a power of two hold the power below.
TEST(ScrambledSobol, PowerOfTwoPrefixesFillEveryStratum) {
    for (std::uint32_t seed : {0U, 1U, 77U, 0xDEADBEEFU}) {
        for (int k = 0; k <= 8; ++k) {
            const std::uint32_t n = 1U << k;
            std::vector<int> strata(n, 0);
            for (std::uint32_t i = 0; i < n; ++i) {
                const double x = scrambledSobol1D(i, seed);
                ASSERT_GE(x, 0);
                ASSERT_LT(x, 1);
                ++strata[static_cast<std::size_t>(x * n)];
            }
            for (std::uint32_t s = 0; s < n; ++s) EXPECT_EQ(strata[s], 1) << "1D seed " << seed << " k " << k;
            for (int a = 0; a <= k; ++a) {
                const std::uint32_t cols = 1U << a, rows = 1U << (k - a);
                std::vector<int> boxes(n, 0);
                for (std::uint32_t i = 0; i < n; ++i) {
                    double u = 0, v = 0;
                    scrambledSobol2D(i, seed, u, v);
                    ASSERT_LT(u, 1);
                    ASSERT_LT(v, 1);
                    ++boxes[static_cast<std::size_t>(u * cols) * rows + static_cast<std::size_t>(v * rows)];
                }
                for (std::uint32_t b = 0; b < n; ++b)
                    EXPECT_EQ(boxes[b], 1) << "2D seed " << seed << " k " << k << " split " << a;
            }
        }
    }
}

// Seeds scramble and shuffle independently: the same index gives other
// points, and two seeds' 1D points taken as pairs are spread over the square
// rather than tied stratum to stratum.
TEST(ScrambledSobol, SeedsAreIndependent) {
    const std::uint32_t n = 256;
    int same = 0;
    std::vector<int> cells(16 * 16, 0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = scrambledSobol1D(i, 3), b = scrambledSobol1D(i, 4);
        same += a == b ? 1 : 0;
        ++cells[static_cast<std::size_t>(a * 16) * 16 + static_cast<std::size_t>(b * 16)];
    }
    EXPECT_EQ(same, 0);
    // Tied strata would put all 256 pairs in 16 cells of the 256.
    int used = 0;
    for (int c : cells) used += c > 0 ? 1 : 0;
    EXPECT_GT(used, 120);
}

}  // namespace
