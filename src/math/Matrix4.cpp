/*
 * Provides 4x4 arithmetic in which directions, points and four-component vectors each have their
 * own product. The sum and difference operators copy the left side and call the compound forms,
 * whereas *= is built on the plain product. inverse reduces rows on a working copy, and
 * isUniformScaling inspects the columns of the upper 3x3 part.
 */
#include "math/Matrix4.h"

#include <cmath>
#include <utility>

#include "math/MatrixPrint.h"

Matrix4::Matrix4(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3) : m_() {
    const Vector4* rows[4] = {&r0, &r1, &r2, &r3};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) (*this)(r, k) = (*rows[r])[k];
}

Matrix4::Matrix4(const Vector3& r0, const Vector3& r1, const Vector3& r2)
    : Matrix4(Vector4(r0.x, r0.y, r0.z, 0), Vector4(r1.x, r1.y, r1.z, 0), Vector4(r2.x, r2.y, r2.z, 0),
              Vector4(0, 0, 0, 1)) {}

void Matrix4::identity() {
    // Diagonal element (r, r) is at index r + 4r = 5r: 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i) m_[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

Vector4 Matrix4::row(int i) const {
    return Vector4((*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3));
}

Vector4 Matrix4::column(int j) const {
    return Vector4((*this)(0, j), (*this)(1, j), (*this)(2, j), (*this)(3, j));
}

Vector3 Matrix4::operator*(const Vector3& v) const {
    const Matrix4& m = *this;
    return Vector3(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
                   m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                   m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
}

Point3 Matrix4::operator*(const Point3& p) const {
    const Vector4 h = *this * Vector4(p.x, p.y, p.z, 1.0);
    // With a last row of (0, 0, 0, 1), w is 1 and the division changes nothing. A w of 0 gives
    // infinite or NaN coordinates.
    return Point3(h.x / h.w, h.y / h.w, h.z / h.w);
}

Vector4 Matrix4::operator*(const Vector4& v) const {
    Vector4 out;
    for (int r = 0; r < 4; ++r)
        out[r] = (*this)(r, 0) * v.x + (*this)(r, 1) * v.y + (*this)(r, 2) * v.z + (*this)(r, 3) * v.w;
    return out;
}

Matrix4 Matrix4::operator+(const Matrix4& n) const {
    Matrix4 out = *this;
    out += n;
    return out;
}

Matrix4 Matrix4::operator-(const Matrix4& n) const {
    Matrix4 out = *this;
    out -= n;
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& n) const {
    Matrix4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(i, k) * n(k, j);
            out(i, j) = sum;
        }
    return out;
}

Matrix4& Matrix4::operator+=(const Matrix4& n) {
    for (int i = 0; i < 16; ++i) m_[i] += n.m_[i];
    return *this;
}

Matrix4& Matrix4::operator-=(const Matrix4& n) {
    for (int i = 0; i < 16; ++i) m_[i] -= n.m_[i];
    return *this;
}

Matrix4& Matrix4::operator*=(const Matrix4& n) {
    // The product reads all of *this, so it is formed aside first.
    *this = *this * n;
    return *this;
}

Matrix4 Matrix4::transpose() const {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) out(r, k) = (*this)(k, r);
    return out;
}

// Applies the same row operations to a and to result, which starts as the identity. Once a has
// been reduced to the identity, result holds the inverse.
Matrix4 Matrix4::inverse() const {
    Matrix4 a = *this;
    Matrix4 result;
    for (int k = 0; k < 4; ++k) {
        // Largest magnitude in the column; strictly greater, so the first of equals wins.
        int p = k;
        for (int i = k + 1; i < 4; ++i)
            if (std::fabs(a(i, k)) > std::fabs(a(p, k))) p = i;
        // Both matrices swap the same rows; swapping just one would break the link between them.
        if (p != k) {
            for (int n = 0; n < 4; ++n) {
                std::swap(a(p, n), a(k, n));
                std::swap(result(p, n), result(k, n));
            }
        }
        const double inv = 1.0 / a(k, k);
        for (int n = 0; n < 4; ++n) {
            a(k, n) *= inv;
            result(k, n) *= inv;
        }
        for (int j = 0; j < 4; ++j) {
            // The pivot row now has 1 in column k, so subtracting it from itself would wipe it
            // out.
            if (j == k) continue;
            // Copied before the inner loop, because a(j, k) is itself overwritten when n reaches k
            // and the later columns still need the old value.
            const double b = a(j, k);
            for (int n = 0; n < 4; ++n) {
                result(j, n) -= b * result(k, n);
                a(j, n) -= b * a(k, n);
            }
        }
    }
    return result;
}

bool Matrix4::operator==(const Matrix4& n) const {
    for (int i = 0; i < 16; ++i)
        if (m_[i] != n.m_[i]) return false;
    return true;
}

bool Matrix4::approxEqual(const Matrix4& n, double eps) const {
    for (int i = 0; i < 16; ++i) {
        const double d = m_[i] - n.m_[i];
        // A NaN difference fails this test, so it counts as unequal.
        if (!(-eps < d && d < eps)) return false;
    }
    return true;
}

void Matrix4::print() const { math_detail::printMatrix(m_, 4); }

// The columns are the images of the three axes, so a uniform scaling needs them equally long and
// mutually perpendicular. A diagonal of 2, 2, 2 passes with scale 2; 2, 2, 3 fails on l0 - l2.
bool isUniformScaling(const Matrix4& M, double& scale) {
    const Vector3 c0(M(0, 0), M(1, 0), M(2, 0)), c1(M(0, 1), M(1, 1), M(2, 1)), c2(M(0, 2), M(1, 2), M(2, 2));
    const double l0 = c0.length(), l1 = c1.length(), l2 = c2.length();
    // Relative to the first column's length. Dot products grow with the square of the length, so
    // they are held against tolerance * l0. A zero first column makes the tolerance 0, and the
    // strict comparisons then return false.
    const double tolerance = 1e-9 * l0;
    // Set before the test, so the caller gets a value even when the result is false.
    scale = l0;
    return std::fabs(l0 - l1) < tolerance && std::fabs(l0 - l2) < tolerance &&
           std::fabs(c0.dot(c1)) < tolerance * l0 && std::fabs(c0.dot(c2)) < tolerance * l0 &&
           std::fabs(c1.dot(c2)) < tolerance * l0;
}
