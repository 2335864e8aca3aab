#pragma once

#include "math/Point3.h"
#include "math/Vector3.h"

// A 3x3 matrix stored column by column: element (r, k) at index r + 3k.
class Matrix3 {
public:
    Matrix3() { identity(); }
    // The arguments are the rows.
    Matrix3(const Vector3& r0, const Vector3& r1, const Vector3& r2);

    double& operator()(int r, int k) { return m_[r + 3 * k]; }
    double operator()(int r, int k) const { return m_[r + 3 * k]; }
    const double* data() const { return m_; }
    double* data() { return m_; }

    void identity();
    Vector3 row(int i) const { return Vector3((*this)(i, 0), (*this)(i, 1), (*this)(i, 2)); }
    Vector3 column(int j) const { return Vector3((*this)(0, j), (*this)(1, j), (*this)(2, j)); }

    Vector3 operator*(const Vector3& v) const;
    // The same sums on the coordinates; no homogeneous division in 3x3.
    Point3 operator*(const Point3& p) const;
    Matrix3 operator*(const Matrix3& n) const;
    Matrix3& operator*=(double s);
    Matrix3 operator+(const Matrix3& n) const;

    Matrix3 transpose() const;
    double determinant() const;
    // Adjugate over determinant; a singular matrix gives non-finite elements.
    Matrix3 inverse() const;

    bool operator==(const Matrix3& n) const;
    bool operator!=(const Matrix3& n) const { return !(*this == n); }
    bool approxEqual(const Matrix3& n, double eps) const;

    // Rows on three lines: "( a, b, c" ... "  g, h, i)".
    void print() const;

private:
    double m_[9];
};

// The arguments are the columns.
Matrix3 fromColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2);
