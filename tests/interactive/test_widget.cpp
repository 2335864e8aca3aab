/*
 * Checks the drag widget's geometry without a window. The tests project its pick points through a
 * camera to canvas pixels, feed pixels to hover, press, drag and release, and compare the
 * resulting matrices with values worked out from the camera. A press picks the part and fixes the
 * starting point; each drag returns the world-space change since the previous event, while the
 * widget gathers the whole drag in separate matrices; release folds these into the lasting ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/Camera.h"
#include "interactive/InteractiveWidget.h"
#include "math/Transforms.h"

namespace {

// Looks at the origin from (3, 2, 6), like the lab's camera exercise, on an 800 x 600 canvas.
Camera obliqueCamera() {
    Camera camera;
    camera.setEye(Point3(3, 2, 6));
    camera.setLookAt(Point3(0, 0, 0));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(60);
    camera.setNearFar(0.1, 30);
    camera.setWidthHeight(800, 600);
    return camera;
}

// The canvas pixel nearest an NDC point.
struct Pixel {
    int x, y;
};
// Pixel rows count down from the top while NDC y grows upwards, hence the flip: on an 800 x 600
// canvas NDC (0, 0) becomes (400, 299), and y = -1 is the last row, 599. Rounding shifts a point
// by up to half a pixel, so tests that need the exact press point read it back with toNdc.
Pixel pixelOf(const Camera& camera, const Point3& ndc) {
    const double w = camera.getWidth(), h = camera.getHeight();
    return {static_cast<int>(std::lround((ndc.x + 1) * w / 2)),
            static_cast<int>(std::lround(h - 1 - (ndc.y + 1) * h / 2))};
}

// The part is scaled first, then turned, then moved. The drag matrices are left out, so this is
// meant for a widget with no drag in progress.
Pixel pixelOfPart(const Camera& camera, const InteractiveWidget& widget, int part) {
    const Matrix4 M = widget.getTranslation() * widget.getRotation() * widget.getScale();
    return pixelOf(camera, InteractiveWidget::toScreen(camera, M * InteractiveWidget::partPoint(part)));
}

Point3 translationOf(const Matrix4& m) { return Point3(m(0, 3), m(1, 3), m(2, 3)); }

class WidgetTest : public testing::Test {
protected:
    void SetUp() override {
        // The centre is off the origin, so a turn or scale taken about the origin by mistake gives
        // a different matrix and fails.
        widget.setPosition(Point3(0.2, -0.1, 0.3));
        widget.setSize(0.5);
    }
    Camera camera = obliqueCamera();
    InteractiveWidget widget;
};

TEST_F(WidgetTest, OrientationIsOrthonormalFromTwoDirections) {
    widget.setOrientation(Vector3(2, 0, 0), Vector3(1, 1, 0));
    EXPECT_TRUE(widget.getRotation().approxEqual(Matrix4(), 1e-12));
    // The first direction, normalised, becomes x = (0, 0, 1). The second loses its part along x,
    // (1, 0, 1) - (0, 0, 1) = (1, 0, 0), and becomes y. Their cross product gives z = (0, 1, 0).
    widget.setOrientation(Vector3(0, 0, 3), Vector3(1, 0, 1));
    const Matrix4& R = widget.getRotation();
    EXPECT_TRUE((R * R.transpose()).approxEqual(Matrix4(), 1e-12));
    EXPECT_TRUE((R * Vector3(1, 0, 0)).approxEqual(Vector3(0, 0, 1), 1e-12));
    EXPECT_TRUE((R * Vector3(0, 1, 0)).approxEqual(Vector3(1, 0, 0), 1e-12));
    EXPECT_TRUE((R * Vector3(0, 0, 1)).approxEqual(Vector3(0, 1, 0), 1e-12));
}

TEST_F(WidgetTest, TinySizesAreIgnored) {
    widget.setSize(1e-7);
    EXPECT_DOUBLE_EQ(widget.getScale()(1, 1), 0.5);
    // The lower limit is on the magnitude, so a negative size is accepted with its sign.
    widget.setSize(-2);
    EXPECT_DOUBLE_EQ(widget.getScale()(1, 1), -2);
}

TEST_F(WidgetTest, PicksEachPartAtItsPickPoint) {
    // Parts run from 0 to 10, and 11 stands for none. This needs the oblique view: seen along an
    // axis, the parts on it would share one screen point and the lowest would win.
    for (int part = 0; part < 11; ++part) {
        const Matrix4 M = widget.getTranslation() * widget.getRotation() * widget.getScale();
        const Point3 m = InteractiveWidget::toScreen(camera, M * InteractiveWidget::partPoint(part));
        EXPECT_EQ(widget.pickPart(camera, m), part) << "part " << part;
    }
}

TEST(WidgetPicking, TiesGoToTheLowerPartAndRodsCatchWider) {
    // Seen straight along -z from far away: pick points separate cleanly on screen.
    Camera camera;
    camera.setEye(Point3(0, 0, 5));
    camera.setLook(Vector3(0, 0, -1));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(60);
    camera.setNearFar(0.1, 10);
    camera.setWidthHeight(800, 600);
    InteractiveWidget widget;
    widget.setSize(0.5);
    // The z arrow (3), the z rod (6) and the z scale rod (10) lie on the centre ball's
    // line of sight: a tie, which the lowest part wins.
    EXPECT_EQ(widget.pickPart(camera, Point3(0, 0, 0)), 0);
    // Still the same distance from all four parts, and within the ball's reach of 0.1.
    EXPECT_EQ(widget.pickPart(camera, Point3(0, -0.05, 0)), 0);
    struct Case {
        Vector3 offset;  // from the part's pick point on screen
        int part, expected;
    };
    const Case cases[] = {
        {Vector3(0, -0.15, 0), 4, 4},   // a rod's end catches within 0.2 ...
        {Vector3(0, -0.25, 0), 4, 11},  // ... but no further
        {Vector3(-0.09, 0, 0), 2, 2},   // other parts within 0.1 only,
        {Vector3(-0.15, 0, 0), 2, 11},  // even with a rod's end within 0.2
    };
    // The nearest part is found first and only then held against its own reach. At 0.15 beside
    // arrow 2 the arrow is nearer than the rod's end, so the rod's wider reach doesn't help and
    // nothing is picked.
    for (const Case& c : cases) {
        const Point3 m =
            InteractiveWidget::toScreen(camera, widget.getScale() * InteractiveWidget::partPoint(c.part));
        EXPECT_EQ(widget.pickPart(camera, m + c.offset), c.expected) << "near part " << c.part;
    }
}

TEST_F(WidgetTest, CentreBallMovesInTheViewPlaneAtTheCentresDepth) {
    const Pixel start = pixelOfPart(camera, widget, 0);
    // press returns the axis chosen for a turn, which is -1 for a part that doesn't turn anything.
    ASSERT_EQ(widget.press(camera, start.x, start.y), -1);
    ASSERT_EQ(widget.getDragPart(), 0);
    const Point3 c = widget.getCenter();
    const Point3 from = InteractiveWidget::toNdc(camera, start.x, start.y);
    const Point3 to = InteractiveWidget::toNdc(camera, start.x + 40, start.y - 25);
    const Matrix4 D = widget.drag(camera, start.x + 40, start.y - 25);

    // k turns an NDC step into a world one at the centre's distance from the eye. Here that
    // distance is 6.689, so k = 0.5774 * 6.689 = 3.862, and 25 rows, about 0.083 in NDC, move the
    // widget by about 0.32.
    const double k = std::tan(camera.getViewAngle() / 2) * (c - camera.getEye()).length();
    const Vector3 expected =
        (camera.getRight() * (to.x - from.x) + camera.getUpVector() * (to.y - from.y)) * k;
    EXPECT_TRUE(D.approxEqual(translation(expected), 1e-12));
    EXPECT_NEAR(expected.dot(camera.getLookVector()), 0, 1e-12);
    EXPECT_TRUE(widget.getCenter().approxEqual(c + expected, 1e-12));

    // The release point is far from the last drag, yet the widget stays put: release only folds in
    // what the drags have gathered. A caller that wants the release point to count has to drag
    // there first.
    widget.release(camera, 0, 0);
    EXPECT_TRUE(translationOf(widget.getTranslation()).approxEqual(c + expected, 1e-12));
    // Back to the identity, or the move would count twice, once in the lasting matrix and once in
    // the drag's.
    EXPECT_EQ(widget.getDragTranslation(), Matrix4());
}

TEST_F(WidgetTest, XArrowMovesOnlyAlongTheWidgetsX) {
    // Turned away from the world's axes, so that moving along the world's x instead of the
    // widget's would fail.
    widget.setOrientation(Vector3(1, 0, -1), Vector3(0, 1, 0));
    const Vector3 xAxis = widget.getRotation() * Vector3(1, 0, 0);
    const Pixel start = pixelOfPart(camera, widget, 1);
    widget.press(camera, start.x, start.y);
    ASSERT_EQ(widget.getDragPart(), 1);
    const Point3 c = widget.getCenter();
    const Point3 from = InteractiveWidget::toNdc(camera, start.x, start.y);
    const Point3 to = InteractiveWidget::toNdc(camera, start.x + 60, start.y + 10);
    const Matrix4 D = widget.drag(camera, start.x + 60, start.y + 10);

    const double k = std::tan(camera.getViewAngle() / 2) * (c - camera.getEye()).length();
    const Vector3 t = (camera.getRight() * (to.x - from.x) + camera.getUpVector() * (to.y - from.y)) * k;
    const Vector3 moved = translationOf(D) - Point3(0, 0, 0);
    // xAxis has unit length, so this keeps just the component of the view-plane move t that lies
    // along the arrow.
    EXPECT_TRUE(moved.approxEqual(xAxis * t.dot(xAxis), 1e-12));
    // Without this, a mouse path giving no movement at all would pass the comparison above.
    EXPECT_GT(moved.length(), 0.01);
    EXPECT_TRUE(D.approxEqual(translation(moved), 1e-12));  // no turn or scale
}

TEST_F(WidgetTest, ScaleHandleFollowsTheDistanceRatioAndReleasesToTheAverage) {
    const Pixel start = pixelOfPart(camera, widget, 8);
    widget.press(camera, start.x, start.y);
    ASSERT_EQ(widget.getDragPart(), 8);
    const Point3 c = widget.getCenter();
    const Point3 cs = InteractiveWidget::toScreen(camera, c);
    const Point3 pressNdc = InteractiveWidget::toNdc(camera, start.x, start.y);
    // Twice as far from the centre on screen, in two steps.
    const Point3 half = cs + (pressNdc - cs) * 1.5;
    const Point3 full = cs + (pressNdc - cs) * 2.0;
    const Pixel mid = pixelOf(camera, half), end = pixelOf(camera, full);
    // Measured from the rounded pixels, as the widget sees them, so the ratio is near 2 but seldom
    // exact. It is taken against the press point, not against the handle's own pick point.
    auto ratioAt = [&](const Pixel& p) {
        const Point3 m = InteractiveWidget::toNdc(camera, p.x, p.y);
        return std::hypot(m.x - cs.x, m.y - cs.y) / std::hypot(pressNdc.x - cs.x, pressNdc.y - cs.y);
    };
    const Matrix4 D1 = widget.drag(camera, mid.x, mid.y);
    const Matrix4 D2 = widget.drag(camera, end.x, end.y);
    const double ratio = ratioAt(end);
    EXPECT_NEAR(ratio, 2.0, 0.05);  // pixel rounding
    EXPECT_DOUBLE_EQ(widget.getDragScale()(0, 0), ratio);
    EXPECT_DOUBLE_EQ(widget.getDragScale()(1, 1), 1);

    // The two increments compose to a scale by the ratio along the widget's x, about its centre.
    const Matrix4 expected = translation(c) * scaling(ratio, 1, 1) * translation(Point3(0, 0, 0) - c);
    // The later increment stands on the left. D1 scales by about 1.5, and D2 only by what is left,
    // about 2 / 1.5 = 1.33.
    EXPECT_TRUE((D2 * D1).approxEqual(expected, 1e-12));

    widget.release(camera, 0, 0);
    // The widget goes back to one even size, the old size times the mean of the three drag
    // factors. For a ratio of 2 that is 0.5 * (2 + 1 + 1) / 3 = 0.667.
    const double average = 0.5 * (ratio + 1 + 1) / 3;
    EXPECT_TRUE(widget.getScale().approxEqual(scaling(average), 1e-12));
    EXPECT_EQ(widget.getDragScale(), Matrix4());
}

TEST_F(WidgetTest, RotationIncrementsAddUpToTheDragRotation) {
    widget.setOrientation(Vector3(1, 1, 0), Vector3(0, 0, 1));
    const Pixel start = pixelOfPart(camera, widget, 4);
    widget.press(camera, start.x, start.y);
    ASSERT_EQ(widget.getDragPart(), 4);
    const int axis = widget.getRotationAxis();
    // Part 4 is the x rod. Turning about x would leave its end where it is, so only y (1) or z (2)
    // can be chosen.
    ASSERT_TRUE(axis == 1 || axis == 2);
    const Vector3 localAxis = axis == 1 ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    const Vector3 worldAxis = widget.getRotation() * localAxis;
    const Point3 c = widget.getCenter();

    // The angle of a world-space increment about the widget's axis through its centre.
    auto angleOf = [&](const Matrix4& D) {
        // A reference direction at right angles to the axis, turned by D. The cross product along
        // the axis gives the sine and the dot product the cosine, so atan2 yields a signed angle.
        const Vector3 x = widget.getRotation() * (axis == 1 ? Vector3(0, 0, 1) : Vector3(1, 0, 0));
        const Vector3 turned = D * x;
        return std::atan2(x.cross(turned).dot(worldAxis), x.dot(turned));
    };
    double sum = 0;
    Matrix4 product;
    // Offsets from the press point, not from the previous step. Keep the whole turn below half a
    // circle when changing them: total comes from atan2, which wraps there, while sum does not.
    const int steps[][2] = {{20, 30}, {60, 50}, {40, 90}, {90, 120}};
    for (const auto& step : steps) {
        const Matrix4 D = widget.drag(camera, start.x + step[0], start.y + step[1]);
        EXPECT_TRUE((D * c).approxEqual(c, 1e-12));  // turns about the centre
        EXPECT_TRUE((D * worldAxis).approxEqual(worldAxis, 1e-12));
        sum += angleOf(D);
        product = D * product;
    }
    // The drag rotation is held in the widget's own coordinates, so it is measured about
    // localAxis, while the increments above were measured about worldAxis.
    const Matrix4& Rd = widget.getDragRotation();
    const Vector3 x = axis == 1 ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
    const double total = std::atan2(x.cross(Rd * x).dot(localAxis), x.dot(Rd * x));
    // Rules out a drag that turns nothing, for which both angles would agree at zero.
    EXPECT_GT(std::fabs(sum), 0.05);
    EXPECT_NEAR(sum, total, 1e-9);
    const Matrix4 R = widget.getRotation();
    // R * Rd * R.transpose() carries the turn from the widget's coordinates to the world's, and
    // the two translations put it about the centre.
    EXPECT_TRUE(product.approxEqual(
        translation(c) * R * Rd * R.transpose() * translation(Point3(0, 0, 0) - c), 1e-9));
}

TEST_F(WidgetTest, PressOnNothingDragsNothing) {
    widget.press(camera, 5, 5);
    EXPECT_EQ(widget.getDragPart(), InteractiveWidget::kNoPart);
    EXPECT_TRUE(widget.drag(camera, 100, 100).approxEqual(Matrix4(), 1e-15));
    EXPECT_EQ(translationOf(widget.getTranslation()), Point3(0.2, -0.1, 0.3));
}

// hover returns true when the highlighted part or the rotation axis changes. The axis is worked
// out for the part that was highlighted before the event, so it trails by one move both on
// reaching a rod and on leaving it.
TEST_F(WidgetTest, HoverReportsHighlightChanges) {
    const Pixel arrow = pixelOfPart(camera, widget, 1);
    EXPECT_TRUE(widget.hover(camera, arrow.x, arrow.y));
    EXPECT_EQ(widget.getHoverPart(), 1);
    EXPECT_FALSE(widget.hover(camera, arrow.x + 1, arrow.y));

    // Onto the x rod's end: first the rod alone (rings shown, no circle chosen yet) ...
    const Pixel rod = pixelOfPart(camera, widget, 4);
    EXPECT_TRUE(widget.hover(camera, rod.x + 3, rod.y));
    EXPECT_EQ(widget.getHoverPart(), 4);
    EXPECT_EQ(widget.getRotationAxis(), -1);
    // ... then the next move chooses the circle.
    EXPECT_TRUE(widget.hover(camera, rod.x + 6, rod.y));
    const int axis = widget.getRotationAxis();
    EXPECT_TRUE(axis == 1 || axis == 2);
    EXPECT_FALSE(widget.hover(camera, rod.x + 7, rod.y));

    // Leaving: the axis is still asked of the rod, so it clears one move later.
    EXPECT_TRUE(widget.hover(camera, 2, 2));
    EXPECT_EQ(widget.getHoverPart(), InteractiveWidget::kNoPart);
    EXPECT_TRUE(widget.hover(camera, 3, 3));
    EXPECT_EQ(widget.getRotationAxis(), -1);
    // Part and axis are both cleared by now, so nothing is left to change.
    EXPECT_FALSE(widget.hover(camera, 4, 4));
}

TEST(WidgetRotationAxis, MouseDirectionFromTheRodEndPicksTheCircle) {
    // From the x rod's end, leaving along the screen image of y turns about z;
    // leaving along z (either way) turns about y.
    Camera camera = obliqueCamera();
    InteractiveWidget widget;
    widget.setSize(0.5);
    const Matrix4 M = widget.getScale();
    const Point3 e = InteractiveWidget::toScreen(camera, M * Point3(1.5, 0, 0));
    const Point3 alongY = InteractiveWidget::toScreen(camera, M * Point3(1.5, 0.1, 0));
    const Point3 alongZ = InteractiveWidget::toScreen(camera, M * Point3(1.5, 0, 0.1));
    const Pixel end = pixelOf(camera, e);
    // The rod has to be highlighted first, since chooseRotationAxis looks for a circle for the
    // highlighted part.
    widget.hover(camera, end.x, end.y);
    ASSERT_EQ(widget.getHoverPart(), 4);
    EXPECT_EQ(widget.chooseRotationAxis(camera, e + (alongY - e) * 3.0), 2);
    EXPECT_EQ(widget.chooseRotationAxis(camera, e + (alongZ - e) * 3.0), 1);
    EXPECT_EQ(widget.chooseRotationAxis(camera, e - (alongZ - e) * 3.0), 1);
}

TEST(WidgetTurning, TheRodsEndFollowsTheMouseAlongEitherCircle) {
    const Vector3 axes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    // Seen from three sides; each turning rod, leaving its end along each other axis's
    // screen image, both ways: moving along one axis turns about the third.
    Camera fromLeft = obliqueCamera();
    fromLeft.setEye(Point3(-5, 2, 4));
    fromLeft.setLookAt(Point3(0, 0, 0));
    Camera fromBelow = obliqueCamera();
    fromBelow.setEye(Point3(2, -3, 5));
    fromBelow.setLookAt(Point3(0, 0, 0));
    for (const Camera& camera : {obliqueCamera(), fromLeft, fromBelow})
        for (int part = 4; part <= 6; ++part) {
            const int rodAxis = part - 4;
            for (int along = 0; along < 3; ++along) {
                if (along == rodAxis) continue;
                for (double sign : {1.0, -1.0}) {
                    InteractiveWidget widget;
                    widget.setSize(0.5);
                    // The widget is unturned and at the origin, so its scale alone places the
                    // rod's end.
                    const Point3 end = widget.getScale() * InteractiveWidget::partPoint(part);
                    const Point3 e = InteractiveWidget::toScreen(camera, end);
                    Vector3 dir = InteractiveWidget::toScreen(camera, end + axes[along] * (0.05 * sign)) - e;
                    dir.normalize();
                    const Pixel at = pixelOf(camera, e);
                    // Six pixels a step; pixel rows grow downwards.
                    const int dx = static_cast<int>(std::lround(6 * dir.x));
                    const int dy = static_cast<int>(std::lround(-6 * dir.y));
                    const std::string what = "part " + std::to_string(part) + " along " +
                                             std::to_string(along) + (sign > 0 ? " +" : " -");
                    // The axis numbers 0, 1 and 2 add up to 3, so taking away the rod's and the
                    // direction's leaves the third: the x rod (0) leaving along y (1) turns about
                    // z, 3 - 0 - 1 = 2. The press is already one step off the end, which gives it
                    // a direction to choose by.
                    ASSERT_EQ(widget.press(camera, at.x + dx, at.y + dy), 3 - rodAxis - along) << what;
                    Matrix4 turned;
                    // The press was step 1, so the drags carry on from 2.
                    for (int step = 2; step <= 4; ++step)
                        turned = widget.drag(camera, at.x + step * dx, at.y + step * dy) * turned;
                    const Vector3 moved = InteractiveWidget::toScreen(camera, turned * end) - e;
                    // The dot product of the end's movement and the mouse's on screen; y is
                    // subtracted because dy counts rows downwards. Above zero means the end
                    // follows the mouse rather than running from it.
                    EXPECT_GT(moved.x * dx - moved.y * dy, 0) << what;
                }
            }
        }
}

TEST_F(WidgetTest, NoTurnWhenTheWidgetHasNoSizeOnScreen) {
    const Pixel start = pixelOfPart(camera, widget, 5);
    widget.press(camera, start.x, start.y);
    ASSERT_EQ(widget.getDragPart(), 5);
    // Dragged under a degenerate view (no view angle): no screen size to measure the turn by.
    Camera degenerate = camera;
    degenerate.setZoom(0);
    const Matrix4 D = widget.drag(degenerate, start.x + 30, start.y);
    // Measuring against a size of zero could bring in infinities or NaN. Both the increment and
    // the gathered rotation must stay the identity instead.
    EXPECT_TRUE(D.approxEqual(Matrix4(), 1e-12));
    EXPECT_TRUE(widget.getDragRotation().approxEqual(Matrix4(), 1e-12));
}

}  // namespace
