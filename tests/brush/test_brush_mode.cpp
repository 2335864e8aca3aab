/*
 * Drives a real BrushPanel and its brush with hand-made FLTK events, while no event loop runs.
 * Each test gets a fresh panel, sets tools and sliders on the widgets, sends events through the
 * fixture, and then reads the brush's fields, its pixels and the pending timeouts. Window y counts
 * from the top but the pixels start with the bottom row, so on the 800 x 600 canvas window row 599
 * is image row 0.
 */
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include "ui/Redraw.h"
#include "image/ImageIO.h"
#include "brush/BrushPanel.h"

namespace {

class BrushModeTest : public ::testing::Test {
protected:
    void SetUp() override { brush.resize(800, 600); }
    // Pending timeouts would outlive the test, and the airbrush one carries a pointer to this
    // fixture's brush, which dies with it.
    void TearDown() override {
        Fl::remove_timeout(MyBrush::airbrushTimeout, &brush);
        Fl::remove_timeout(redrawTimeout);
    }

    // Sends one canvas event at window position (x, y) from the top-left.
    int send(int event, int x, int y, int state = 0, int button = FL_LEFT_MOUSE) {
        // FLTK keeps the current event in globals, so they must be filled in before handle() runs.
        // A mouse button is reported as a key symbol, FL_Button plus its number.
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_state = state;
        Fl::e_keysym = FL_Button + button;
        return brush.handle(event);
    }
    const unsigned char* pixel(int x, int y) { return &brush.pixels[3 * (y * brush.imageWidth + x)]; }

