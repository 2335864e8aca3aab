#include <gtest/gtest.h>

#include <algorithm>

#include "cameramode/CameraPanel.h"
#include "gl/GlTestContext.h"
#include "gldraw/IBarDraw.h"
#include "ui/ToolkitFont.h"

namespace {

// The canvas pixel (y from the bottom) a world point lands on.
void pixelOf(const Camera& camera, const Point3& world, int& x, int& y) {
    const Point3 ndc = camera.getProjection() * (camera.getWorldToCamera() * world);
    x = static_cast<int>((ndc.x + 1) * 0.5 * camera.getWidth());
    y = static_cast<int>((ndc.y + 1) * 0.5 * camera.getHeight());
}

TEST(CameraMode, DrawsTheTestSceneThroughTheCameraMatrices) {
    GlTestContext gl(800, 600);
    CameraPanel panel;
    panel.ui.resize(800, 600);
    panel.ui.draw();
    auto pixels = gl.readPixels();

    const unsigned char* corner = gl.at(pixels, 2, 597);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 255);
    // The cube at the origin, lit grey.
    const unsigned char* cube = gl.at(pixels, 400, 300);
    EXPECT_LT(cube[0], 250);
    EXPECT_GT(cube[0], 40);
    EXPECT_EQ(cube[0], cube[2]);
    // The y axis, green above the cubes.
    int x = 0, y = 0;
    pixelOf(panel.ui.camera, Point3(0, 3.5, 0), x, y);
    const unsigned char* axis = gl.at(pixels, x, y);
    EXPECT_LT(axis[0], 60);
    EXPECT_GT(axis[1], 200);
    EXPECT_LT(axis[2], 60);
    // No IBar unless it is chosen: the stem below the centre shows the white floor or a grid line.
    EXPECT_FALSE(gl.at(pixels, 400, 180)[2] > 200 && gl.at(pixels, 400, 180)[0] < 60);

    panel.sequenceChoice->value(7);
    panel.ui.draw();
    pixels = gl.readPixels();
    const unsigned char* stem = gl.at(pixels, 400, 180);
    EXPECT_LT(stem[0], 60);
    EXPECT_LT(stem[1], 60);
    EXPECT_GT(stem[2], 200);
}

TEST(CameraMode, CameraCentricDragKeepsTheSceneStill) {
    GlTestContext gl(800, 600);
    CameraPanel panel;
    panel.ui.resize(800, 600);
    panel.sequenceChoice->value(7);
    panel.ui.draw();
    const auto before = gl.readPixels();
    // Just below the middle bar: the camera-centric pan.
    ASSERT_TRUE(panel.ui.ibar.press(400, 329, false));
    panel.ui.ibar.drag(480, 329, false);
    panel.ui.draw();
    const auto during = gl.readPixels();
    // The cube at the centre stays; the stem has moved off the centre column.
    EXPECT_EQ(gl.at(during, 420, 300)[0], gl.at(before, 420, 300)[0]);
    EXPECT_GT(gl.at(before, 400, 180)[2], 200);
    EXPECT_LT(gl.at(during, 400, 180)[2] - gl.at(during, 400, 180)[0], 100);
    panel.ui.ibar.release(480, 329, false);
}

TEST(CameraMode, MouseReachesTheIBarOnlyWhenChosen) {
    CameraPanel panel;
    CameraUI& ui = panel.ui;
    ui.resize(800, 600);
    const Matrix4 start = ui.camera.getWorldToCamera();
    auto mouse = [](int x, int y) {
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_state = 0;
    };
    // A pan from the stem just above the middle bar, 80 pixels to the right.
    auto panDrag = [&](int fromX, int fromY) {
        mouse(fromX, fromY);
        const int pushed = ui.handle(FL_PUSH);
        mouse(fromX + 80, fromY);
        ui.handle(FL_DRAG);
        ui.handle(FL_RELEASE);
        return pushed;
    };
    for (int sequence : {0, 1, 6}) {
        panel.sequenceChoice->value(sequence);
        mouse(400, 269);
        EXPECT_EQ(ui.handle(FL_MOVE), 0) << sequence;
        EXPECT_FALSE(ui.ibarHover) << sequence;
        panDrag(400, 269);
        EXPECT_TRUE(ui.camera.getWorldToCamera() == start) << sequence;
    }

    panel.sequenceChoice->value(7);
    // A press off the I grabs nothing, and the drag after it changes nothing.
    EXPECT_EQ(panDrag(50, 50), 1);
    EXPECT_TRUE(ui.camera.getWorldToCamera() == start);
    mouse(400, 269);
    EXPECT_EQ(ui.handle(FL_MOVE), 1);
    EXPECT_TRUE(ui.ibarHover);
    EXPECT_EQ(panDrag(400, 269), 1);
    EXPECT_FALSE(ui.camera.getWorldToCamera().approxEqual(start, 0.1));
    EXPECT_EQ(ui.ibar.getDragMode(), 0);
}

TEST(IBarDrawing, HighlightRingAndRestoredState) {
    GlTestContext gl(800, 600);
    CameraPanel panel;
    CameraUI& ui = panel.ui;
    ui.resize(800, 600);
    ui.setup3DDrawing(1.0f, 1.0f, 1.0f, 800, 600, true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gl_font(FL_HELVETICA, 14);
    bool changed = false;
    // Hovering the stem's top part (the spin handle) rings the point a tenth of the way down.
    ASSERT_TRUE(ui.ibar.hover(400, 179, changed));
    ASSERT_EQ(ui.ibar.getHandle(), 3);
    drawIBar(ui.ibar, true, true, toolkitFont());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[0], 1.0);
    const auto pixels = gl.readPixels();
    glPopAttrib();

    // Spin OC's marker sits at 0.1 of the stem: NDC y 0.4, pixel row 420; the ring's
    // right edge is 0.025 NDC (10 pixels) to the right, in black on white.
    int darkest = 255;
    for (int y = 418; y <= 422; ++y) darkest = std::min<int>(darkest, gl.at(pixels, 410, y)[0]);
    EXPECT_LT(darkest, 100);
    // The stem is blue, the top bar's outer ends magenta and cyan.
    const unsigned char* stem = gl.at(pixels, 400, 300 + 60);
    EXPECT_GT(stem[2], 200);
    EXPECT_LT(stem[0], 60);
}

}  // namespace

namespace {

TEST(CameraMode, PlaybackRunsOneTimerChain) {
    GlTestContext gl(80, 60);
    CameraPanel panel;
    CameraUI& ui = panel.ui;
    panel.sequenceChoice->value(1);
    ui.playPause();
    while (ui.frame == 0) Fl::wait(0.01);
    // "Next Frame" while playing, then pause, play and pause again at once: the step
    // already scheduled is the chain's last, and no second chain was started.
    ui.step();
    ui.playPause();
    ui.playPause();
    ui.playPause();
    const int paused = ui.frame;
    // The scheduled step comes once, however late a busy machine runs it; a second
    // chain would leave a step of its own pending after it.
    for (int i = 0; i < 3000 && ui.stepPending(); ++i) Fl::wait(0.01);
    EXPECT_FALSE(ui.stepPending());
    EXPECT_EQ(ui.frame, paused + 1);
    EXPECT_FALSE(ui.playing);
}

}  // namespace
