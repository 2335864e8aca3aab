#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

// A placement of an object in its parent's space: the matrix M (object to
// parent), its inverse and the normal matrix (the inverse transposed; only its
// 3x3 part is used) kept together by every operation, so no caller can change
// one without the others. Each operation computes the inverse and the normal
// matrix from the factor's own exact inverse, not by inverting M again.
class Transform {
public:
    Transform() = default;  // the identity

    const Matrix4& matrix() const { return m; }
    const Matrix4& inverse() const { return inv; }
    const Matrix4& normalMatrix() const { return n; }

    // These apply a factor in object space, before what is there: M becomes M * X.
    void rotate(const Vector3& axis, double radians);
    void translate(const Vector3& offset);
    void scale(const Vector3& factors);
    // Any matrix, inverted as a whole; a singular one leaves non-finite inverses.
    void multiply(const Matrix4& X);

    // Moves the whole placement in parent space: M becomes D * M.
    void applyInParent(const Matrix4& D);
    // The placement as seen from a parent placed by P, whose inverse is Pinv: P * M.
    Transform placedIn(const Matrix4& P, const Matrix4& Pinv) const;

private:
    Matrix4 m;
    Matrix4 inv;
    Matrix4 n;
};
