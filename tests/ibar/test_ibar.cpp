#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraFixtures.h"
#include "ibar/IBar.h"

namespace {
const double kPi = 3.141592653589793;

// The canvas pixel nearest to an NDC position on the 800 x 600 start canvas.
struct Pixel {
    int x, y;
};
Pixel pixelAt(double x, double y) {
    return {static_cast<int>(std::lround((x + 1) * 400)), static_cast<int>(std::lround(599 - (y + 1) * 300))};
}

class IBarTest : public ::testing::Test {
protected:
    Camera camera = startCamera();
    IBar ibar{camera};

    Point3 screen(int index) { return ibar.project(ibar.buildGeometry().p[index]); }

    // The pixel a fraction t of the way along a part of the I.
    Pixel along(int from, int to, double t) {
        const Point3 at = screen(from) + (screen(to) - screen(from)) * t;
        return pixelAt(at.x, at.y);
    }
};
}  // namespace

TEST_F(IBarTest, StartGeometryStandsAtTheOrigin) {
    const IBarGeometry g = ibar.buildGeometry();
    expectNear(g.p[8], Point3(0, 0, 0), 1e-12);
    EXPECT_NEAR(g.p[3].distance(g.p[8]), 3.5, 1e-12);
    EXPECT_NEAR(g.p[13].distance(g.p[8]), 3.5, 1e-12);
    expectNear(screen(3), Point3(0, 0.5, 0), 1e-12);
    expectNear(screen(13), Point3(0, -0.5, 0), 1e-12);
    EXPECT_NEAR(g.horizon, 0.5, 1e-12);
    // The bar ends recede: they look shorter and lean towards the horizon.
    expectNear(screen(6), Point3(0.25, 1.0 / 3, 0), 1e-12);
    expectNear(screen(10), Point3(-0.25, -1.0 / 3, 0), 1e-12);
}

TEST_F(IBarTest, HorizonFollowsTheVanishingLine) {
    // Shifting the image down moves the bars' vanishing points, and so the horizon, with it.
    camera.setCenterOfProjection(Point3(0, 0.2, 0));
    const IBarGeometry g = ibar.buildGeometry();
    EXPECT_NEAR(g.horizon, 0.7, 1e-12);
    EXPECT_NEAR(screen(7).y, -0.2, 1e-12);
    EXPECT_NEAR(screen(9).y, -0.2, 1e-12);
    expectNear(g.p[7] + (g.p[9] - g.p[7]) * 0.5, g.p[3] + (g.p[13] - g.p[3]) * 0.7, 1e-12);
}

TEST(IBarLines, Intersections) {
    struct Case {
        Point3 a1, a2, b1, b2;
        bool found;
        Point3 x;
        double fraction;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, {1, 1, 0}, 0.5},
        {{1, 0, 0}, {1, 4, 0}, {0, 1, 0}, {2, 3, 0}, true, {1, 2, 0}, 0.5},    // first line vertical
        {{0, 1, 0}, {2, 3, 0}, {1, 0, 0}, {1, 4, 0}, true, {1, 2, 0}, 1e30},   // second line vertical
        {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, false, {0, 0, 0}, 1e30},  // parallel
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 2, 0}, false, {0, 0, 0}, 1e30},  // no first line
        {{0, 0, 0}, {1, 0, 0}, {-3, 1, 0}, {-1, 3, 0}, true, {-4, 0, 0}, 4},   // behind a1: still positive
    };
    for (const Case& c : cases) {
        Point3 x(9, 9, 9);
        double fraction = 0;
        EXPECT_EQ(IBar::intersectLines(c.a1, c.a2, c.b1, c.b2, x, fraction), c.found);
        expectNear(x, c.x, 1e-12);
        EXPECT_NEAR(fraction, c.fraction, 1e-12);
    }
}

