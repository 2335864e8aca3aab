/*
 * Puts one Transform through a chain of operations and checks that its matrix, inverse and normal
 * matrix still belong together. The expected matrix is the same chain written out as a plain
 * product.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "math/Transform.h"
#include "math/Transforms.h"

namespace {

// Compares the upper-left 3x3 elements only, because transposing a 4x4 inverse moves its
// translation into the bottom row.
bool sameLinearPart(const Matrix4& a, const Matrix4& b, double eps) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a(r, c) - b(r, c)) > eps) return false;
    return true;
}

// Whatever is applied, the inverse and the normal matrix stay those of the matrix.
TEST(Transform, EveryOperationKeepsTheInverseAndTheNormalMatrix) {
    Transform t;
    t.translate(Vector3(1, -2, 3));
    t.rotate(Vector3(1, 2, 3), 0.7);
    t.scale(Vector3(2, 0.5, 4));
    Matrix4 skew;
    skew(0, 1) = 0.3;
    skew(2, 3) = -1;
    t.multiply(skew);
    t.applyInParent(rotation(Vector3(0, 1, 1), -1.1) * translation(Vector3(0.5, 0, 0)));
    // translate, rotate, scale and multiply append on the right in call order, whereas
    // applyInParent goes in front of all of them.
    const Matrix4 expected = rotation(Vector3(0, 1, 1), -1.1) * translation(Vector3(0.5, 0, 0)) *
                             translation(Vector3(1, -2, 3)) * rotation(Vector3(1, 2, 3), 0.7) *
                             scaling(2, 0.5, 4) * skew;
    EXPECT_TRUE(t.matrix().approxEqual(expected, 1e-12));
    EXPECT_TRUE((t.matrix() * t.inverse()).approxEqual(Matrix4(), 1e-12));
    EXPECT_TRUE(sameLinearPart(t.normalMatrix(), t.matrix().inverse().transpose(), 1e-12));

    const Matrix4 P = translation(Vector3(0, 0, -3)) * scaling(1, 2, 1);
    // The parent's inverse is passed in alongside P, and must match it for placed.inverse() to
    // hold.
    const Transform placed = t.placedIn(P, P.inverse());
    EXPECT_TRUE(placed.matrix().approxEqual(P * t.matrix(), 1e-12));
    EXPECT_TRUE((placed.matrix() * placed.inverse()).approxEqual(Matrix4(), 1e-12));
    EXPECT_TRUE(sameLinearPart(placed.normalMatrix(), placed.matrix().inverse().transpose(), 1e-12));
}

}  // namespace
