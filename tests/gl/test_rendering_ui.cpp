#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "cli/CliFixtures.h"
#include "gl/GlTestContext.h"
#include "renderingmode/RenderingPanel.h"

namespace {

std::string writeScene(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name + ".sc";
    std::ofstream(path) << text;
    return path;
}

const char* const kBackgroundOnly = "background [ color 0.2 0.4 0.6 ] mastersubgraph root [ ]";

void pressStart(RenderingPanel& panel) {
    panel.start->value(1);
    panel.ui.startRendering();
}

// The Status line naming a path trace's seed and the command that makes its picture again.
std::string pathHint(const std::string& scene, int side, int seed, int samples) {
    const std::string n = std::to_string(seed);
    return "\nPath trace seed " + n + ": lab-render '" + scene + "' --type path --size " +
           std::to_string(side) + "x" + std::to_string(side) + " --seed " + n + " --samples " +
           std::to_string(samples) + " -o render.png";
}

// The window's neutral colour, which surrounds a picture on the canvas.
unsigned char neutral(int channel) {
    unsigned char rgb[3] = {0, 0, 0};
    Fl::get_color(FL_BACKGROUND_COLOR, rgb[0], rgb[1], rgb[2]);
    return rgb[channel];
}

// Runs the event loop (the progress timer) until the render has ended.
bool renderEnds(RenderingPanel& panel) {
    for (int i = 0; i < 2400 && panel.ui.isRendering; ++i) Fl::wait(0.05);
    return !panel.ui.isRendering;
}

TEST(RenderingUI, StartsOnScanlineAt256WithEmptyStatus) {
    RenderingPanel panel;
    EXPECT_EQ(panel.renderType->value(), 0);
    EXPECT_STREQ(panel.renderType->text(), "Scanline");
    EXPECT_EQ(panel.width->value(), 256);
    EXPECT_EQ(panel.height->value(), 256);
    EXPECT_STREQ(panel.status->value(), "");
    EXPECT_EQ(panel.sceneFileName, "../data/scenes/quillon.sc");
    EXPECT_EQ(panel.imageFileName, "../data/render.png");
    EXPECT_STREQ(panel.start->label(), "Start rendering");
    EXPECT_STREQ(panel.save->label(), "Save image");
    EXPECT_FALSE(panel.ui.isRendering);
}

TEST(RenderingUI, StartingWithoutASceneRendersNothing) {
    RenderingPanel panel;
    panel.renderType->value(1);
    pressStart(panel);
    EXPECT_STREQ(panel.status->value(), "No scene loaded");
    EXPECT_EQ(panel.start->value(), 0);
    EXPECT_FALSE(panel.ui.isRendering);
    EXPECT_TRUE(panel.ui.rayTraceImage.empty());
}

TEST(RenderingUI, FailedLoadShowsTheParserMessage) {
    RenderingPanel panel;
    panel.ui.loadScene("no/such/file.sc");
    EXPECT_STREQ(panel.status->value(),
                 "Error loading scene file: \"no/such/file.sc\":\nUnable to locate root mastersubgraph");
    const std::string path = writeScene("ui_bg", kBackgroundOnly);
    panel.ui.loadScene(path);
    EXPECT_EQ(panel.status->value(), "Scene file: \"" + path + "\" loaded succesfully.");
}

// Sizes a tracer cannot divide by, or that no buffer could hold, are refused before anything changes.
TEST(RenderingUI, UnusableSizesAreRefused) {
    RenderingPanel panel;
    panel.ui.loadScene(writeScene("ui_bg", kBackgroundOnly));
    panel.renderType->value(1);
    for (double width : {1.0, 0.0, -5.0, 1e12}) {
        panel.width->value(width);
        pressStart(panel);
        EXPECT_STREQ(panel.status->value(), "Can't render: width and height must be from 2 to 8192 pixels\n");
        EXPECT_EQ(panel.start->value(), 0);
        EXPECT_FALSE(panel.ui.isRendering);
        EXPECT_TRUE(panel.ui.rayTraceImage.empty());
    }
    // Two pixels each way is enough.
    panel.width->value(2);
    panel.height->value(2);
    pressStart(panel);
    EXPECT_STREQ(panel.status->value(), "Starting rendering");
    EXPECT_STREQ(panel.start->label(), "Stop rendering");
    ASSERT_TRUE(renderEnds(panel));
    EXPECT_STREQ(panel.status->value(), "Ending rendering");
    EXPECT_STREQ(panel.start->label(), "Start rendering");
    EXPECT_EQ(panel.start->value(), 0);
    EXPECT_EQ(panel.progress->value(), 1.0f);
    EXPECT_EQ(panel.ui.rayTraceImage,
              (std::vector<unsigned char>{51, 102, 153, 51, 102, 153, 51, 102, 153, 51, 102, 153}));
}

// Noisy light between two facing walls: every sample casts rays, so a render
// this size runs long enough to be stopped at once.
const char* const kFacingWalls =
    "camera [ eye 0 0 1 focus 0 0 0 ] mastersubgraph root [ "
    "trans [ translate 0 0 -1 scale 4 4 0.1 object cube [ diffuse 1 1 1 ] ] "
    "trans [ translate 0 0 2 scale 4 4 0.1 object cube [ emit 1 1 1 ] ] ]";

// A stopped render says so and keeps its progress; until its workers have
// ended, loads and starts are refused; rows it never finished are black,
// never the bytes of an earlier image.
TEST(RenderingUI, StoppedRenderKeepsItsProgressAndShowsNoOldBytes) {
    RenderingPanel panel;
    const std::string walls = writeScene("ui_walls", kFacingWalls);
    panel.ui.loadScene(walls);
    panel.renderType->value(2);
    panel.width->value(300);
    panel.height->value(300);
    panel.ui.pathTraceImage.assign(300 * 300 * 3, 7);
    pressStart(panel);
    EXPECT_EQ(panel.status->value(), "Starting rendering" + pathHint(walls, 300, 1, 128));
    panel.start->value(0);
    panel.ui.stopRendering();
    EXPECT_STREQ(panel.status->value(), "Ending rendering");
    EXPECT_STREQ(panel.start->label(), "Start rendering");
    EXPECT_TRUE(panel.ui.isRendering);
    pressStart(panel);
    EXPECT_STREQ(panel.status->value(), "Can't start rendering while the last render is stopping\n");
    EXPECT_EQ(panel.start->value(), 0);
    panel.ui.loadScene(writeScene("ui_other", kBackgroundOnly));
    EXPECT_STREQ(panel.status->value(), "Can't load file while rendering\n");

    ASSERT_TRUE(renderEnds(panel));
    const std::string status = panel.status->value();
    // A path trace stops at the samples of its last whole pass, the bar at the samples traced.
    ASSERT_EQ(status.rfind("Stopped at ", 0), 0u) << status;
    const int reached = std::stoi(status.substr(11));
    EXPECT_LT(reached, 128);
    EXPECT_EQ(panel.ui.results[2].samples, reached) << "the picture kept is not the one Status names";
    // Stopped before the first pass, there is no picture to make again.
    EXPECT_EQ(status, "Stopped at " + std::to_string(reached) + " of 128 samples" +
                          (reached > 0 ? pathHint(walls, 300, 1, reached) : std::string()));
    EXPECT_LT(panel.progress->value(), 1.0f);
    EXPECT_GE(panel.progress->value() * 128, static_cast<float>(reached) * 0.999f);
    EXPECT_EQ(std::count(panel.ui.pathTraceImage.begin(), panel.ui.pathTraceImage.end(), 7), 0);
    EXPECT_EQ(panel.ui.scene.getBackground().b, 0.0f) << "the scene was reloaded during the render";
    // Once ended, loads work again and the next render takes the next seed.
    panel.ui.loadScene(walls);
    panel.width->value(4);
    panel.height->value(4);
    pressStart(panel);
    ASSERT_TRUE(renderEnds(panel));
    EXPECT_EQ(panel.status->value(), "Ending rendering" + pathHint(walls, 4, 2, 128));
    EXPECT_EQ(panel.ui.results[2].samples, 128);
}

// A load refused while passes run keeps its reason in Status: the passes that
// end meanwhile do not write over it; the render's end does.
TEST(RenderingUI, ARefusedLoadKeepsItsReasonWhilePassesEnd) {
    RenderingPanel panel;
    panel.ui.loadScene(writeScene("ui_walls", kFacingWalls));
    panel.renderType->value(2);
    panel.width->value(64);
    panel.height->value(48);
    panel.samples->value("1000000");  // passes go on until stopped
    pressStart(panel);
    panel.ui.loadScene(writeScene("ui_other", kBackgroundOnly));
    const char* const refusal = "Can't load file while rendering\n";
    EXPECT_STREQ(panel.status->value(), refusal);
    // The timer shows each pass's picture: 4 samples is the third pass.
    for (int i = 0; i < 2400 && panel.ui.results[2].samples < 4; ++i) Fl::wait(0.05);
    ASSERT_GE(panel.ui.results[2].samples, 4);
    EXPECT_STREQ(panel.status->value(), refusal);
    panel.start->value(0);
    panel.ui.stopRendering();
    ASSERT_TRUE(renderEnds(panel));
    EXPECT_EQ(std::string(panel.status->value()).rfind("Stopped at ", 0), 0u) << panel.status->value();
}

TEST(RenderingUI, DrawsTheBufferOnlyWhenItsSizeMatches) {
    GlTestContext gl(64, 48);
    RenderingPanel panel;
    panel.ui.resize(64, 48);
    panel.ui.loadScene(writeScene("ui_bg", kBackgroundOnly));
    panel.renderType->value(1);
    panel.width->value(10);
    panel.height->value(5);
    pressStart(panel);
    ASSERT_TRUE(renderEnds(panel));
    panel.ui.draw();
    auto pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 9, 4)[2], 153);          // the image: the background, traced
    EXPECT_EQ(gl.at(pixels, 10, 4)[2], neutral(2));  // beyond it: the window's neutral colour
    EXPECT_EQ(gl.at(pixels, 40, 40)[0], neutral(0));
    panel.width->value(11);
    panel.ui.draw();
    pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 0, 0)[2], neutral(2));
    // Another type has its own (empty) buffer.
    panel.width->value(10);
    panel.renderType->value(2);
    panel.ui.draw();
    pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 0, 0)[2], neutral(2));
}