    BrushPanel panel;
    // Bound to the panel's own brush, so it must stay declared after panel.
    MyBrush& brush = panel.myBrush;
};

TEST_F(BrushModeTest, StartsWithABlackCanvasAndTheDefaultControls) {
    EXPECT_EQ(brush.imageWidth, 800);
    EXPECT_EQ(brush.imageHeight, 600);
    EXPECT_EQ(brush.pixels, std::vector<unsigned char>(800 * 600 * 3, 0));
    // The mask is a square of twice the radius: 8 x 8 for radius 4.
    EXPECT_EQ(brush.mask.size(), 64u);
    EXPECT_EQ(panel.brushTypeChoice->size(), 6);  // five profiles and the end mark
    EXPECT_EQ(brush.radius(), 4);
    EXPECT_FLOAT_EQ(brush.flow(), 0.5f);
    EXPECT_EQ(brush.toolType(), BrushToolBrush);
    EXPECT_EQ(panel.previewBox->color(), fl_rgb_color(127, 127, 127));
    panel.redSlider->value(0);
    panel.greenSlider->value(0);
    panel.blueSlider->value(0);
    panel.updatePreview();
    EXPECT_EQ(panel.previewBox->color(), FL_BLACK);
    // 7.9 counts as radius 7, hence a 14 x 14 mask. value() does not run a widget's callback, so
    // the test does.
    panel.radiusSlider->value(7.9);
    panel.radiusSlider->do_callback();
    EXPECT_EQ(brush.mask.size(), 14u * 14u);
}

TEST_F(BrushModeTest, EventsUseImageCoordinatesFromTheBottom) {
    EXPECT_EQ(send(FL_MOVE, 0, 599), 1);
    EXPECT_EQ(brush.mouseCurrent, Point2(0, 0));
    send(FL_MOVE, 0, 0);
    EXPECT_EQ(brush.mouseCurrent, Point2(0, 599));
    EXPECT_EQ(send(FL_KEYBOARD, 5, 5), 0);
}

TEST_F(BrushModeTest, MovesRedrawOnlyWhatFollowsTheMouse) {
    struct Case {
        int tool;
        bool pressFirst;
        bool redraws;
    } cases[] = {
        {BrushToolBrush, false, true},   {BrushToolLine, false, false},    {BrushToolCircle, false, false},
        {BrushToolFilter, false, false}, {BrushToolPolygon, false, false}, {BrushToolPolygon, true, true},
    };
    for (const Case& c : cases) {
        panel.toolChoice->value(c.tool);
        // Drops what an earlier case left pressed. The last case leaves its polygon open, and the
        // release after the loop depends on that.
        brush.isDown = false;
        if (c.pressFirst) send(FL_PUSH, 10, 10);
        // The press may have asked for a redraw itself; only the move is to be measured.
        Fl::remove_timeout(redrawTimeout);
        send(FL_MOVE, 40, 50);
        EXPECT_EQ(brush.mouseCurrent, Point2(40, 549));
        EXPECT_EQ(Fl::has_timeout(redrawTimeout) != 0, c.redraws) << c.tool << " " << c.pressFirst;
    }
    // A polygon release without Shift still redraws its outline and rubber band.
    Fl::remove_timeout(redrawTimeout);
    send(FL_RELEASE, 40, 50);
    EXPECT_TRUE(brush.isDown);
    EXPECT_TRUE(Fl::has_timeout(redrawTimeout));
}

TEST_F(BrushModeTest, BrushPressDabsAtOnceAndTheAirbrushRunsUntilRelease) {
    send(FL_PUSH, 10, 589);
    EXPECT_TRUE(brush.isDown);
    EXPECT_EQ(brush.mouseDown, Point2(10, 10));
    EXPECT_EQ(pixel(10, 10)[0], 63);  // a quarter of the way to grey 127: flow 0.5 of colour 0.5
    EXPECT_TRUE(Fl::has_timeout(MyBrush::airbrushTimeout, &brush));
    send(FL_DRAG, 30, 589);
    MyBrush::airbrushTimeout(&brush);  // one tick, where the mouse is now
    EXPECT_EQ(pixel(30, 10)[0], 63);
    send(FL_RELEASE, 30, 589);
    EXPECT_FALSE(brush.isDown);
    MyBrush::airbrushTimeout(&brush);  // the tick after release paints nothing
    EXPECT_EQ(pixel(30, 10)[0], 63);
    EXPECT_EQ(pixel(10, 10)[0], 63);
}

TEST_F(BrushModeTest, PolygonClosesOnlyWithShiftOrTheThirdButton) {
    panel.toolChoice->value(BrushToolPolygon);
    // As the toolkit reports them: Shift held, the third button's own release (its state
    // bit already clear), and a left release while the third button is held.
    const std::pair<int, int> closings[] = {
        {FL_SHIFT, FL_LEFT_MOUSE}, {0, FL_RIGHT_MOUSE}, {FL_BUTTON3, FL_LEFT_MOUSE}};
    for (const auto& closing : closings) {
        // The first press after a closing starts a new polygon, so the count is 3 again in each
        // round although the round before ended with 4.
        send(FL_PUSH, 10, 599 - 10);
        send(FL_RELEASE, 10, 599 - 10);
        send(FL_PUSH, 50, 599 - 10);
        send(FL_RELEASE, 50, 599 - 10);
        send(FL_PUSH, 30, 599 - 40);
        send(FL_RELEASE, 30, 599 - 40);
        EXPECT_TRUE(brush.isDown);
        EXPECT_EQ(brush.polygon.size(), 3u);
        EXPECT_EQ(pixel(30, 20)[0], 0);
        // This press adds the fourth vertex and the release closes the shape. The inside gets the
        // full 127, not the 63 that one brush dab leaves at flow 0.5.
        send(FL_PUSH, 10, 599 - 40);
        send(FL_RELEASE, 10, 599 - 40, closing.first, closing.second);
        EXPECT_FALSE(brush.isDown);
        EXPECT_EQ(brush.polygon.size(), 4u);
        EXPECT_EQ(pixel(30, 20)[0], 127);
        // The next round again expects this pixel to be black until its polygon closes.
        brush.pixels.assign(brush.pixels.size(), 0);
    }
}

TEST_F(BrushModeTest, LoadedImageIsFlippedAndKeepsItsSize) {
    RgbImage image;
    image.width = 2;
    image.height = 3;
    image.pixels = {1, 1, 1, 2, 2, 2,   // top row
                    3, 3, 3, 4, 4, 4,   //
                    5, 5, 5, 6, 6, 6};  // bottom row
    brush.loadImage(image);
    EXPECT_EQ(brush.imageWidth, 2);
    EXPECT_EQ(brush.imageHeight, 3);
    EXPECT_EQ(brush.screenWidth, 800);
    EXPECT_EQ(brush.pixels,
              (std::vector<unsigned char>{5, 5, 5, 6, 6, 6, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));

    // Painting beyond a small image touches nothing.
    panel.toolChoice->value(BrushToolLine);
    // Window (0, 599) is image (0, 0), which the line paints. Its other end, image (300, 199),
    // lies far outside, and the buffer must keep its 2 * 3 * 3 = 18 bytes.
    send(FL_PUSH, 0, 599);
    send(FL_RELEASE, 300, 400);
    EXPECT_EQ(brush.pixels.size(), 18u);
    EXPECT_EQ(brush.pixels[0], 127);

    brush.loadImage(RgbImage{});  // nothing decoded: nothing changes
    EXPECT_EQ(brush.imageWidth, 2);
}

}  // namespace