TEST_F(IBarTest, PickingFindsEachHandle) {
    // Points a fraction t of the way along a part of the I, nudged by (dx, dy).
    struct Case {
        int from, to;
        double t, dx, dy;
        int handle;
    };
    const Case cases[] = {
        {3, 13, 0.1, 0, 0, 3},   {3, 13, 0.25, 0.01, 0, 17}, {3, 13, 0.4, 0, 0, 8},
        {3, 13, 0.6, 0, 0, 18},  {3, 13, 0.9, 0, 0, 13},     {3, 0, 0.15, 0, 0.01, 2},
        {3, 0, 0.5, 0, 0, 1},    {3, 0, 0.85, 0, 0, 0},      {3, 6, 0.15, 0, -0.01, 4},
        {3, 6, 0.5, 0, 0, 5},    {3, 6, 0.85, 0, 0, 6},      {13, 10, 0.15, 0, 0, 12},
        {13, 10, 0.5, 0, 0, 11}, {13, 10, 0.85, 0, 0, 10},   {13, 16, 0.15, 0, 0, 14},
        {13, 16, 0.5, 0, 0, 15}, {13, 16, 0.85, 0, 0, 16},   {7, 9, 0.1, 0, 0.01, 7},
        {7, 9, 0.9, 0, 0, 9},    {7, 9, 0.4, 0, 0.1, -1},
    };
    for (const Case& c : cases) {
        const Point3 at = screen(c.from) + (screen(c.to) - screen(c.from)) * c.t;
        const Pixel p = pixelAt(at.x + c.dx, at.y + c.dy);
        bool changed = false;
        EXPECT_EQ(ibar.hover(p.x, p.y, changed), c.handle != -1) << c.from << "-" << c.to << " at " << c.t;
        EXPECT_EQ(ibar.getHandle(), c.handle) << c.from << "-" << c.to << " at " << c.t;
    }
}

