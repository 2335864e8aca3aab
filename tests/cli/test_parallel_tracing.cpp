/*
 * Checks that a picture depends on the scene, the job and the seed but not on how many threads
 * drew it, by comparing whole images byte for byte. Each test gets a freshly loaded scene from the
 * fixture, and the traces compared across threads are made in-process with renderRows. The last
 * test renders through the Rendering mode's panel instead, takes the command out of the status
 * text, runs it with the real binary and compares the file with the panel's image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <FL/Fl.H>

#include "CliFixtures.h"
#include "rendering/RenderDriver.h"
#include "renderingmode/RenderingPanel.h"
#include "scene/Scene.h"

namespace {

constexpr int W = 41, H = 30;  // odd sizes: rows of 123 bytes

class ParallelTracing : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a scene
    // that did not load.
    void SetUp() override {
        writeText(dir.file("scene.sc"), kTestScene);
        ASSERT_TRUE(scene.load(dir.file("scene.sc"))) << scene.getErrorMessage();
    }
    std::vector<unsigned char> traced(RenderType type, int threads, std::uint64_t seed = 1, int samples = 8) {
        // Filled with 7 so that a row left unwritten in one run would differ from the same row
        // drawn in another.
        std::vector<unsigned char> image(W * H * 3, 7);
        RenderJob job;
        job.type = type;
        job.width = W;
        job.height = H;
        job.threads = threads;
        job.seed = seed;
        job.samples = samples;
        renderRows(scene, job, image.data());
        return image;
    }
    TempDir dir;
    Scene scene;
};

TEST_F(ParallelTracing, RayTraceIsTheSameOnAnyNumberOfThreads) {
    const std::vector<unsigned char> one = traced(RenderType::ray, 1);
    // The picture is not trivial: background, lit, shadowed and reflected pixels differ.
    std::vector<unsigned char> distinct(one.begin(), one.end());
    std::sort(distinct.begin(), distinct.end());
    EXPECT_GT(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 100);
    for (int threads : {3, 8, 64}) EXPECT_EQ(traced(RenderType::ray, threads), one) << threads << " threads";
}

TEST_F(ParallelTracing, PathTraceDependsOnTheSeedAndNotOnTheThreads) {
    const std::vector<unsigned char> one = traced(RenderType::path, 1, 42);
    EXPECT_EQ(traced(RenderType::path, 8, 42), one);
    EXPECT_EQ(traced(RenderType::path, 5, 42), one);
    EXPECT_NE(traced(RenderType::path, 8, 43), one);
    // The emitter lights the scene: not all black.
    EXPECT_NE(std::count(one.begin(), one.end(), 0), static_cast<long>(one.size()));
}

TEST_F(ParallelTracing, PixelStreamsDifferFromPixelToPixelAndSeedToSeed) {
    EXPECT_NE(pixelStreamSeed(1, 0, 0, W), pixelStreamSeed(1, 1, 0, W));
    // These two swap 0 and 1 in the middle arguments, so a seed made from their plain sum would
    // not tell them apart.
    EXPECT_NE(pixelStreamSeed(1, 0, 1, W), pixelStreamSeed(1, 1, 0, W));
    EXPECT_NE(pixelStreamSeed(1, 3, 2, W), pixelStreamSeed(2, 3, 2, W));
}

TEST_F(ParallelTracing, ReportsProgressUpToOne) {
    std::vector<unsigned char> image(W * H * 3);
    std::vector<double> seen;
    RenderJob job;
    job.width = W;
    job.height = H;
    job.threads = 4;
    // The vector grows without a lock, so the test counts on the progress calls coming one at a
    // time.
    renderRows(scene, job, image.data(), [&seen](double f) { seen.push_back(f); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

std::vector<unsigned char> ppmPixelsBottomUp(const std::string& path, int w, int h) {
    const std::vector<unsigned char> file = fileBytes(path);
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    // Only the size is compared: 12 x 9 needs 12 header bytes and 324 of pixels. The empty result
    // of a mismatch equals no rendered image, so the caller's comparison fails.
    if (file.size() != header.size() + static_cast<size_t>(w) * h * 3) return {};
    std::vector<unsigned char> pixels;
    for (int y = h - 1; y >= 0; --y) {
        const auto row = file.begin() + static_cast<long>(header.size()) + static_cast<long>(y) * w * 3;
        pixels.insert(pixels.end(), row, row + w * 3);
    }
    return pixels;
}

// Every seeded picture of the Rendering mode (path, physical, and the ray
// trace with anti-aliasing) takes the next seed, and its Status names a
// command which, pasted into a shell, makes the same picture.
TEST_F(ParallelTracing, ModeHintsArePastedIntoTheBinaryForTheSamePicture) {
    const int w = 12, h = 9;
    RenderingPanel panel;
    panel.ui.loadScene(dir.file("scene.sc"));
    panel.width->value(w);
    panel.height->value(h);
    panel.samples->value("6");
    panel.antiAliasing->value(2);  // 3 x 3 rays
    // The order of the rows matters: each new render takes the next seed, while the exposed row
    // reuses the picture before it and so keeps seed 3. The choice is both the menu entry and the
    // index into the panel's results.
    const struct {
        int choice;
        std::uint64_t seed;
        const char* type;
        bool exposed;
    } renders[] = {{2, 1, "path", false},
                   {1, 2, "ray", false},
                   {3, 3, "physical", false},
                   {3, 3, "physical", true},
                   {2, 4, "path", false}};
    for (const auto& r : renders) {
        SCOPED_TRACE(r.type);
        panel.renderType->value(r.choice);
        if (r.exposed) {
            // The picture shown, exposed again from its linear colours, and its command follow.
            panel.exposure->value(1.5);
            panel.view->value(1);
            // In FLTK, setting a value does not run the widget's callback, so it is called by
            // hand.
            panel.view->do_callback();
        } else {
            panel.start->value(1);
            panel.ui.startRendering();
        }
        for (int i = 0; i < 2400 && panel.ui.isRendering; ++i) Fl::wait(0.05);
        ASSERT_FALSE(panel.ui.isRendering);
        const std::string status = panel.status->value();
        const std::string seedAt = " seed " + std::to_string(r.seed) + ": lab-render ";
        const std::size_t at = status.find(seedAt);
        ASSERT_NE(at, std::string::npos) << status;
        // "lab-render " is 11 characters long; stepping back by that many keeps it at the start of
        // the command.
        std::string command = status.substr(at + seedAt.size() - 11);
        command = command.substr(0, command.find('\n'));
        EXPECT_NE(command.find(std::string(" --type ") + r.type + " "), std::string::npos) << command;
        EXPECT_EQ(command.find(" --exposure 1.5 --view filmic") != std::string::npos, r.exposed) << command;
        const std::string tail = " -o render.png";
        ASSERT_EQ(command.substr(command.size() - tail.size()), tail) << command;

        // Both physical rows have seed 3; the "e" keeps the exposed one from overwriting the
        // other's file.
        const std::string out =
            dir.file(std::string("p") + r.type + std::to_string(r.seed) + (r.exposed ? "e" : "") + ".ppm");
        // Only the 10 characters of the program's name and the closing output are replaced.
        // Everything between runs exactly as the status gave it, so a missing or wrong option
        // shows up as a different picture.
        command = std::string(LAB_RENDER_BINARY) + command.substr(10, command.size() - 10 - tail.size()) +
                  " -o '" + out + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(ppmPixelsBottomUp(out, w, h), panel.ui.results[static_cast<size_t>(r.choice)].image)
            << command;
    }
}

}  // namespace
