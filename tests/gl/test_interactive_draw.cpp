#include <gtest/gtest.h>

#include <cmath>

#include <FL/Fl.H>

#include "camera/Camera.h"
#include "gl/GlTestContext.h"
#include "gldraw/SceneDraw.h"
#include "interactive/InteractivePanel.h"

namespace {

enum class Hue { Background, Red, Yellow, Pink, Grey, Other };

Hue hueOf(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    if (r + g + b == 0) return Hue::Background;
    if (r > 120 && g < 40 && b < 40) return Hue::Red;
    if (r > 120 && g > 120 && b < 40) return Hue::Yellow;
    if (r > 120 && g > 20 && b > 20 && g < r * 0.6 && std::abs(g - b) < 8) return Hue::Pink;
    if (r > 40 && r == g && g == b) return Hue::Grey;
    return Hue::Other;
}

// The pixel (x, y from the bottom) nearest a world point.
struct Pixel {
    int x, y;
};
Pixel pixelOf(const Camera& camera, const Point3& p) {
    const Point3 s = InteractiveWidget::toScreen(camera, p);
    return {static_cast<int>(std::lround((s.x + 1) / 2 * camera.getWidth())),
            static_cast<int>(std::lround((s.y + 1) / 2 * camera.getHeight()))};
}

// The mode's own start state: no scene, the widget at the origin with size 0.5,
// seen from the empty scene's eye at (0, 0, 1).
TEST(InteractiveDraw, StartWidgetShowsItsPartsAndHighlightsTheHoveredArrow) {
    GlTestContext gl(400, 300);
    InteractivePanel panel;
    InteractiveUI& ui = panel.ui;
    ui.resize(gl.width(), gl.height());
    const Camera& camera = ui.scene.getCamera();

    ui.draw();
    auto pixels = gl.readPixels();
    const Pixel arrow = pixelOf(camera, Point3(0.4, 0, 0));  // beyond the x scale rod, inside the arrow
    const Pixel tip = pixelOf(camera, Point3(0.52, 0, 0));   // the cone, from 0.5 to 0.6
    const Pixel past = pixelOf(camera, Point3(0.62, 0, 0));
    EXPECT_EQ(hueOf(gl.at(pixels, arrow.x, arrow.y)), Hue::Red);
    EXPECT_EQ(hueOf(gl.at(pixels, tip.x, tip.y)), Hue::Red);
    EXPECT_NE(hueOf(gl.at(pixels, past.x, past.y)), Hue::Red);

    // Hovering the arrow's pick point turns it yellow.
    const Pixel pick = pixelOf(camera, Point3(0.5, 0, 0));
    Fl::e_x = pick.x;
    Fl::e_y = gl.height() - 1 - pick.y;
    Fl::e_state = 0;
    EXPECT_EQ(ui.handle(FL_MOVE), 1);
    EXPECT_EQ(ui.widget.getHoverPart(), 1);
    ui.draw();
    pixels = gl.readPixels();
    EXPECT_EQ(hueOf(gl.at(pixels, arrow.x, arrow.y)), Hue::Yellow);

    // Unchecked, the widget is not drawn.
    panel.widgetButton->value(0);
    ui.draw();
    pixels = gl.readPixels();
    EXPECT_EQ(hueOf(gl.at(pixels, arrow.x, arrow.y)), Hue::Background);
}

// Whether a 5 x 5 box around the pixel has some pixel of that hue.
bool boxHas(const GlTestContext& gl, const std::vector<unsigned char>& pixels, const Pixel& at, Hue hue) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (hueOf(gl.at(pixels, at.x + dx, at.y + dy)) == hue) return true;
    return false;
}

TEST(InteractiveDraw, TurningRodShowsRingsThenHighlightsTheChosenCircle) {
    GlTestContext gl(600, 450);
    Camera camera;
    camera.setEye(Point3(0, 2, 5.5));
    camera.setLookAt(Point3(0, 0, 0));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(60);
    camera.setNearFar(0.1, 20);
    camera.setWidthHeight(gl.width(), gl.height());
    InteractiveWidget widget;  // at the origin with size 1: local and world points agree

    InteractivePanel unused;  // for its set-up routine only
    auto draw = [&] {
        unused.ui.setup3DDrawing(0, 0, 0, gl.width(), gl.height(), true);
        loadCameraMatrices(camera);
        widget.draw();
        glPopAttrib();
        return gl.readPixels();
    };
    // Canvas pixels have y from the top.
    auto hover = [&](const Pixel& p, int dy) {
        return widget.hover(camera, p.x, gl.height() - 1 - p.y + dy);
    };

    // On the top edge of each ring (radius 1.5, walls 0.075 thick, 0.2 high), and on
    // the x rod between the arrow's tip (1.2) and the rings.
    const Pixel zRing = pixelOf(camera, Point3(0, 1.47, 0));
    const Pixel yRing = pixelOf(camera, Point3(1.47 * 0.5, 0.1, 1.47 * 0.866));
    const Pixel rod = pixelOf(camera, Point3(1.32, 0, 0));

    auto pixels = draw();
    EXPECT_TRUE(boxHas(gl, pixels, rod, Hue::Pink));
    EXPECT_TRUE(boxHas(gl, pixels, zRing, Hue::Background) && !boxHas(gl, pixels, zRing, Hue::Pink));

    // First onto the rod's end: the rod is yellow, both rings show in its colour.
    const Pixel end = pixelOf(camera, Point3(1.5, 0, 0));
    ASSERT_TRUE(hover(end, 0));
    ASSERT_EQ(widget.getHoverPart(), 4);
    pixels = draw();
    EXPECT_TRUE(boxHas(gl, pixels, rod, Hue::Yellow));
    EXPECT_TRUE(boxHas(gl, pixels, zRing, Hue::Pink) && !boxHas(gl, pixels, zRing, Hue::Yellow));
    EXPECT_TRUE(boxHas(gl, pixels, yRing, Hue::Pink) && !boxHas(gl, pixels, yRing, Hue::Yellow));

    // Moving up the screen from the end means turning about z: that ring turns
    // yellow and the rod gets its own colour back.
    ASSERT_TRUE(hover(end, -8));
    ASSERT_EQ(widget.getRotationAxis(), 2);
    pixels = draw();
    EXPECT_TRUE(boxHas(gl, pixels, rod, Hue::Pink) && !boxHas(gl, pixels, rod, Hue::Yellow));
    EXPECT_TRUE(boxHas(gl, pixels, zRing, Hue::Yellow));
    EXPECT_TRUE(boxHas(gl, pixels, yRing, Hue::Pink) && !boxHas(gl, pixels, yRing, Hue::Yellow));
}

// Held keys are read as shortcuts; answering 0 leaves them to the control windows too.
TEST(InteractiveKeys, ShortcutsAreAnsweredWithZero) {
    GlTestContext gl(40, 30);
    InteractivePanel panel;
    panel.ui.resize(gl.width(), gl.height());
    EXPECT_EQ(panel.ui.handle(FL_SHORTCUT), 0);
    panel.interactiveButton->value(0);
    EXPECT_EQ(panel.ui.handle(FL_SHORTCUT), 0);
}

}  // namespace
