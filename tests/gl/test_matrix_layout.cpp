/*
 * Shows that the numbers of a Matrix4 can go to GL as they lie in memory: a loaded translation
 * moves drawn pixels, and GL's product of two loaded matrices equals the C++ product taken in the
 * same order.
 */
#include <gtest/gtest.h>

#include "gl/GlTestContext.h"
#include "math/Math.h"

namespace {

// GL keeps its own matrices in single precision.
constexpr double kGlTolerance = 1e-5;

TEST(MatrixLayout, LoadedTranslationMovesGeometry) {
    GlTestContext gl(32, 32);
    glViewport(0, 0, 32, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 32, 0, 32, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(translation(Vector3(1, 2, 3)).data());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glRectd(0, 0, 1, 1);
    const auto pixels = gl.readPixels();
    // With one unit per pixel the moved square covers (1, 2) alone; (2, 1) would light up if x and
    // y were swapped.
    EXPECT_EQ(gl.at(pixels, 1, 2)[0], 255);
    EXPECT_EQ(gl.at(pixels, 0, 0)[0], 0);
    EXPECT_EQ(gl.at(pixels, 2, 1)[0], 0);
}

TEST(MatrixLayout, GlMultiplicationAgreesWithMatrixProduct) {
    GlTestContext gl(16, 16);
    const Matrix4 a = translation(Vector3(1, -2, 3)) * rotationY(0.4);
    const Matrix4 b = rotation(Vector3(1, 1, 0), 0.9) * scaling(2, 1, 0.5);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(a.data());
    glMultMatrixd(b.data());
    Matrix4 fromGl;
    glGetDoublev(GL_MODELVIEW_MATRIX, fromGl.data());
    EXPECT_TRUE(fromGl.approxEqual(a * b, kGlTolerance));
    // a and b do not commute, so a reversed product must fail.
    EXPECT_FALSE(fromGl.approxEqual(b * a, kGlTolerance));
}

}  // namespace
