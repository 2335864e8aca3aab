#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rendering/DriverFixtures.h"
#include "rendering/RenderDriver.h"
#include "rendering/TestScenes.h"

namespace {

TEST(RenderDriver, EveryRowIsDoneExactlyOnce) {
    for (int threads : {1, 2, 7}) {
        const int rows = 61;
        std::vector<std::atomic<int>> calls(rows);
        for (auto& c : calls) c = 0;
        RenderDriver driver;
        ASSERT_TRUE(driver.start(rows, threads, [&calls](int row) {
            ++calls[row];
            return true;
        }));
        EXPECT_EQ(driver.threadCount(), threads);
        driver.wait();
        EXPECT_TRUE(driver.finished());
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(calls[row], 1) << "row " << row << ", " << threads << " threads";
            EXPECT_TRUE(driver.rowDone(row));
        }
        EXPECT_EQ(driver.rowsDone(), rows);
        EXPECT_EQ(driver.progress(), 1.0);
    }
}

// Row k waits until the test lets it run, so every fraction is seen however the
// machine schedules the threads; progress is also read while rows finish.
TEST(RenderDriver, ProgressNeverGoesBack) {
    const int rows = 40;
    std::atomic<int> allowed{0};
    RenderDriver driver;
    ASSERT_TRUE(driver.start(rows, 3, [&allowed](int row) {
        while (row >= allowed) std::this_thread::sleep_for(std::chrono::microseconds(50));
        return true;
    }));
    std::vector<double> seen;
    for (int k = 1; k <= rows; ++k) {
        allowed = k;
        ASSERT_TRUE(eventually([&] {
            seen.push_back(driver.progress());
            return driver.rowsDone() >= k;
        }));
        EXPECT_DOUBLE_EQ(driver.progress(), static_cast<double>(k) / rows);
    }
    driver.wait();
    seen.push_back(driver.progress());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0);
}

// Rows from 10 on hold their worker until the stop request: each of the three
// workers ends inside the one row it holds and takes no other.
TEST(RenderDriver, StopEndsEveryWorkerWithinItsRow) {
    const int rows = 1000, threads = 3, quick = 10;
    std::vector<std::atomic<int>> calls(rows);
    for (auto& c : calls) c = 0;
    std::atomic<int> started{0};
    RenderDriver driver;
    ASSERT_TRUE(driver.start(rows, threads, [&](int row) {
        ++calls[row];
        ++started;
        if (row < quick) return true;
        while (!driver.stopping()) std::this_thread::yield();
        return false;
    }));
    ASSERT_TRUE(eventually([&] { return started == quick + threads; }));
    driver.stop();
    ASSERT_TRUE(driver.waitFor(std::chrono::seconds(30)));
    driver.wait();
    EXPECT_EQ(started, quick + threads);
    EXPECT_EQ(driver.rowsDone(), quick);
    EXPECT_DOUBLE_EQ(driver.progress(), quick / 1000.0);
    for (int row = 0; row < rows; ++row) {
        EXPECT_LE(calls[row], 1);
        EXPECT_EQ(driver.rowDone(row), row < quick) << row;
    }
}

const char* const kShadedScene =
    "camera [ eye 0 2 5 focus 0 0 0 ] background [ color 0.2 0.4 0.6 ] "
    "light [ type point position 3 4 4 color 1 1 1 ] "
    "mastersubgraph root [ "
    "trans [ translate 0 -1 0 scale 6 0.2 6 object cube [ diffuse 0.7 0.7 0.7 reflect 0.3 0.3 0.3 ] ] "
    "trans [ object sphere [ diffuse 0.9 0.2 0.2 specular 1 1 1 shine 20 ] ] "
    "trans [ translate 0 3 3 scale 2 0.2 2 object cube [ emit 1 1 1 ] ] ]";

