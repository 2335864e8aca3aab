/*
 * Draws the Brush mode and checks single pixels of the result: a loaded image and its frame, the
 * outline at the mouse, and the previews of four tools. The fixture reads pixels back from its own
 * GL context, with y counted from the bottom; its tests set the panel's widgets and the brush's
 * fields directly, then call drawn(). The last test goes through the main window instead and
 * checks bytes of the saved BMP.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "app/GLWindow.h"
#include "image/ImageIO.h"
#include "app/MainUI.h"
#include "brush/BrushPanel.h"
#include "gl/GlTestContext.h"

namespace {

// The Brush mode drawn into a real context the size of the canvas, in pure red.
class BrushDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush.resize(800, 600);
        panel.redSlider->value(1);
        panel.greenSlider->value(0);
        panel.blueSlider->value(0);
    }
    std::vector<unsigned char> drawn() {
        brush.draw();
        return gl.readPixels();
    }
    bool red(const std::vector<unsigned char>& p, int x, int y) {
        const unsigned char* c = gl.at(p, x, y);
        return c[0] == 255 && c[1] == 0 && c[2] == 0;
    }
    // Lines on whole-pixel coordinates may land on either neighbouring pixel row or column.
    bool redNear(const std::vector<unsigned char>& p, int x, int y) {
        // A line at x = 110 runs between pixel columns 109 and 110, so the pixel itself and its
        // left, lower and lower-left neighbours all count.
        return red(p, x, y) || red(p, x - 1, y) || red(p, x, y - 1) || red(p, x - 1, y - 1);
    }
    bool black(const std::vector<unsigned char>& p, int x, int y) {
        const unsigned char* c = gl.at(p, x, y);
        return c[0] == 0 && c[1] == 0 && c[2] == 0;
    }

    // Order matters: the context is made current before the panel exists, and brush refers into
    // panel, so it must be declared after it.
    GlTestContext gl{800, 600};
    BrushPanel panel;
    MyBrush& brush = panel.myBrush;
};

TEST_F(BrushDrawTest, SmallImageSitsAtTheBottomLeftInsideAWhiteFrame) {
    RgbImage image;
    image.width = 20;
    image.height = 10;
    image.pixels.assign(20 * 10 * 3, 0);
    image.pixels[0] = 200;                     // top-left pixel of the file
    image.pixels[3 * (9 * 20 + 19) + 1] = 90;  // bottom-right
    brush.loadImage(image);
    panel.toolChoice->value(BrushToolLine);  // no overlay
    const auto p = drawn();
    // Image rows run top first but the pixels read back run bottom first: image row 0 of 10 shows
    // at y = 9, row 9 at y = 0.
    EXPECT_EQ(gl.at(p, 0, 9)[0], 200);
    EXPECT_EQ(gl.at(p, 19, 0)[1], 90);
    EXPECT_TRUE(black(p, 10, 30));
    // The frame runs just outside the image.
    for (const auto& at : {std::pair<int, int>{10, 10}, {20, 5}, {20, 10}}) {
        EXPECT_EQ(gl.at(p, at.first, at.second)[0], 255) << at.first << "," << at.second;
        EXPECT_EQ(gl.at(p, at.first, at.second)[2], 255);
    }
}

TEST_F(BrushDrawTest, BrushOutlineFollowsTheMouse) {
    panel.radiusSlider->value(10);
    brush.mouseCurrent = Point2(100, 100);
    const auto p = drawn();
    EXPECT_TRUE(redNear(p, 110, 100));
    EXPECT_TRUE(redNear(p, 100, 110));
    EXPECT_TRUE(black(p, 100, 100));
    EXPECT_TRUE(black(p, 115, 100));
}

TEST_F(BrushDrawTest, PreviewsWhileAShapeIsInProgress) {
    brush.isDown = true;
    panel.radiusSlider->value(10);

    panel.toolChoice->value(BrushToolLine);
    brush.mouseDown = Point2(100, 300);
    brush.mouseCurrent = Point2(300, 300);
    auto p = drawn();
    EXPECT_TRUE(red(p, 200, 300) && red(p, 200, 303) && red(p, 200, 296));
    EXPECT_TRUE(black(p, 200, 310) && black(p, 320, 300));

    panel.toolChoice->value(BrushToolCircle);
    panel.radiusSlider->value(4);
    brush.mouseDown = Point2(400, 300);
    brush.mouseCurrent = Point2(440, 300);
    p = drawn();
    // The radius is the drag's length, 440 - 400 = 40; black 10 pixels to either side of the rim
    // shows a ring, not a disc.
    EXPECT_TRUE(red(p, 440, 300) && red(p, 400, 340) && red(p, 361, 300));
    EXPECT_TRUE(black(p, 400, 300) && black(p, 430, 300) && black(p, 450, 300));

    panel.toolChoice->value(BrushToolPolygon);
    brush.polygon = {{100, 100}, {200, 100}};
    // The band joins the mouse at (150, 200) to the last corner (200, 100), so its midpoint is
    // (175, 150).
    brush.mouseCurrent = Point2(150, 200);
    p = drawn();
    EXPECT_TRUE(redNear(p, 150, 100));                          // first edge
    EXPECT_TRUE(redNear(p, 175, 150) || redNear(p, 176, 150));  // rubber band back from the mouse
    EXPECT_TRUE(black(p, 150, 130));

    panel.toolChoice->value(BrushToolFilter);
    brush.mouseDown = Point2(100, 100);
    brush.mouseCurrent = Point2(300, 200);
    p = drawn();
    int white = 0;
    // 180 columns are looked at, so half is about 90. Green tells white from the red pen, and the
    // line may land on row 99 or 100.
    for (int x = 110; x < 290; ++x) white += gl.at(p, x, 100)[1] == 255 || gl.at(p, x, 99)[1] == 255;
    EXPECT_GT(white, 60);  // dashed: about half the edge
    EXPECT_LT(white, 120);
    EXPECT_TRUE(black(p, 200, 150));
}

// The whole program: a screen shot is the canvas as drawn, whatever the image's size.
TEST(BrushScreenshot, WritesTheWholeCanvasAsBmp) {
    MainUI ui;
    theGLWindow = ui.glWindow;
    ui.mainWindow->show();
    for (int i = 0; i < 200 && !ui.glWindow->shown(); ++i) Fl::wait(0.01);
    ui.glWindow->setMode(6);
    MyBrush& brush = ui.glWindow->brushPanel.myBrush;
    brush.pixels[0] = 255;  // bottom-left pixel red
    RgbImage small;
    small.width = 320;
    small.height = 240;
    small.pixels.assign(320 * 240 * 3, 0);
    small.pixels[3 * 239 * 320 + 1] = 255;  // bottom-left pixel green

    char name[] = "/tmp/brush-shot-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    auto readBack = [&]() {
        ui.glWindow->screenshot(name);
        std::ifstream in(name, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    };
    std::vector<unsigned char> bmp = readBack();
    // 54 header bytes plus 800 * 600 * 3; a row of 2400 bytes is a multiple of 4 and needs no
    // padding. Pixels start with the bottom row, in blue, green, red order.
    ASSERT_EQ(bmp.size(), 1440054u);
    EXPECT_EQ(std::vector<unsigned char>(bmp.begin() + 54, bmp.begin() + 57),
              (std::vector<unsigned char>{0, 0, 255}));

    brush.loadImage(small);
    bmp = readBack();
    ASSERT_EQ(bmp.size(), 1440054u);
    EXPECT_EQ(std::vector<unsigned char>(bmp.begin() + 54, bmp.begin() + 57),
              (std::vector<unsigned char>{0, 255, 0}));
    const std::size_t farCorner = 54 + 3 * (599 * 800 + 799);
    EXPECT_EQ(bmp[farCorner + 1], 0);  // beyond the small image: black
    std::remove(name);

    ui.glWindow->setMode(-1);
    ui.mainWindow->hide();
    // The window goes away with ui at the end of the test, so the global pointer must not outlive
    // it.
    theGLWindow = nullptr;
}

}  // namespace
