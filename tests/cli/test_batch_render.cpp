#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>

#include "CliFixtures.h"
#include "image/ImageIO.h"
#include "cli/BatchRender.h"
#include "gl/GlTestContext.h"
#include "renderingmode/RenderingPanel.h"
#include "scene/Scene.h"

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

RunResult run(const std::vector<std::string>& args, bool progress = false) {
    std::ostringstream out, err;
    const int status = runBatchRender(args, out, err, progress);
    return {status, out.str(), err.str()};
}

// The P6 pixels of a file written by lab-render, turned back to bottom row first.
std::vector<unsigned char> ppmPixelsBottomUp(const std::string& path, int w, int h) {
    const std::vector<unsigned char> bytes = fileBytes(path);
    const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    if (bytes.size() != header.size() + static_cast<size_t>(w) * h * 3) return {};
    std::vector<unsigned char> out;
    for (int y = h - 1; y >= 0; --y) {
        auto row = bytes.begin() + header.size() + static_cast<size_t>(y) * w * 3;
        out.insert(out.end(), row, row + w * 3);
    }
    return out;
}

// The mode's timer ends a render; 30 s is far beyond these tiny images.
bool renderEnds(RenderingPanel& panel) {
    for (int i = 0; i < 600 && panel.ui.isRendering; ++i) Fl::wait(0.05);
    return !panel.ui.isRendering;
}

class BatchRender : public ::testing::Test {
protected:
    void SetUp() override { writeText(scene, kTestScene); }
    TempDir dir;
    std::string scene = dir.file("scene.sc");
};

TEST_F(BatchRender, BadArgumentsExitTwoWithOneLine) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--nope"}, {"a.sc", "-o", "x.gif"}, {"a.sc", "-o", "x.png", "--size", "0x4"}}) {
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("lab-render: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: lab-render"), std::string::npos);
}

TEST_F(BatchRender, FailingSceneGivesTheParsersMessageAndNoImage) {
    const std::string bad = dir.file("bad.sc");
    writeText(bad, "mastersubgraph root [\n  trans [ object teapot [ ] ] ]\n");
    const std::string png = dir.file("x.png");
    RunResult r = run({bad, "-o", png});
    EXPECT_EQ(r.status, 1);
    // As compilers print it, so editors can jump to the place.
    EXPECT_EQ(r.err, bad + ":2:18: Unrecognized object type: \"teapot\"\n");
    EXPECT_FALSE(fileExists(png));

    // A file that cannot be read says why, not that it lacks a root; so does a folder.
    r = run({dir.file("missing.sc"), "-o", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, dir.file("missing.sc") + ": cannot open the file: No such file or directory\n");
    r = run({dir.path, "-o", png});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, dir.path + ": is a folder, not a scene file\n");
    writeText(bad, "light [ ]\n");
    r = run({bad, "-o", png});
    EXPECT_EQ(r.err, bad + ": Unable to locate root mastersubgraph\n");
}