// A band of rows of a full-size image, into a band-sized buffer: the same
// bytes as those rows of the whole image, for every tracer.
TEST(RenderDriver, BandRowsMatchTheWholeImage) {
    Scene scene;
    loadSceneText(scene, "band", kShadedScene);
    const int w = 23, h = 17, begin = 5, end = 12;
    scene.setImageSize(40, 30);
    for (RenderType type : {RenderType::ray, RenderType::path, RenderType::physical}) {
        RenderJob job;
        job.type = type;
        job.width = w;
        job.height = h;
        job.samples = 4;
        job.seed = 9;
        const std::vector<unsigned char> whole = rendered(scene, job);
        job.rowBegin = begin;
        job.rowEnd = end;
        job.threads = 2;
        EXPECT_EQ(rendered(scene, job),
                  std::vector<unsigned char>(whole.begin() + begin * w * 3, whole.begin() + end * w * 3));
        // The driver renders at the job's size and leaves the caller's scene alone.
        EXPECT_EQ(scene.getCamera().getWidth(), 40);
        EXPECT_EQ(scene.getCamera().getHeight(), 30);
    }
    RenderDriver driver;
    std::vector<unsigned char> buffer(w * h * 3);
    RenderJob outside;
    outside.width = w;
    outside.height = h;
    outside.rowEnd = h + 1;
    EXPECT_FALSE(driver.start(scene, outside, buffer.data()));
}

// Hashes of the sample scenes' ray traces as the single-threaded row loop made
// them before the driver took over: the driver changes nothing in a pixel.
TEST(RenderDriver, RayTracesOfTheSampleScenesAreUnchanged) {
    const struct {
        const char* scene;
        int width, height;
        std::uint64_t hash;
    } cases[] = {
        {"cow", 97, 61, 0x80d3f96c7ec13166ULL},        {"cow", 256, 256, 0xdf59fa689be2cf78ULL},
        {"cow", 30, 200, 0xe5bca2edea69d15fULL},       {"glass", 97, 61, 0x845cedc0e2102352ULL},
        {"glass", 256, 256, 0xaee15e60142d07d5ULL},    {"glass", 30, 200, 0x9e8eb22e9163f0b0ULL},
        {"hierarchy", 97, 61, 0xf98c20bf1b4d8216ULL},  {"hierarchy", 256, 256, 0xf83e72643a24401aULL},
        {"hierarchy", 30, 200, 0xba8fced88066d291ULL}, {"lights", 97, 61, 0xd7a95d6ecbf5003aULL},
        {"lights", 256, 256, 0x63c64c8061db6b28ULL},   {"lights", 30, 200, 0x9381eaf78c73f980ULL},
        {"mirror", 97, 61, 0xad0d01ea57bf3410ULL},     {"mirror", 256, 256, 0xe26ad7dcd380e7ecULL},
        {"mirror", 30, 200, 0x8e00bd191b2c3bfbULL},    {"quillon", 97, 61, 0x9a01faee4966f30bULL},
        {"quillon", 256, 256, 0xe6ddfd6b1156f024ULL},  {"quillon", 30, 200, 0x7749f8174f0b8d7cULL},
        {"room", 97, 61, 0xf40d010d9264560fULL},       {"room", 256, 256, 0xe3b20f5fba8028b7ULL},
        {"room", 30, 200, 0x567ab7b39d569490ULL},      {"textures", 97, 61, 0x8689f540b47f37b1ULL},
        {"textures", 256, 256, 0x685722b63daf39cdULL}, {"textures", 30, 200, 0x16a3aa2137ece77aULL},
    };
    for (const auto& c : cases) {
        Scene scene;
        ASSERT_TRUE(scene.load(std::string("../data/scenes/") + c.scene + ".sc")) << c.scene;
        RenderJob job;
        job.width = c.width;
        job.height = c.height;
        job.threads = 3;
        EXPECT_EQ(fnv1a(rendered(scene, job)), c.hash) << c.scene << " " << c.width << "x" << c.height;
    }
}

}  // namespace
