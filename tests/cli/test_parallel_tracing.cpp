#include <gtest/gtest.h>

#include <algorithm>

#include "CliFixtures.h"
#include "rendering/ParallelTracer.h"
#include "scene/Scene.h"

namespace {

constexpr int W = 41, H = 30;  // odd sizes: rows of 123 bytes

class ParallelTracing : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(dir.file("scene.sc"), kTestScene);
        ASSERT_TRUE(scene.load(dir.file("scene.sc"))) << scene.getErrorMessage();
    }
    std::vector<unsigned char> parallel(int type, int threads, std::uint64_t seed = 1, int samples = 8) {
        std::vector<unsigned char> image(W * H * 3, 7);
        ParallelRenderSettings settings;
        settings.threads = threads;
        settings.seed = seed;
        settings.samples = samples;
        if (type == 1)
            parallelRayTrace(scene, W, H, image.data(), settings);
        else
            parallelPathTrace(scene, W, H, image.data(), settings);
        return image;
    }
    TempDir dir;
    Scene scene;
};

TEST_F(ParallelTracing, RayTraceIsByteIdenticalToTheSingleThreadedRenderer) {
    std::vector<unsigned char> reference(W * H * 3, 0);
    scene.render(1, W, H, reference.data());
    // The picture is not trivial: background, lit, shadowed and reflected pixels differ.
    std::vector<unsigned char> distinct(reference.begin(), reference.end());
    std::sort(distinct.begin(), distinct.end());
    EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 100);

    for (int threads : {1, 3, 8}) EXPECT_EQ(parallel(1, threads), reference) << threads << " threads";
}

TEST_F(ParallelTracing, PathTraceDependsOnTheSeedAndNotOnTheThreads) {
    const std::vector<unsigned char> one = parallel(2, 1, 42);
    EXPECT_EQ(parallel(2, 8, 42), one);
    EXPECT_EQ(parallel(2, 5, 42), one);
    EXPECT_NE(parallel(2, 8, 43), one);
    // The emitter lights the scene: not all black.
    EXPECT_NE(std::count(one.begin(), one.end(), 0), static_cast<long>(one.size()));
}

// A band written to a buffer of its own rows holds the bytes of those rows in
// the whole image: pixels keep their full-image rays and random streams.
TEST_F(ParallelTracing, ABandHasTheBytesOfItsRowsInTheWholeImage) {
    const int first = 7, end = 19;
    for (int type : {1, 2}) {
        const std::vector<unsigned char> whole = parallel(type, 3, 9);
        std::vector<unsigned char> band(static_cast<size_t>(end - first) * W * 3, 7);
        ParallelRenderSettings settings;
        settings.threads = 2;
        settings.seed = 9;
        settings.samples = 8;
        settings.rowBegin = first;
        settings.rowEnd = end;
        if (type == 1)
            parallelRayTrace(scene, W, H, band.data(), settings);
        else
            parallelPathTrace(scene, W, H, band.data(), settings);
        EXPECT_TRUE(std::equal(band.begin(), band.end(), whole.begin() + first * W * 3)) << type;
    }
}

TEST_F(ParallelTracing, PixelStreamsDifferFromPixelToPixelAndSeedToSeed) {
    EXPECT_NE(pixelStreamSeed(1, 0, 0, W), pixelStreamSeed(1, 1, 0, W));
    EXPECT_NE(pixelStreamSeed(1, 0, 1, W), pixelStreamSeed(1, 1, 0, W));
    EXPECT_NE(pixelStreamSeed(1, 3, 2, W), pixelStreamSeed(2, 3, 2, W));
}

TEST_F(ParallelTracing, ReportsProgressUpToOne) {
    std::vector<unsigned char> image(W * H * 3);
    std::vector<double> seen;
    ParallelRenderSettings settings;
    settings.threads = 4;
    settings.progress = [&seen](double f) { seen.push_back(f); };
    parallelRayTrace(scene, W, H, image.data(), settings);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(ParallelTracing, MoreThreadsThanRowsStillFillsEveryRow) {
    const int w = 5, h = 2;
    std::vector<unsigned char> reference(w * h * 3, 0), image(w * h * 3, 0);
    scene.render(1, w, h, reference.data());
    ParallelRenderSettings settings;
    settings.threads = 16;
    parallelRayTrace(scene, w, h, image.data(), settings);
    EXPECT_EQ(image, reference);
}

}  // namespace
