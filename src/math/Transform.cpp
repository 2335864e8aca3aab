/*
 * Keeps a matrix m, its inverse inv and the normal matrix n, the inverse transpose for directions,
 * in step. A step X multiplies m from the right, so its inverse multiplies inv from the left: (m
 * X)^-1 = X^-1 m^-1.
 */
#include "math/Transform.h"

#include "math/Transforms.h"

void Transform::rotate(const Vector3& axis, double radians) {
    const Matrix4 X = rotation(axis, radians);
    m = m * X;
    inv = rotation(axis, -radians) * inv;
    // A rotation's inverse transpose is itself.
    n = n * X;
}

void Transform::translate(const Vector3& offset) {
    m = m * translation(offset);
    inv = translation(-offset) * inv;
    // Directions ignore translations, so the normal matrix stays.
}

void Transform::scale(const Vector3& factors) {
    // Each factor must be nonzero. The inverse is diagonal and equals its own transpose, so it
    // serves n unchanged.
    const Matrix4 Xinv = scaling(1.0 / factors.x, 1.0 / factors.y, 1.0 / factors.z);
    m = m * scaling(factors.x, factors.y, factors.z);
    inv = Xinv * inv;
    n = n * Xinv;
}

void Transform::multiply(const Matrix4& X) {
    const Matrix4 Xinv = X.inverse();
    m = m * X;
    inv = Xinv * inv;
    n = n * Xinv.transpose();
}

void Transform::applyInParent(const Matrix4& D) {
    m = D * m;
    inv = inv * D.inverse();
    n = inv.transpose();
}

// Pinv must be the inverse of P; it is used as given.
Transform Transform::placedIn(const Matrix4& P, const Matrix4& Pinv) const {
    Transform placed;
    placed.m = P * m;
    placed.inv = inv * Pinv;
    placed.n = Pinv.transpose() * n;
    return placed;
}
