/*
 * Checks how stepSequence animates a camera and how cameraReport prints it. The caller owns the
 * frame counter: an animated sequence first advances it, going from 249 back to 0, and then sets
 * the camera from the new number alone. A test therefore starts one frame before the one it wants
 * to see. The fixed and keyboard sequences set the counter to 0 instead, and the remaining choices
 * leave both counter and camera alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraFixtures.h"
#include "camera/CameraSequence.h"

namespace {
const double kPi = 3.141592653589793;
const HeldKeys noKeys;

double degrees(double radians) { return radians * 180.0 / kPi; }
}  // namespace

TEST(CameraSequence, EyePositionFirstStep) {
    Camera camera = startCamera();
    int frame = 0;
    stepSequence(kSequenceEyePosition, frame, camera, noKeys);
    EXPECT_EQ(frame, 1);
    // One frame is 1 / 250 of a full turn, 2 pi / 250. The eye circles once at radius 6 while its
    // height swings four times.
    const double a = kPi / 125;
    expectNear(camera.getEye(), Point3(6 * std::cos(a), std::sin(4 * a), 6 * std::sin(a)), 1e-15);
    expectNear(camera.getLookVector(), (Point3(0, 0, 0) - camera.getEye()) / camera.getEye().length(), 1e-15);
    EXPECT_NE(cameraReport(camera, frame, 1).find("Frame # 1 of sequence 1:\n"), std::string::npos);
}

TEST(CameraSequence, ZoomPeaksHalfWay) {
    Camera camera = startCamera();
    int frame = 124;
    stepSequence(kSequenceZoom, frame, camera, noKeys);
    EXPECT_EQ(frame, 125);
    EXPECT_NEAR(degrees(camera.getViewAngle()), 120, 1e-12);
    // The step from 249 wraps to frame 0, where the angle is at its narrow end.
    frame = 249;
    stepSequence(kSequenceZoom, frame, camera, noKeys);
    EXPECT_EQ(frame, 0);
    EXPECT_NEAR(degrees(camera.getViewAngle()), 5, 1e-12);
}

TEST(CameraSequence, NearFarSweep) {
    struct Case {
        int frame;
        double nearPlane, farPlane;
    };
    // In each half of the sweep one plane moves by 57.6 * t * (1 - t), with t running from 0 to 1
    // over 125 frames. Frame 62 has t = 0.496 and moves near; frame 187 is 62 frames into the
    // second half and moves far. The largest shift is 14.4, so near stays at most 14.9 below far
    // at 15, and far at least 0.6 above near at 0.5.
    const Case cases[] = {{62, 0.5 + (1 - 0.496) * 57.6 * 0.496, 15},
                          {125, 0.5, 15},
                          {187, 0.5, 15 - (1 - 0.496) * 57.6 * 0.496}};
    for (const Case& c : cases) {
        Camera camera = startCamera();
        int frame = c.frame - 1;
        stepSequence(kSequenceNearFar, frame, camera, noKeys);
        EXPECT_EQ(frame, c.frame);
        EXPECT_NEAR(camera.getNearPlane(), c.nearPlane, 1e-12) << c.frame;
        EXPECT_NEAR(camera.getFarPlane(), c.farPlane, 1e-12) << c.frame;
    }
    // Ties the formula in the table to plain numbers.
    EXPECT_NEAR(0.5 + (1 - 0.496) * 57.6 * 0.496, 14.899, 1e-3);
    EXPECT_NEAR(15 - (1 - 0.496) * 57.6 * 0.496, 0.601, 1e-3);
}

TEST(CameraSequence, WrapsAfterOneSweepAndRepeatsExactly) {
    for (int sequence :
         {kSequenceEyePosition, kSequenceFocusPoint, kSequenceZoom, kSequenceRoll, kSequenceNearFar}) {
        Camera camera = startCamera();
        int frame = 17;
        stepSequence(sequence, frame, camera, noKeys);
        const std::string first = cameraReport(camera, frame, sequence);
        // One whole sweep more must end on frame 18 with the same printed matrices, so nothing may
        // add up from step to step.
        for (int i = 0; i < kSequenceFrames; ++i) stepSequence(sequence, frame, camera, noKeys);
        EXPECT_EQ(frame, 18);
        EXPECT_EQ(cameraReport(camera, frame, sequence), first) << sequence;
    }
}

TEST(CameraSequence, RollTurnsUpAboutZ) {
    Camera camera = startCamera();
    int frame = 0;
    stepSequence(kSequenceRoll, frame, camera, noKeys);
    // 1.44 degrees, the turn of up about z in one frame.
    const double a = kPi / 125;
    expectNear(camera.getUp(), Vector3(-std::sin(a), std::cos(a), 0), 1e-15);
}

TEST(CameraSequence, FocusPointCircles) {
    Camera camera = startCamera();
    int frame = 0;
    stepSequence(kSequenceFocusPoint, frame, camera, noKeys);
    const double a = kPi / 125;
    expectNear(camera.getEye(), Point3(0, 2, 0), 0);
    // The eye stands still at height 2 while the point it looks at runs round a circle of radius
    // 3.5 in the plane y = 0.
    const Vector3 toFocus = Point3(3.5 * std::cos(a), 0, 3.5 * std::sin(a)) - Point3(0, 2, 0);
    expectNear(camera.getLook(), toFocus / toFocus.length(), 1e-15);
}

TEST(CameraSequence, FixedAndKeyboardResetTheFrameAndRestoreOrFly) {
    Camera camera = startCamera();
    camera.setSkew(0.5);
    camera.setAspectRatio(3);
    camera.setCenterOfProjection(Point3(1, 1, 0));
    camera.setEye(Point3(9, 9, 9));
    int frame = 40;
    stepSequence(kSequenceFixed, frame, camera, noKeys);
    EXPECT_EQ(frame, 0);
    // Equal reports mean that both matrices are back to the start view as printed, so the changed
    // skew, aspect ratio, centre and eye are all undone.
    EXPECT_EQ(cameraReport(camera, 0, 0), cameraReport(startCamera(), 0, 0));

    frame = 40;
    HeldKeys forward;
    forward.forward = true;
    stepSequence(kSequenceKeyboard, frame, camera, forward);
    EXPECT_EQ(frame, 0);
    // The step before restored the start view, so the flight begins at (3, 2, 6) and goes 0.05
    // along the unit look.
    expectNear(camera.getEye(), Point3(3, 2, 6) + Vector3(-3, -2, -6) / 7.0 * 0.05, 1e-15);
}

TEST(CameraSequence, IBarAndNoItemChangeNothing) {
    // All ten keys are held, so a sequence that listened to them would show it. Opposite keys can
    // cancel out, but the counter and the skew are compared as well.
    const HeldKeys allKeys{true, true, true, true, true, true, true, true, true, true};
    // The cast gives the list a single element type; an enumerator and an int could not be deduced
    // together.
    for (int sequence : {static_cast<int>(kSequenceIBar), -1}) {
        Camera camera = startCamera();
        camera.setSkew(0.25);
        int frame = 40;
        stepSequence(sequence, frame, camera, allKeys);
        EXPECT_EQ(frame, 40);
        EXPECT_EQ(camera.getSkew(), 0.25);
        EXPECT_EQ(camera.getEye(), Point3(3, 2, 6));
    }
}

TEST(CameraSequence, StartReportText) {
    const std::string rule(47, '-');
    const std::string expected = rule + "\n" +
                                 "Frame # 0 of sequence 0:\n"
                                 "Projection matrix\n"
                                 "(0.025, 0, 0, 0)\n"
                                 "(0, 0.0333333, 0, 0)\n"
                                 "(0, 0, -0.0334448, -0.00334448)\n"
                                 "(0, 0, -0.0333333, 0)\n"
                                 "\n"
                                 "World to Camera\n"
                                 "(0.894427, 0, -0.447214, 0)\n"
                                 "(-0.127775, 0.958315, -0.255551, @)\n"
                                 "(0.428571, 0.285714, 0.857143, -7)\n"
                                 "(0, 0, 0, 1)\n"
                                 "\n" +
                                 rule + "\n\n";
    // The eye lies on the plane through the origin normal to v, so that element is 0 up to rounding.
    std::string report = cameraReport(startCamera(), 0, 0);
    const std::string rowStart = "(-0.127775, 0.958315, -0.255551, ";
    const size_t at = report.find(rowStart);
    // Must stop the test here, because the positions below are worked out from it.
    ASSERT_NE(at, std::string::npos);
    const size_t begin = at + rowStart.size(), end = report.find(')', begin);
    const std::string residue = report.substr(begin, end - begin);
    EXPECT_LT(std::fabs(std::stod(residue)), 1e-12) << residue;
    report.replace(begin, end - begin, "@");
    EXPECT_EQ(report, expected);
}
