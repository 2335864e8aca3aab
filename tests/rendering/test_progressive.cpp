#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/DriverFixtures.h"
#include "rendering/RenderDriver.h"
#include "rendering/TestScenes.h"

namespace {

TEST(Passes, SampleCountsDoubleThenGrowBySixteen) {
    const struct {
        int samples;
        std::vector<int> ends;
    } cases[] = {
        {1, {1}},
        {2, {1, 2}},
        {5, {1, 2, 4, 5}},
        {16, {1, 2, 4, 8, 16}},
        {30, {1, 2, 4, 8, 16, 30}},
        {40, {1, 2, 4, 8, 16, 32, 40}},
        {128, {1, 2, 4, 8, 16, 32, 48, 64, 80, 96, 112, 128}},
    };
    for (const auto& c : cases) EXPECT_EQ(passSampleCounts(c.samples), c.ends) << c.samples;
}

// Path traces of the sample scenes as the one-pass pixel loop made them before
// the passes came: in passes, on any number of threads, the same bytes.
TEST(Passes, PathTracesOfTheSampleScenesAreUnchanged) {
    const struct {
        const char* scene;
        int width, height, samples;
        std::uint64_t seed, hash;
    } cases[] = {
        {"room", 37, 23, 13, 5, 0x435717e83ca28233ULL},   {"glass", 37, 23, 13, 5, 0x5d78242d745f6e86ULL},
        {"mirror", 37, 23, 13, 5, 0x6b18d8b18b9451d0ULL}, {"textures", 37, 23, 13, 5, 0x89f40ff2a4e5618bULL},
        {"room", 128, 128, 16, 3, 0xf16fa90b74db63edULL},
    };
    for (const auto& c : cases) {
        Scene scene;
        ASSERT_TRUE(scene.load(std::string("../data/scenes/") + c.scene + ".sc")) << c.scene;
        RenderJob job = pathJob(c.width, c.height, c.samples, c.seed);
        for (bool progressive : {false, true}) {
            for (int threads : {1, 5}) {
                job.progressive = progressive;
                job.threads = threads;
                EXPECT_EQ(fnv1a(rendered(scene, job)), c.hash)
                    << c.scene << (progressive ? " in passes" : " in one pass") << ", " << threads
                    << " threads";
            }
        }
    }
}

// The physical path tracer in passes: the bytes and linear colours of one
// pass, on any number of threads.
TEST(Passes, PhysicalTracesInPassesAreThoseOfOnePass) {
    Scene scene;
    ASSERT_TRUE(scene.load("../data/scenes/room.sc"));
    RenderJob job = pathJob(29, 17, 21, 9);
    job.type = RenderType::physical;
    job.maxDepth = 4;
    const size_t size = static_cast<size_t>(job.width) * job.height * 3;
    std::vector<float> oneLinear(size, -1.0f);
    job.linear = oneLinear.data();
    const std::vector<unsigned char> one = rendered(scene, job);
    ASSERT_NE(std::count(oneLinear.begin(), oneLinear.end(), 0.0f), static_cast<long>(size));
    job.progressive = true;
    for (int threads : {1, 5}) {
        std::vector<float> linear(size, -1.0f);
        job.linear = linear.data();
        job.threads = threads;
        EXPECT_EQ(rendered(scene, job), one) << threads << " threads";
        EXPECT_EQ(linear, oneLinear) << threads << " threads";
    }
}

const char* const kFacingWalls =
    "camera [ eye 0 0 1 focus 0 0 0 ] mastersubgraph root [ "
    "trans [ translate 0 0 -1 scale 4 4 0.1 object cube [ diffuse 1 1 1 ] ] "
    "trans [ translate 0 0 2 scale 4 4 0.1 object cube [ emit 1 1 1 ] ] ]";

// A stop keeps the picture of the last finished pass whole: the first n
// samples of every pixel, the bytes of a render of n samples.
TEST(Passes, AStopLeavesThePictureOfTheSamplesReached) {
    Scene scene;
    loadSceneText(scene, "walls", kFacingWalls);
    const RenderJob one = pathJob(40, 30, 4096, 11);
    RenderJob job = one;
    job.progressive = true;
    job.threads = 2;
    std::vector<unsigned char> image(40 * 30 * 3, 0);
    RenderDriver driver;
    ASSERT_TRUE(driver.start(scene, job, image.data()));
    EXPECT_TRUE(driver.isProgressive());
    EXPECT_EQ(driver.samplesWanted(), 4096);
    // Stopped whether or not two samples came in time: the checks below tell.
    eventually([&] { return driver.samplesReached() >= 2; }, 60);
    driver.stop();
    driver.wait();
    const int reached = driver.samplesReached();
    ASSERT_GE(reached, 2);
    ASSERT_LT(reached, 4096) << "the render should not have finished before the stop";
    EXPECT_LT(driver.progress(), 1.0);
    RenderJob partial = one;
    partial.samples = reached;
    EXPECT_EQ(image, rendered(scene, partial)) << "stopped at " << reached;
}

// Each pass's picture is published whole: a copy taken while the passes run
// is the picture of some sample count, never a mix.
TEST(Passes, CopiesTakenDuringARenderAreWholePasses) {
    Scene scene;
    loadSceneText(scene, "walls", kFacingWalls);
    RenderJob job = pathJob(24, 16, 40, 3);
    job.progressive = true;
    job.threads = 3;
    std::vector<std::vector<unsigned char>> byCount;
    for (int n : passSampleCounts(job.samples)) {
        RenderJob partial = job;
        partial.progressive = false;
        partial.samples = n;
        byCount.push_back(rendered(scene, partial));
    }
    std::vector<unsigned char> image(24 * 16 * 3, 0), copy(image.size());
    RenderDriver driver;
    ASSERT_TRUE(driver.start(scene, job, image.data()));
    do {
        const int reached = driver.samplesReached();
        driver.copyPicture(copy.data());
        const int after = driver.samplesReached();
        if (reached == 0 || reached != after) continue;  // a pass ended during the copy
        const std::vector<int> ends = passSampleCounts(job.samples);
        const size_t pass = static_cast<size_t>(std::find(ends.begin(), ends.end(), reached) - ends.begin());
        ASSERT_LT(pass, ends.size());
        EXPECT_EQ(copy, byCount[pass]) << "at " << reached << " samples";
    } while (!driver.finished());
    driver.wait();
    EXPECT_EQ(image, byCount.back());
    EXPECT_DOUBLE_EQ(driver.progress(), 1.0);
    EXPECT_EQ(driver.samplesReached(), 40);
}

// A time limit ends the passes early, but never before the first, and a
// picture of the samples reached is left.
TEST(Passes, ATimeLimitStopsAfterAWholePass) {
    Scene scene;
    loadSceneText(scene, "walls", kFacingWalls);
    RenderJob job = pathJob(32, 32, 1 << 20, 4);
    job.progressive = true;
    job.timeLimit = 1e-9;
    std::vector<unsigned char> image(32 * 32 * 3, 0);
    RenderDriver driver;
    ASSERT_TRUE(driver.start(scene, job, image.data()));
    ASSERT_TRUE(driver.waitFor(std::chrono::seconds(60)));
    driver.wait();
    EXPECT_EQ(driver.samplesReached(), 1);
    RenderJob partial = pathJob(32, 32, 1, 4);
    EXPECT_EQ(image, rendered(scene, partial));
}

TEST(Passes, UnusableJobsStartNothing) {
    Scene scene;
    loadSceneText(scene, "walls", kFacingWalls);
    std::vector<unsigned char> image(8 * 8 * 3);
    RenderJob noSamples = pathJob(8, 8, 0, 1);
    noSamples.progressive = true;
    RenderJob negativeLimit = pathJob(8, 8, 4, 1);
    negativeLimit.timeLimit = -1;
    RenderJob noRays;
    noRays.width = noRays.height = 8;
    noRays.aa = 0;
    RenderJob tooManyRays = noRays;
    tooManyRays.aa = kMaxAntiAliasing + 1;
    for (const RenderJob& job : {noSamples, negativeLimit, noRays, tooManyRays}) {
        RenderDriver driver;
        EXPECT_FALSE(driver.start(scene, job, image.data()));
    }
}

}  // namespace
