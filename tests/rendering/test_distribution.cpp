#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Distribution2D.h"
#include "rendering/PhysicalTracer.h"

namespace {

// Draws land in each cell as often as its density says, and every draw
// reports the density pdf() gives at its point; cells of weight 0 (a whole
// row of them too) are never drawn.
TEST(Distribution2D, SampledDensityIsThePdf) {
    const int w = 7, h = 5;
    std::vector<float> weights(w * h);
    for (int i = 0; i < w * h; ++i) weights[i] = static_cast<float>((i * 37) % 11);
    for (int x = 0; x < w; ++x) weights[2 * w + x] = 0;
    const Distribution2D table(weights, w, h);
    double sum = 0;
    for (float v : weights) sum += v;
    EXPECT_NEAR(table.integral(), sum / (w * h), 1e-9);
    SampleStream random(4);
    const int n = 200000;
    std::vector<int> counts(w * h);
    for (int i = 0; i < n; ++i) {
        double u = 0, v = 0, density = 0;
        ASSERT_TRUE(table.sample(random.next(), random.next(), u, v, density));
        ASSERT_NEAR(density, table.pdf(u, v), 1e-9 * density);
        ++counts[static_cast<int>(v * h) * w + static_cast<int>(u * w)];
    }
    double chi2 = 0;
    int dof = -1;
    for (int i = 0; i < w * h; ++i) {
        const double expected = n * weights[i] / sum;
        EXPECT_NEAR(table.pdf((i % w + 0.5) / w, (i / w + 0.5) / h), weights[i] / table.integral(), 1e-5);
        if (expected == 0) {
            EXPECT_EQ(counts[i], 0) << i;
            continue;
        }
        chi2 += (counts[i] - expected) * (counts[i] - expected) / expected;
        ++dof;
    }
    // 29 degrees of freedom: 70 is a tail probability of about 3e-5.
    EXPECT_LT(chi2, 70) << dof;
    const Distribution2D none(std::vector<float>(6, 0.0f), 3, 2);
    double u = 0, v = 0, density = 0;
    EXPECT_EQ(none.integral(), 0);
    EXPECT_FALSE(none.sample(0.5, 0.5, u, v, density));
    EXPECT_EQ(none.pdf(0.5, 0.5), 0);
}

}  // namespace