TEST_F(IBarTest, ToleranceIsStrictForHoverAndInclusiveForPress) {
    // A mouse 8 pixels right of the stem is 0.02 NDC away, up to rounding; pin the
    // tolerance to exactly that distance.
    const Point3 mouse = ibar.toNdc(408, 269);
    const double distance = mouse.x - screen(3).x;
    EXPECT_NEAR(distance, 0.02, 1e-12);
    ibar.setPickTolerance(distance);
    bool changed = true;
    EXPECT_FALSE(ibar.hover(408, 269, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ibar.getHandle(), -1);
    EXPECT_TRUE(ibar.press(408, 269, false));
    EXPECT_EQ(ibar.getHandle(), 8);

    // With the real tolerance, one pixel either side decides.
    ibar.release(408, 269, false);
    ibar.setPickTolerance(0.02);
    EXPECT_TRUE(ibar.hover(407, 269, changed));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(ibar.hover(409, 269, changed));
    EXPECT_TRUE(changed);
}

TEST_F(IBarTest, CameraCentricPanEndsOppositeToObjectCentric) {
    auto pan = [&](double y, bool centric) {
        Camera cam = startCamera();
        IBar bar(cam);
        const Pixel p = pixelAt(0, y);
        EXPECT_TRUE(bar.press(p.x, p.y, false));
        EXPECT_EQ(bar.getDragMode(), 1);
        EXPECT_EQ(bar.isCameraCentric(), centric);
        bar.drag(p.x + 20, p.y + 2, false);
        bar.drag(p.x + 40, p.y + 4, false);
        const Point3 drawnEye = bar.getDrawCamera().getEye();
        if (centric) {
            // The scene stays still while the I moves.
            expectNear(drawnEye, Point3(3, 2, 6), 0);
            EXPECT_GT(cam.getEye().distance(Point3(3, 2, 6)), 0.1);
        } else {
            expectNear(drawnEye, cam.getEye(), 0);
        }
        bar.release(p.x + 40, p.y + 4, false);
        EXPECT_EQ(bar.getDragMode(), 0);
        EXPECT_EQ(bar.getHandle(), -1);
        expectNear(bar.getDrawCamera().getEye(), cam.getEye(), 0);
        return cam.getEye() - Point3(3, 2, 6);
    };
    const Vector3 objectCentric = pan(0.1, false);
    const Vector3 cameraCentric = pan(-0.1, true);
    EXPECT_GT(objectCentric.length(), 0.1);
    expectNear(cameraCentric, -objectCentric, 1e-12);
    // Dragging right moves the scene right: the camera goes left.
    EXPECT_LT(objectCentric.dot(startCamera().getRight()), 0);
}

TEST_F(IBarTest, SmallDragsWaitForAnAxisOnlyForPanAndDolly) {
    struct Case {
        int from, to;
        double t;
        int dragMode;
    };
    const Case cases[] = {
        {3, 13, 0.4, 1}, {3, 0, 0.15, 12}, {7, 9, 0.9, 2}, {3, 13, 0.1, 3},
        {3, 0, 0.85, 4}, {3, 6, 0.85, 5},  {3, 0, 0.5, 6}, {3, 6, 0.5, 7},
    };
    for (const Case& c : cases) {
        Camera cam = startCamera();
        IBar bar(cam);
        const Pixel p = along(c.from, c.to, c.t);
        ASSERT_TRUE(bar.press(p.x, p.y, false));
        ASSERT_EQ(bar.getDragMode(), c.dragMode);
        // 2 pixels across and 1 down: 0.005 and 0.0033 NDC, inside the 0.009 margin.
        bar.drag(p.x + 2, p.y + 1, false);
        const bool moved = !cam.getWorldToCamera().approxEqual(startCamera().getWorldToCamera(), 1e-9) ||
                           !cam.getProjection().approxEqual(startCamera().getProjection(), 1e-9);
        EXPECT_EQ(bar.getDragAxis(), AxisUndecided) << c.dragMode;
        EXPECT_EQ(moved, c.dragMode != 1 && c.dragMode != 12) << c.dragMode;
        bar.drag(p.x + 8, p.y + 1, false);
        EXPECT_NE(bar.getDragAxis(), AxisUndecided) << c.dragMode;
    }
}

TEST_F(IBarTest, ShiftLocksThePanToTheFirstAxis) {
    const Pixel p = pixelAt(0, 0.1);
    ASSERT_TRUE(ibar.press(p.x, p.y, true));
    EXPECT_EQ(ibar.getDragMode(), 1);
    ibar.drag(p.x + 10, p.y, true);
    EXPECT_EQ(ibar.getDragAxis(), AxisHorizontal);
    ibar.drag(p.x + 10, p.y - 60, true);
    // Only the horizontal part acts: the eye moves along the right axis alone.
    const Vector3 moved = camera.getEye() - Point3(3, 2, 6);
    EXPECT_NEAR(moved.dot(Vector3(0, 1, 0)), 0, 1e-12);
    EXPECT_NEAR(moved.length(), 10 * 2.0 / 800 * 7, 1e-12);
}

TEST_F(IBarTest, ShiftOnTheTickShearsOrStretches) {
    // Vertical: aspect ratio, scaled by the ratio about the pivot.
    {
        Camera cam = startCamera();
        IBar bar(cam);
        const Pixel p = pixelAt(0, 0.25);
        ASSERT_TRUE(bar.press(p.x, p.y, true));
        EXPECT_EQ(bar.getHandle(), 17);
        EXPECT_EQ(bar.getDragMode(), 11);
        bar.drag(p.x, p.y - 20, true);
        EXPECT_EQ(bar.getDragMode(), 10);
        const double pressY = bar.toNdc(p.x, p.y).y, nowY = bar.toNdc(p.x, p.y - 20).y;
        EXPECT_NEAR(cam.getAspectRatio(), pressY / nowY, 1e-12);
        EXPECT_EQ(cam.getSkew(), 0);
    }
    // Horizontal: skew by the NDC distance dragged.
    {
        Camera cam = startCamera();
        IBar bar(cam);
        const Pixel p = pixelAt(0, 0.25);
        ASSERT_TRUE(bar.press(p.x, p.y, true));
        bar.drag(p.x + 30, p.y, true);
        EXPECT_EQ(bar.getDragMode(), 11);
        EXPECT_NEAR(cam.getSkew(), bar.toNdc(p.x + 30, p.y).x - bar.toNdc(p.x, p.y).x, 1e-15);
        EXPECT_EQ(cam.getAspectRatio(), 1);
    }
    // Without Shift the tick pans.
    const Pixel p = pixelAt(0, 0.25);
    ASSERT_TRUE(ibar.press(p.x, p.y, false));
    EXPECT_EQ(ibar.getDragMode(), 1);
}

TEST_F(IBarTest, ZoomNarrowsOutwardAndClamps) {
    const Pixel p = along(7, 9, 1);
    ASSERT_TRUE(ibar.press(p.x, p.y, false));
    EXPECT_EQ(ibar.getHandle(), 9);
    ibar.drag(p.x + 40, p.y, false);
    EXPECT_LT(camera.getViewAngle(), kPi / 2);
    // Past the middle of the bar the ratio turns negative.
    ibar.drag(300, p.y, false);
    EXPECT_NEAR(camera.getViewAngle(), 0.0001, 1e-12);
    ibar.release(300, p.y, false);

    Camera wide = startCamera();
    wide.setZoom(179.99);
    IBar wideBar(wide);
    const Pixel q = pixelAt(wideBar.project(wideBar.buildGeometry().p[9]).x, 0);
    ASSERT_TRUE(wideBar.press(q.x, q.y, false));
    wideBar.drag(q.x - (q.x - 400) / 2, q.y, false);
    EXPECT_NEAR(wide.getViewAngle(), kPi - 0.0001, 1e-12);
}

TEST_F(IBarTest, DollyZoomKeepsTheFocusPlaneSize) {
    const Pixel p = along(3, 0, 0.15);
    ASSERT_TRUE(ibar.press(p.x, p.y, false));
    EXPECT_EQ(ibar.getDragMode(), 12);
    ibar.drag(p.x + 1, p.y - 40, false);
    EXPECT_EQ(ibar.getDragAxis(), AxisBoth);
    EXPECT_LT(camera.getViewAngle(), kPi / 2);
    EXPECT_GT(camera.getEye().distance(Point3(0, 0, 0)), 7.1);
    // A point on the focus plane keeps its place on screen.
    const Point3 onPlane = Point3(0, 0, 0) + startCamera().getUpVector() * 2.0;
    const Matrix4 before = startCamera().getProjection() * startCamera().getWorldToCamera();
    const Matrix4 after = camera.getProjection() * camera.getWorldToCamera();
    expectNear(after * onPlane, Point3((before * onPlane).x, (before * onPlane).y, (after * onPlane).z),
               1e-12);

    // With Shift a vertical drag only dollies: downwards backs the camera away.
    Camera cam = startCamera();
    IBar bar(cam);
    ASSERT_TRUE(bar.press(p.x, p.y, true));
    bar.drag(p.x, p.y + 30, true);
    EXPECT_EQ(bar.getDragAxis(), AxisVertical);
    EXPECT_EQ(cam.getViewAngle(), kPi / 2);
    EXPECT_NEAR(cam.getEye().distance(Point3(0, 0, 0)), 7.7, 1e-12);

    // With Shift a horizontal drag outwards along the bar only narrows the view.
    Camera zoomed = startCamera();
    IBar zoomBar(zoomed);
    ASSERT_TRUE(zoomBar.press(p.x, p.y, true));
    zoomBar.drag(p.x - 20, p.y, true);
    EXPECT_EQ(zoomBar.getDragAxis(), AxisHorizontal);
    EXPECT_LT(zoomed.getViewAngle(), kPi / 2);
    EXPECT_GT(zoomed.getViewAngle(), 0.1);
    expectNear(zoomed.getEye(), Point3(3, 2, 6), 0);
}

TEST_F(IBarTest, SpinFollowsTheMouseAroundTheCenter) {
    const Pixel p = pixelAt(0, 0.45);
    ASSERT_TRUE(ibar.press(p.x, p.y, false));
    ibar.drag(400, 100, false);  // straight above the center: no roll
    expectNear(camera.getUpVector(), startCamera().getUpVector(), 1e-12);
    ibar.drag(700, 299, false);  // straight right: a quarter roll
    expectNear(camera.getUpVector(), -startCamera().getRight(), 1e-12);
    expectNear(camera.getEye(), Point3(3, 2, 6), 1e-12);
}

TEST_F(IBarTest, PressOffTheIBarTakesNothing) {
    EXPECT_FALSE(ibar.press(50, 50, false));
    EXPECT_EQ(ibar.getDragMode(), 0);
    ibar.drag(300, 300, false);
    ibar.release(300, 300, false);
    EXPECT_TRUE(camera.getWorldToCamera() == startCamera().getWorldToCamera());
}

TEST_F(IBarTest, FocusPointAndPivotOffset) {
    ibar.setFocusPoint(Point3(3, 2, 6) + Vector3(-3, -2, -6) * 2.0);
    EXPECT_NEAR(ibar.getFocusDistance(), 14, 1e-12);
    expectNear(ibar.getPivotOffset(), Vector3(0, 0, 0), 0);
    camera.setCenterOfProjection(Point3(0.2, 0.1, 0));
    const double h = 14 * std::tan(kPi / 4);
    expectNear(ibar.getPivotOffset(), camera.getRight() * (0.2 * h) + camera.getUpVector() * (0.1 * h),
               1e-12);
}
