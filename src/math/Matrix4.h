#pragma once

#include "math/Point3.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

// A 4x4 matrix in OpenGL's element order: element (r, k) at index r + 4k, so
// data() goes to glLoadMatrixd / glMultMatrixd unchanged. Vectors are columns.
class Matrix4 {
public:
    Matrix4() { identity(); }
    // The arguments are the rows.
    Matrix4(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3);
    // Rows (r0, 0), (r1, 0), (r2, 0), (0, 0, 0, 1).
    Matrix4(const Vector3& r0, const Vector3& r1, const Vector3& r2);

    double& operator()(int r, int k) { return m_[r + 4 * k]; }
    double operator()(int r, int k) const { return m_[r + 4 * k]; }
    const double* data() const { return m_; }
    double* data() { return m_; }

    void identity();
    Vector4 row(int i) const;
    Vector4 column(int j) const;

    // Directions use the upper-left 3x3 only, so translations leave them alone.
    Vector3 operator*(const Vector3& v) const;
    // Transforms (p, 1) and divides by the resulting w.
    Point3 operator*(const Point3& p) const;
    Vector4 operator*(const Vector4& v) const;

    Matrix4 operator+(const Matrix4& n) const;
    Matrix4 operator-(const Matrix4& n) const;
    Matrix4 operator*(const Matrix4& n) const;
    Matrix4& operator+=(const Matrix4& n);
    Matrix4& operator-=(const Matrix4& n);
    // M becomes M * N: the argument multiplies from the right.
    Matrix4& operator*=(const Matrix4& n);

    Matrix4 transpose() const;
    // Gauss-Jordan with partial pivoting; a singular matrix gives non-finite elements.
    Matrix4 inverse() const;

    bool operator==(const Matrix4& n) const;
    bool operator!=(const Matrix4& n) const { return !(*this == n); }
    bool approxEqual(const Matrix4& n, double eps) const;

    // Rows on four lines: "( a, b, c, d" ... "  m, n, o, p)".
    void print() const;

private:
    double m_[16];
};

// Whether M's upper 3x3 is a rotation (or reflection) times one scale for
// every axis, within a relative 1e-9: then it keeps every shape's proportions.
// scale: the length of its first column.
bool isUniformScaling(const Matrix4& M, double& scale);
