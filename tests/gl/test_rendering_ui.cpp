#include <fstream>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "gl/GlTestContext.h"
#include "rendering/RenderingPanel.h"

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

TEST(RenderingUI, StartsOnScanlineAt256WithEmptyStatus) {
    RenderingPanel panel;
    EXPECT_EQ(panel.renderType->value(), 0);
    EXPECT_STREQ(panel.renderType->text(), "Scanline");
    EXPECT_EQ(panel.width->value(), 256);
    EXPECT_EQ(panel.height->value(), 256);
    EXPECT_STREQ(panel.status->value(), "");
    EXPECT_EQ(panel.sceneFileName, "../data/scenes/quillon.sc");
    EXPECT_FALSE(panel.ui.isRendering);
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
    EXPECT_EQ(panel.ui.rayTraceImage,
              (std::vector<unsigned char>{51, 102, 153, 51, 102, 153, 51, 102, 153, 51, 102, 153}));
}

// While a stopped path trace finishes its row inside the event loop, a new
// start or a load would pull the buffer or the scene from under it.
struct UserDuringRender {
    static RenderingPanel* panel;
    static std::string otherScene;
    static void act(void*) {
        panel->start->value(0);
        panel->ui.stopRendering();
        pressStart(*panel);
        EXPECT_STREQ(panel->status->value(), "Can't start rendering while the last render is stopping\n");
        EXPECT_EQ(panel->start->value(), 0);
        panel->ui.loadScene(otherScene);
        EXPECT_STREQ(panel->status->value(), "Can't load file while rendering\n");
    }
};
RenderingPanel* UserDuringRender::panel = nullptr;
std::string UserDuringRender::otherScene;

TEST(RenderingUI, NothingChangesUntilAStoppedRenderHasReturned) {
    RenderingPanel panel;
    const std::string emitter =
        writeScene("ui_emitter", "mastersubgraph root [ trans [ scale 9 9 1 object cube [ emit 1 1 1 ] ] ]");
    panel.ui.loadScene(emitter);
    panel.renderType->value(2);
    panel.width->value(4);
    panel.height->value(3);
    panel.ui.pathTraceImage.assign(4 * 3 * 3, 7);
    UserDuringRender::panel = &panel;
    UserDuringRender::otherScene = writeScene("ui_other", kBackgroundOnly);
    Fl::add_timeout(0.0, UserDuringRender::act);
    pressStart(panel);
    // The first row was finished; the rows after the stop kept their bytes.
    ASSERT_EQ(panel.ui.pathTraceImage.size(), 36u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(panel.ui.pathTraceImage[i], 255) << i;
    for (int i = 12; i < 36; ++i) EXPECT_EQ(panel.ui.pathTraceImage[i], 7) << i;
    EXPECT_EQ(panel.ui.scene.getBackground().b, 0.0f) << "the scene was reloaded during the render";
    // Once returned, loads work again.
    panel.ui.loadScene(UserDuringRender::otherScene);
    EXPECT_EQ(panel.ui.scene.getBackground().b, 0.6f);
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
    panel.ui.draw();
    auto pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 9, 4)[2], 153);   // the image: the background, traced
    EXPECT_EQ(gl.at(pixels, 10, 4)[2], 102);  // beyond it: the inverted background
    EXPECT_EQ(gl.at(pixels, 40, 40)[0], 204);
    panel.width->value(11);
    panel.ui.draw();
    pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 0, 0)[2], 102);
    // Another type has its own (empty) buffer.
    panel.width->value(10);
    panel.renderType->value(2);
    panel.ui.draw();
    pixels = gl.readPixels();
    EXPECT_EQ(gl.at(pixels, 0, 0)[2], 102);
}

}  // namespace
