/*
 * Shares the start view and the component-wise comparisons of the camera tests. gtest must be
 * included before this header, and an eps of 0 demands equality.
 */
#pragma once

#include "camera/Camera.h"

// The Camera mode's start view on an 800 x 600 canvas.
inline Camera startCamera() {
    Camera camera;
    camera.setEye(Point3(3, 2, 6));
    // Must follow setEye: the look direction is taken from the eye set so far.
    camera.setLookAt(Point3(0, 0, 0));
    camera.setUp(Vector3(0, 1, 0));
    camera.setZoom(90);
    camera.setNearFar(0.1, 30);
    camera.setWidthHeight(800, 600);
    return camera;
}

inline void expectNear(const Point3& actual, const Point3& expected, double eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

inline void expectNear(const Vector3& actual, const Vector3& expected, double eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