// Larger than the canvas: drawn whole, scaled down with its aspect kept.
TEST(RenderingUI, LargeImagesAreScaledToFitTheCanvas) {
    GlTestContext gl(64, 48);
    RenderingPanel panel;
    panel.ui.resize(64, 48);
    panel.renderType->value(1);
    const int w = 256, h = 64;  // a quarter: 64 x 16 on the canvas
    std::vector<unsigned char>& image = panel.ui.rayTraceImage;
    image.assign(static_cast<size_t>(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image[3 * (static_cast<size_t>(y) * w + x) + (x < w / 2 ? 0 : 2)] = 255;
    panel.ui.results[1].width = w;
    panel.ui.results[1].height = h;
    panel.width->value(w);
    panel.height->value(h);
    panel.ui.draw();
    const auto pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 2, 2)[0], 255);    // the left half, red
    EXPECT_EQ(gl.at(pixels, 61, 13)[2], 255);  // the right half's far corner, blue
    EXPECT_EQ(gl.at(pixels, 61, 13)[0], 0);
    EXPECT_EQ(gl.at(pixels, 30, 20)[1], neutral(1));  // above it: the neutral canvas
}

// The selected type's image at its own size, in the format of the name;
// refusals and failures leave no file behind.
TEST(RenderingUI, SavesTheImageAndRefusesWhatItCannot) {
    GlTestContext gl(64, 48);
    RenderingPanel panel;
    panel.ui.resize(64, 48);
    const std::string dir = testing::TempDir();
    std::string message;
    panel.renderType->value(1);
    EXPECT_FALSE(panel.ui.saveImage(dir + "none.ppm", message));
    EXPECT_EQ(message, "No image to save: render one first");

    panel.ui.loadScene(writeScene("ui_bg", kBackgroundOnly));
    panel.width->value(3);
    panel.height->value(2);
    pressStart(panel);
    EXPECT_FALSE(panel.ui.saveImage(dir + "busy.ppm", message));
    EXPECT_EQ(message, "Can't save the image while rendering");
    ASSERT_TRUE(renderEnds(panel));

    ASSERT_TRUE(panel.ui.saveImage(dir + "saved.ppm", message)) << message;
    std::string expected = "P6\n3 2\n255\n";
    for (int i = 0; i < 6; ++i) expected += "\x33\x66\x99";
    EXPECT_EQ(fileBytes(dir + "saved.ppm"), std::vector<unsigned char>(expected.begin(), expected.end()));
    EXPECT_EQ(fileBytes(dir + "saved.bmp").size(), 0u);
    ASSERT_TRUE(panel.ui.saveImage(dir + "saved.bmp", message)) << message;
    EXPECT_EQ(fileBytes(dir + "saved.bmp").size(), 54u + 2 * 12);

    const struct {
        std::string name, message;
    } refused[] = {
        {dir + "saved.jpg", "Can't save \"" + dir + "saved.jpg\": the name must end in .png, .bmp or .ppm"},
        {dir + "no/such/folder.png",
         "Can't save the image: cannot write \"" + dir + "no/such/folder.png\": No such file or directory"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(panel.ui.saveImage(r.name, message));
        EXPECT_EQ(message, r.message);
        EXPECT_TRUE(fileBytes(r.name).empty());
    }
}

}  // namespace
