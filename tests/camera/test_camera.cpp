/*
 * Checks the Camera's matrices, its frame of right, up and look, and the ways of moving it. Most
 * tests begin with the start view, whose eye (3, 2, 6) is 7 away from the origin it looks at and
 * whose 90 degree angle makes the tangent of the half angle 1, so expected values can be worked
 * out by hand. The stored up from getUp() and the squared one from getUpVector(), called v here,
 * differ until rotateAroundFocus stores v as the new up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "camera/Camera.h"
#include "camera/CameraFixtures.h"

namespace {
const double kPi = 3.141592653589793;

void expectRows(const Matrix4& m, const double (&rows)[4][4], double eps) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m(r, c), rows[r][c], eps) << "element (" << r << ", " << c << ")";
}

using Key = bool HeldKeys::*;

// Member pointers let a table row name the key it presses; the other flags keep their defaults.
HeldKeys held(std::initializer_list<Key> keys) {
    HeldKeys held;
    for (Key key : keys) held.*key = true;
    return held;
}
}  // namespace

// The whole matrix is scaled by 1 / far: 1 / 30 = 0.0333333 for y, divided by the aspect 4 / 3 for
// x, which gives 0.025. The depth row is -1 / 29.9 and -0.1 / 29.9, with 29.9 the distance from
// near to far.
TEST(Camera, StartViewProjection) {
    const double rows[4][4] = {
        {0.025, 0, 0, 0}, {0, 0.0333333, 0, 0}, {0, 0, -0.0334448, -0.00334448}, {0, 0, -0.0333333, 0}};
    expectRows(startCamera().getProjection(), rows, 5e-7);
}

// The rows are right, v and the reversed look (3, 2, 6) / 7. The last column is minus the eye
// measured along each row, so -7 is the eye's distance from the origin. The tolerance covers the
// six decimals written here.
TEST(Camera, StartViewWorldToCamera) {
    const double rows[4][4] = {{0.894427, 0, -0.447214, 0},
                               {-0.127775, 0.958315, -0.255551, 0},
                               {0.428571, 0.285714, 0.857143, -7},
                               {0, 0, 0, 1}};
    expectRows(startCamera().getWorldToCamera(), rows, 5e-7);
}

TEST(Camera, NearAndFarPlanesMapToDepthZeroAndOne) {
    const Camera camera = startCamera();
    const Matrix4 m = camera.getProjection();
    // At 90 degrees the near plane's half height equals its distance, 0.1, and the half width is 4
    // / 3 of that. The product is divided by w: x becomes 0.025 * 0.13333 = 0.0033333, w is 0.1 /
    // 30, the same, so the result is 1.
    const Point3 nearCorner = m * Point3(0.1 * 4.0 / 3.0, 0.1, -0.1);
    const Point3 farCenter = m * Point3(0, 0, -30);
    expectNear(nearCorner, Point3(1, 1, 0), 1e-12);
    expectNear(farCenter, Point3(0, 0, 1), 1e-12);
}

TEST(Camera, ImagePlaneParametersShearAndShift) {
    Camera camera = startCamera();
    camera.setAspectRatio(2);
    camera.setSkew(0.5);
    // Expected are x = 2 + 0.5 - 0.25 = 2.25 and y = 1 + 0.5 = 1.5. The centre's z of 9 has no
    // effect on the result.
    camera.setCenterOfProjection(Point3(0.25, -0.5, 9));
    // A point that lands on the near top-right corner without the parameters.
    const Point3 p = camera.getProjection() * Point3(0.1 * 4.0 / 3.0, 0.1, -0.1);
    expectNear(p, Point3(2 * 1 + 0.5 * 1 - 0.25, 1 + 0.5, 0), 1e-12);
}

// The angle goes in as degrees and comes out in radians, and both vectors come back with length 1.
TEST(Camera, SettersStoreConvertedValues) {
    Camera camera;
    camera.setZoom(90);
    EXPECT_DOUBLE_EQ(camera.getViewAngle(), kPi / 2);
    camera.setWidthHeight(800, 600);
    EXPECT_DOUBLE_EQ(camera.getImageAspect(), 800.0 / 600.0);
    EXPECT_EQ(camera.getWidth(), 800);
    EXPECT_EQ(camera.getHeight(), 600);
    camera.setLook(Vector3(0, 0, -5));
    camera.setUp(Vector3(0, 3, 0));
    expectNear(camera.getLook(), Vector3(0, 0, -1), 1e-15);
    expectNear(camera.getUp(), Vector3(0, 1, 0), 1e-15);
}

// The plane and size checks keep an unconfigured camera usable: the aspect divides by the height,
// and the projection needs 0 < near < far.
TEST(Camera, FreshCameraHasNeutralImagePlane) {
    const Camera camera;
    EXPECT_EQ(camera.getEye(), Point3(0, 0, 0));
    EXPECT_EQ(camera.getSkew(), 0);
    EXPECT_EQ(camera.getAspectRatio(), 1);
    EXPECT_EQ(camera.getCenterOfProjection(), Point3(0, 0, 0));
    EXPECT_GT(camera.getHeight(), 0);
    EXPECT_GT(camera.getFarPlane(), camera.getNearPlane());
    EXPECT_GT(camera.getNearPlane(), 0);
}

TEST(Camera, FrameDirections) {
    const Camera camera = startCamera();
    expectNear(camera.getLookVector(), Vector3(-3, -2, -6) / 7.0, 1e-15);
    expectNear(camera.getRight(), Vector3(0.894427191, 0, -0.447213595), 1e-9);
    // The stored up (0, 1, 0) is not perpendicular to this slanting look; v is the part of it that
    // is, brought to length 1.
    const Vector3 v = camera.getUpVector();
    EXPECT_NEAR(v.dot(camera.getLookVector()), 0, 1e-15);
    EXPECT_NEAR(v.length(), 1, 1e-15);
    EXPECT_GT(v.y, 0.9);
}

TEST(Camera, FilmToWorldCenterAndCorner) {
    const Camera camera = startCamera();
    const Matrix4 film = camera.getFilmToWorld();
    const Point3 center = camera.getEye() + camera.getLookVector();
    expectNear(film * Point3(0, 0, -1), center, 1e-12);
    // Half of the 90 degree view angle: film corner (1, 1) lies this far up from the centre at
    // distance 1, and aspect times as far to the right.
    const double t = std::tan(kPi / 4);
    const Point3 corner =
        center + camera.getRight() * (camera.getImageAspect() * t) + camera.getUpVector() * t;
    expectNear(film * Point3(1, 1, -1), corner, 1e-12);
}

TEST(Camera, FilmToWorldIgnoresImagePlaneParameters) {
    Camera camera = startCamera();
    const Matrix4 before = camera.getFilmToWorld();
    camera.setSkew(0.3);
    camera.setAspectRatio(2);
    camera.setCenterOfProjection(Point3(0.2, 0.1, 0));
    camera.setNearFar(1, 2);
    EXPECT_TRUE(camera.getFilmToWorld().approxEqual(before, 1e-15));
}

// The camera keeps a direction, not the point looked at. Moving the eye to (10, 0, 5) leaves the
// look at (0, 0, -1); only the second setLookAt turns it.
TEST(Camera, LookAtUsesTheEyeCurrentAtTheCall) {
    Camera camera;
    camera.setEye(Point3(0, 0, 5));
    camera.setLookAt(Point3(0, 0, 0));
    camera.setEye(Point3(10, 0, 5));
    expectNear(camera.getLook(), Vector3(0, 0, -1), 1e-15);
    camera.setLookAt(Point3(0, 0, 5));
    expectNear(camera.getLook(), Vector3(-1, 0, 0), 1e-15);
}

TEST(Camera, SingleKeySteps) {
    struct Case {
        Key key;
        Vector3 eyeMove;  // in the start view's frame: x right, y stored up, z along look
    };
    const Case cases[] = {{&HeldKeys::forward, {0, 0, 0.05}}, {&HeldKeys::back, {0, 0, -0.05}},
                          {&HeldKeys::left, {-0.05, 0, 0}},   {&HeldKeys::right, {0.05, 0, 0}},
                          {&HeldKeys::up, {0, 0.05, 0}},      {&HeldKeys::down, {0, -0.05, 0}},
                          {&HeldKeys::turnLeft, {0, 0, 0}},   {&HeldKeys::turnRight, {0, 0, 0}},
                          {&HeldKeys::tiltUp, {0, 0, 0}},     {&HeldKeys::tiltDown, {0, 0, 0}}};
    for (const Case& c : cases) {
        Camera camera = startCamera();
        const Camera before = camera;
        camera.handleKeys(held({c.key}));
        const Vector3 right = before.getRight();
        // Up and down go along the stored up, not along v, so the eye rises straight even when the
        // view is tilted. The turning keys must leave it in place.
        const Vector3 expected =
            right * c.eyeMove.x + before.getUp() * c.eyeMove.y + before.getLook() * c.eyeMove.z;
        expectNear(camera.getEye() - before.getEye(), expected, 1e-12);
        expectNear(camera.getUp(), before.getUp(), 0);
    }
}

TEST(Camera, TurningKeys) {
    // Heading seen from above: a turn to the left is counter-clockwise about +y.
    auto heading = [](const Camera& c) { return std::atan2(-c.getLook().z, c.getLook().x); };
    const Camera start = startCamera();
    struct Case {
        Key key;
        const char* name;
        double headingChange;
        int pitchSign;
    };
    const Case cases[] = {{&HeldKeys::turnLeft, "turn left", 0.05, 0},
                          {&HeldKeys::turnRight, "turn right", -0.05, 0},
                          {&HeldKeys::tiltUp, "tilt up", 0, 1},
                          {&HeldKeys::tiltDown, "tilt down", 0, -1}};
    for (const Case& c : cases) {
        Camera camera = startCamera();
        camera.handleKeys(held({c.key}));
        EXPECT_NEAR(heading(camera) - heading(start), c.headingChange, 1e-9) << c.name;
        if (c.pitchSign == 0) {
            EXPECT_NEAR(camera.getLook().y, start.getLook().y, 1e-12) << c.name;
        } else {
            // The pitch axis is perpendicular to the look, so the angle between old and new look
            // is the full step. For a yaw of a slanting look it would be smaller, which is why the
            // heading is compared there.
            EXPECT_NEAR(std::acos(camera.getLook().dot(start.getLook())), 0.05, 1e-9) << c.name;
            EXPECT_EQ(camera.getLook().y > start.getLook().y, c.pitchSign > 0) << c.name;
        }
    }
}

TEST(Camera, HeldKeysCombine) {
    Camera camera = startCamera();
    camera.handleKeys(held({&HeldKeys::forward, &HeldKeys::back}));
    expectNear(camera.getEye(), Point3(3, 2, 6), 1e-15);

    // Left then Page Up in one call: yaw first, then pitch about the turned right axis.
    Camera both = startCamera();
    both.handleKeys(held({&HeldKeys::turnLeft, &HeldKeys::tiltUp}));
    Camera stepwise = startCamera();
    stepwise.rotateYaw(0.05);
    stepwise.rotatePitch(0.05);
    expectNear(both.getLook(), stepwise.getLook(), 1e-15);
    EXPECT_GT(both.getLook().y, startCamera().getLook().y);
    // Makes sure that the keys turned the view at all, since two untouched cameras would also
    // agree above.
    EXPECT_FALSE(both.getLook().approxEqual(startCamera().getLook(), 0.01));
}

TEST(Camera, PitchNeverChangesUp) {
    Camera camera = startCamera();
    // Ten steps add up to 3 radians, far more than a quarter turn.
    for (int i = 0; i < 10; ++i) camera.rotatePitch(0.3);
    expectNear(camera.getUp(), Vector3(0, 1, 0), 0);
}

TEST(Camera, RotateAroundFocusByZeroSquaresUp) {
    Camera camera;
    camera.setEye(Point3(3, 2, 6));
    camera.setLookAt(Point3(0, 0, 0));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(90);
    const Vector3 v = camera.getUpVector();
    // The distance 7 puts the pivot at the origin. Even with angle 0 the call stores v as the new
    // up, while eye and look stay.
    camera.rotateAroundFocus(0, 0, 7);
    expectNear(camera.getEye(), Point3(3, 2, 6), 1e-12);
    expectNear(camera.getLook(), Vector3(-3, -2, -6) / 7.0, 1e-12);
    expectNear(camera.getUp(), v, 1e-12);
}

TEST(Camera, RotateAroundFocusBehindReversesLook) {
    Camera camera = startCamera();
    // A negative distance puts the pivot behind the eye, at (6, 4, 12). The eye stays because the
    // angle is 0, and the look turns round to face the pivot.
    camera.rotateAroundFocus(1, 0, -7);
    expectNear(camera.getEye(), Point3(3, 2, 6), 1e-12);
    expectNear(camera.getLook(), Vector3(3, 2, 6) / 7.0, 1e-12);
}

TEST(Camera, RotateAroundFocusOrbitsThePivot) {
    Camera camera = startCamera();
    const Vector3 right = camera.getRight();
    camera.rotateAroundFocus(1, kPi / 2, 7);
    // A quarter turn about v carries the eye round to where the old right axis points.
    expectNear(camera.getEye(), Point3(0, 0, 0) + right * 7.0, 1e-12);
    expectNear(camera.getLook(), -right, 1e-12);
    EXPECT_NEAR(camera.getUp().dot(camera.getLook()), 0, 1e-15);

    Camera rolled = startCamera();
    // Axis 2 is the line of sight, which runs through both eye and pivot, so only the up direction
    // turns.
    rolled.rotateAroundFocus(2, kPi / 2, 7);
    expectNear(rolled.getEye(), Point3(3, 2, 6), 1e-12);
    expectNear(rolled.getUp(), -right, 1e-12);
}

TEST(Camera, RotateAroundFocusPivotFollowsCenterOfProjection) {
    Camera camera = startCamera();
    camera.setCenterOfProjection(Point3(0.2, -0.1, 0));
    camera.setSkew(0.3);
    camera.setAspectRatio(2);
    const double h = 7 * std::tan(kPi / 4);
    // Taken before the rotation, because right and v change with it. With h = 7 the pivot lies 0.2
    // * 7 / 2 + 0.03 = 0.73 along right and -0.7 along v from the origin. Only a rotation about
    // that very point is sure to keep the eye's distance.
    const Point3 pivot =
        Point3(0, 0, 0) + camera.getRight() * (0.2 * h / 2 - 0.3 * -0.1) + camera.getUpVector() * (-0.1 * h);
    const double distance = camera.getEye().distance(pivot);
    camera.rotateAroundFocus(0, 0.7, 7);
    EXPECT_NEAR(camera.getEye().distance(pivot), distance, 1e-12);
}

TEST(Camera, OtherAxisOnlySquaresUp) {
    Camera camera = startCamera();
    const Vector3 v = camera.getUpVector();
    // An axis other than 0, 1 or 2 turns nothing, whatever the angle, but up is still squared.
    camera.rotateAroundFocus(5, 1.0, 7);
    expectNear(camera.getEye(), Point3(3, 2, 6), 1e-12);
    expectNear(camera.getUp(), v, 1e-12);
}

TEST(Camera, CopyFromTakesEveryField) {
    Camera source = startCamera();
    source.setSkew(0.4);
    source.setAspectRatio(1.5);
    source.setCenterOfProjection(Point3(0.1, 0.2, 0));
    source.setWidthHeight(640, 480);
    Camera copy;
    copy.copyFrom(source);
    EXPECT_TRUE(copy.getProjection() == source.getProjection());
    EXPECT_TRUE(copy.getWorldToCamera() == source.getWorldToCamera());
    // 640 x 480 has the same aspect as 800 x 600, so the projection cannot show whether the size
    // was copied.
    EXPECT_EQ(copy.getWidth(), 640);
    EXPECT_EQ(copy.getHeight(), 480);
    EXPECT_EQ(copy.getCenterOfProjection(), source.getCenterOfProjection());
}