TEST_F(BatchRender, CheckLoadsEveryFileAndRendersNothing) {
    const std::string bad = dir.file("bad.sc");
    writeText(bad, "camera [ fov 40 ]\n");
    RunResult r = run({"--check", scene, scene});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, scene + ": ok\n" + scene + ": ok\n");
    EXPECT_EQ(r.err, "");
    r = run({"--check", bad, scene, dir.file("missing.sc")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, scene + ": ok\n");
    EXPECT_EQ(r.err, bad + ":1:10: Unrecognized token in camera block: \"fov\"\n" + dir.file("missing.sc") +
                         ": cannot open the file: No such file or directory\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check"}, std::vector<std::string>{"--check", scene, "-o", "x.png"}}) {
        r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(BatchRender, UnwritableOutputExitsOne) {
    const RunResult r = run({scene, "-o", dir.file("no/such/dir/x.png"), "--size", "4x4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write \"" + dir.file("no/such/dir/x.png") + "\""), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(BatchRender, WritesEveryFormatWithTheSameImage) {
    const RunResult ppm = run({scene, "-o", dir.file("x.ppm"), "--size", "13x9", "--threads", "2"});
    ASSERT_EQ(ppm.status, 0) << ppm.err;
    EXPECT_EQ(ppm.out, dir.file("x.ppm") + ": " + "13x9 ray, 2 threads, " +
                           ppm.out.substr(ppm.out.find("threads, ") + 9));
    EXPECT_EQ(ppm.err, "");  // quiet when standard error is not a terminal
    const std::vector<unsigned char> pixels = ppmPixelsBottomUp(dir.file("x.ppm"), 13, 9);
    ASSERT_FALSE(pixels.empty());
    std::vector<unsigned char> topFirst;
    for (int y = 8; y >= 0; --y) topFirst.insert(topFirst.end(), &pixels[y * 39], &pixels[y * 39] + 39);

    for (const char* name : {"x.png", "x.bmp"}) {
        const RunResult r = run({scene, "-o", dir.file(name), "--size", "13x9"});
        ASSERT_EQ(r.status, 0) << r.err;
        const RgbImage back = readImageFile(dir.file(name));
        EXPECT_EQ(back.width, 13) << name;
        EXPECT_EQ(back.height, 9) << name;
        EXPECT_EQ(back.pixels, topFirst) << name;
    }
}

TEST_F(BatchRender, ProgressBarOnlyWhenAsked) {
    const RunResult r =
        run({scene, "-o", dir.file("x.ppm"), "--size", "8x8", "--type", "path", "--samples", "2"}, true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.front(), '\r');
    EXPECT_NE(r.err.find("] 100%"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_NE(r.out.find("8x8 path, "), std::string::npos);
    EXPECT_NE(r.out.find(" samples/s"), std::string::npos);
}

// The binary itself: exit status, and images equal to the Rendering mode's
// buffers, the scanline one made with no display at all.
TEST_F(BatchRender, BinaryMatchesTheProgramsRenderers) {
    const int w = 50, h = 30;  // wider than tall, width not a multiple of four
    const std::string out = dir.file("s.ppm");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(LAB_RENDER_BINARY) + " '" +
                                scene + "' -o '" + out + "' --type scanline --size " + std::to_string(w) +
                                "x" + std::to_string(h) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::vector<unsigned char> batch = ppmPixelsBottomUp(out, w, h);
    ASSERT_FALSE(batch.empty());

    GlTestContext gl(200, 150);
    RenderingPanel panel;
    panel.ui.loadScene(scene);
    panel.width->value(w);
    panel.height->value(h);
    panel.renderType->value(0);
    panel.start->value(1);
    panel.ui.startRendering();
    ASSERT_TRUE(renderEnds(panel));
    EXPECT_EQ(batch, panel.ui.scanlineImage);
    // The sky in the top-left corner, the scene below it.
    const size_t topLeft = static_cast<size_t>(h - 1) * w * 3;
    EXPECT_EQ(std::vector<int>(batch.begin() + topLeft, batch.begin() + topLeft + 3),
              (std::vector<int>{51, 102, 153}));
    EXPECT_NE(std::vector<int>(batch.begin(), batch.begin() + 3), (std::vector<int>{51, 102, 153}));

    // The batch binary's ray trace (its own optimised build of the same
    // sources) gives the bytes of the mode's ray tracer.
    const std::string rayOut = dir.file("r.ppm");
    ASSERT_EQ(std::system((std::string(LAB_RENDER_BINARY) + " '" + scene + "' -o '" + rayOut + "' --size " +
                           std::to_string(w) + "x" + std::to_string(h) + " --threads 3 >/dev/null 2>&1")
                              .c_str()),
              0);
    panel.renderType->value(1);
    panel.start->value(1);
    panel.ui.startRendering();
    ASSERT_TRUE(renderEnds(panel));
    EXPECT_EQ(ppmPixelsBottomUp(rayOut, w, h), panel.ui.rayTraceImage);

    const int badStatus = std::system((std::string(LAB_RENDER_BINARY) + " --bogus 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(badStatus), 2);
}

}  // namespace
