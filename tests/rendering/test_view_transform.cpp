#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/Bsdf.h"
#include "rendering/DriverFixtures.h"
#include "rendering/ViewTransform.h"
#include "scene/Scene.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<unsigned char> exposed(const std::vector<float>& linear, double stops, ViewTransform view) {
    std::vector<unsigned char> bytes(linear.size());
    applyExposure(linear.data(), linear.size() / 3, Exposure{stops, view}, bytes.data());
    return bytes;
}

}  // namespace

// The window and lab-render re-encode the physical type's linear picture
// through this function: at 0 stops in the standard view it must give the
// renderer's own bytes, or every physical picture hash would move.
TEST(ViewTransform, StandardAtZeroStopsIsThePhysicalRendersOwnBytes) {
    Scene scene;
    ASSERT_TRUE(scene.load("../data/scenes/room.sc")) << scene.getErrorMessage();
    RenderJob job;
    job.type = RenderType::physical;
    job.width = 24;
    job.height = 20;
    job.samples = 6;
    std::vector<float> linear(static_cast<size_t>(job.width) * job.height * 3);
    job.linear = linear.data();
    const std::vector<unsigned char> bytes = rendered(scene, job);
    EXPECT_EQ(exposed(linear, 0, ViewTransform::standard), bytes);

    // Values the renders rarely hit: the clip's edges, the curve's linear
    // toe, and what a broken sample leaves.
    const std::vector<float> edges = {0.0f,       -0.0f, -1.0f, 1e-7f, 0.0031308f, 0.5f, 0.99999994f, 1.0f,
                                      1.0000001f, 7.0f,  kInf,  -kInf, kNaN,       0.2f, 0.01f};
    const std::vector<unsigned char> edgeBytes = exposed(edges, 0, ViewTransform::standard);
    for (size_t i = 0; i < edges.size(); ++i) EXPECT_EQ(edgeBytes[i], srgbByte(edges[i])) << edges[i];
}

TEST(ViewTransform, StopsScaleByPowersOfTwo) {
    const std::vector<float> values = {0.01f, 0.1f, 0.3f, 0.45f, 0.6f, 2.0f, 5.0f, 0.02f, 0.7f};
    std::vector<float> doubled, quartered;
    for (float v : values) {
        doubled.push_back(v * 2);
        quartered.push_back(v / 4);
    }
    for (ViewTransform view : {ViewTransform::standard, ViewTransform::filmic}) {
        EXPECT_EQ(exposed(doubled, -1, view), exposed(values, 0, view));
        EXPECT_EQ(exposed(quartered, 2, view), exposed(values, 0, view));
    }
    // Far below 0 stops every picture goes black; far above, standard goes white.
    EXPECT_EQ(exposed(values, -kMaxExposureStops, ViewTransform::standard), std::vector<unsigned char>(9, 0));
    EXPECT_EQ(exposed(values, kMaxExposureStops, ViewTransform::standard),
              std::vector<unsigned char>(9, 255));
}

TEST(ViewTransform, FilmicCurveRisesFromBlackAndRollsOffBelowWhite) {
    EXPECT_EQ(filmicCurve(0), 0);
    EXPECT_EQ(filmicCurve(-3), 0);
    EXPECT_EQ(filmicCurve(std::nan("")), 0);
    EXPECT_EQ(filmicCurve(std::numeric_limits<double>::infinity()), 1);
    EXPECT_NEAR(filmicCurve(1e-6) / 1e-6, 0.5, 1e-4);  // the toe
    EXPECT_NEAR(filmicCurve(0.18), 0.168, 1e-3);       // mid grey nearly kept
    EXPECT_NEAR(filmicCurve(1), 0.70, 1e-3);
    double previous = 0;
    for (double x = 1e-4; x < 1e6; x *= 1.01) {
        const double f = filmicCurve(x);
        ASSERT_GT(f, previous) << x;
        ASSERT_LT(f, 1.0) << x;
        previous = f;
    }
    // Where the standard view has clipped, filmic still tells values apart.
    EXPECT_EQ(viewByte(2.0f, ViewTransform::standard), viewByte(8.0f, ViewTransform::standard));
    EXPECT_LT(viewByte(1.0f, ViewTransform::filmic), viewByte(2.0f, ViewTransform::filmic));
    EXPECT_LT(viewByte(2.0f, ViewTransform::filmic), viewByte(8.0f, ViewTransform::filmic));
    EXPECT_LT(viewByte(8.0f, ViewTransform::filmic), 255);
    EXPECT_EQ(viewByte(kNaN, ViewTransform::filmic), 0);
    EXPECT_EQ(viewByte(-kInf, ViewTransform::filmic), 0);
    EXPECT_EQ(viewByte(kInf, ViewTransform::filmic), 255);
}

TEST(ViewTransform, NamesRoundTrip) {
    for (ViewTransform view : {ViewTransform::standard, ViewTransform::filmic}) {
        ViewTransform parsed =
            view == ViewTransform::standard ? ViewTransform::filmic : ViewTransform::standard;
        ASSERT_TRUE(parseViewTransform(viewTransformName(view), parsed));
        EXPECT_EQ(parsed, view);
    }
    ViewTransform untouched = ViewTransform::filmic;
    for (const char* bad : {"", "Filmic", "srgb", "standard "})
        EXPECT_FALSE(parseViewTransform(bad, untouched));
    EXPECT_EQ(untouched, ViewTransform::filmic);
}
