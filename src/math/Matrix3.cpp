/*
 * Builds, multiplies, inverts and compares 3x3 matrices. Code that depends on position goes
 * through (r, k), which hides the column order of m_; elementwise work loops over m_ directly.
 * Products and transposes are formed in a new matrix, so an operand may be the same object as the
 * other. inverse is put together from transpose, scaling and determinant.
 */
#include "math/Matrix3.h"

#include "math/MatrixPrint.h"

Matrix3::Matrix3(const Vector3& r0, const Vector3& r1, const Vector3& r2) : m_() {
    const Vector3* rows[3] = {&r0, &r1, &r2};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) (*this)(r, k) = (*rows[r])[k];
}

Matrix3 fromColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    // The constructor takes rows, so the transpose is what turns the arguments into columns.
    return Matrix3(c0, c1, c2).transpose();
}

void Matrix3::identity() {
    // Diagonal element (r, r) is at index r + 3r = 4r, that is 0, 4 and 8.
    for (int i = 0; i < 9; ++i) m_[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

Vector3 Matrix3::operator*(const Vector3& v) const {
    Vector3 out;
    for (int r = 0; r < 3; ++r) out[r] = (*this)(r, 0) * v.x + (*this)(r, 1) * v.y + (*this)(r, 2) * v.z;
    return out;
}

Point3 Matrix3::operator*(const Point3& p) const {
    const Vector3 v = *this * Vector3(p.x, p.y, p.z);
    return Point3(v.x, v.y, v.z);
}

Matrix3 Matrix3::operator*(const Matrix3& n) const {
    Matrix3 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += (*this)(i, k) * n(k, j);
            out(i, j) = sum;
        }
    return out;
}

Matrix3& Matrix3::operator*=(double s) {
    for (double& e : m_) e *= s;
    return *this;
}

Matrix3 Matrix3::operator+(const Matrix3& n) const {
    Matrix3 out;
    for (int i = 0; i < 9; ++i) out.m_[i] = m_[i] + n.m_[i];
    return out;
}

Matrix3 Matrix3::transpose() const {
    Matrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) out(r, k) = (*this)(k, r);
    return out;
}

double Matrix3::determinant() const {
    const Matrix3& m = *this;
    return m(1, 2) * m(0, 1) * m(2, 0) + m(0, 0) * m(1, 1) * m(2, 2) + m(0, 2) * m(1, 0) * m(2, 1) -
           m(2, 0) * m(1, 1) * m(0, 2) - m(2, 1) * m(1, 2) * m(0, 0) - m(2, 2) * m(0, 1) * m(1, 0);
}

Matrix3 Matrix3::inverse() const {
    const Matrix3& m = *this;
    // Determinant of the 2x2 block where rows i1, i2 meet columns j1, j2.
    auto minor = [&m](int i1, int i2, int j1, int j2) {
        return m(i1, j1) * m(i2, j2) - m(i1, j2) * m(i2, j1);
    };
    // Cofactor (r, k) uses the rows and columns other than r and k, in order; the sign
    // alternates with r + k.
    static const int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    Matrix3 cofactors;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            const double sign = ((r + k) % 2 == 0) ? 1.0 : -1.0;
            // For (0, 1) the sign is -1 and the block is rows 1, 2 by columns 0, 2, giving -(m(1,
            // 0) * m(2, 2) - m(1, 2) * m(2, 0)).
            cofactors(r, k) = sign * minor(others[r][0], others[r][1], others[k][0], others[k][1]);
        }
    Matrix3 out = cofactors.transpose();
    out *= 1.0 / determinant();
    return out;
}

// Exact comparison: a matrix holding a NaN is unequal even to itself.
bool Matrix3::operator==(const Matrix3& n) const {
    for (int i = 0; i < 9; ++i)
        if (m_[i] != n.m_[i]) return false;
    return true;
}

bool Matrix3::approxEqual(const Matrix3& n, double eps) const {
    for (int i = 0; i < 9; ++i) {
        const double d = m_[i] - n.m_[i];
        // Written as a negated range so that a NaN difference counts as unequal. The bounds are
        // strict, so an eps of 0 matches nothing.
        if (!(-eps < d && d < eps)) return false;
    }
    return true;
}

void Matrix3::print() const { math_detail::printMatrix(m_, 3); }
