/*
 * Checks the 3x3 and 4x4 matrix types, and the builders of translation, scaling, rotation and
 * basis matrices, against numbers worked out by hand. Matrices are constructed from rows but
 * stored by columns, so the samples have distinct entries that expose a mix-up of the two. Results
 * made of small whole numbers are compared exactly, while inverses and rotations go through
 * approxEqual with a small tolerance. A default-constructed matrix is the identity, and the tests
 * lean on that throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "math/Math.h"

// Readable failure messages: rows, not raw bytes.
void PrintTo(const Matrix4& m, std::ostream* os) {
    // GoogleTest finds PrintTo by argument-dependent lookup, so the overloads belong in the matrix
    // types' namespace, not in the anonymous one below.
    for (int r = 0; r < 4; ++r)
        *os << (r ? "; " : "") << m(r, 0) << " " << m(r, 1) << " " << m(r, 2) << " " << m(r, 3);
}
void PrintTo(const Matrix3& m, std::ostream* os) {
    for (int r = 0; r < 3; ++r) *os << (r ? "; " : "") << m(r, 0) << " " << m(r, 1) << " " << m(r, 2);
}

namespace {

const double kPi = std::acos(-1.0);

// Runs print and returns what it wrote to stdout. GoogleTest allows one stdout capture at a time,
// so calls must not be nested.
template <typename F>
std::string captured(F&& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// A matrix with no symmetry, so any row/column mix-up shows.
Matrix4 sample() {
    return Matrix4(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
}

TEST(Matrix4Layout, ElementsAreStoredColumnByColumn) {
    const Matrix4 m = sample();
    // Indices are (row, column) from zero, so (1, 2) is the 7 in the row 5 6 7 8. In storage it
    // sits at row + 4 * column = 1 + 4 * 2 = 9.
    EXPECT_EQ(m(1, 2), 7);
    EXPECT_EQ(m.data()[1 + 4 * 2], 7);
    EXPECT_EQ(m.data()[4], 2);  // (0, 1)
    EXPECT_EQ(m.row(2), Vector4(9, 10, 11, 12));
    EXPECT_EQ(m.column(1), Vector4(2, 6, 10, 14));
    EXPECT_EQ(m.transpose().row(1), Vector4(2, 6, 10, 14));
    EXPECT_EQ(m.transpose().transpose(), m);

    // The offset fills the last column, so stored by columns it lands in elements 12, 13 and 14.
    const Matrix4 t = translation(Vector3(1, 2, 3));
    EXPECT_EQ(t.data()[12], 1);
    EXPECT_EQ(t.data()[13], 2);
    EXPECT_EQ(t.data()[14], 3);
    EXPECT_EQ(translation(Point3(1, 2, 3)), t);

    Matrix4 w = m;
    // Writing through the call operator must reach the same storage: (3, 0) is element 3, where
    // row order would make it 12.
    w(3, 0) = -1;
    EXPECT_EQ(w.data()[3], -1);
    w.identity();
    EXPECT_EQ(w, Matrix4());
}

TEST(Matrix4Products, PointsDirectionsAndHomogeneousDivision) {
    const Matrix4 t = translation(Vector3(1, 2, 3));
    // A point counts as w = 1 and is moved, a direction as w = 0 and is not. With an explicit w of
    // 2 the offset counts twice: 1 + 2 * 1 = 3, 1 + 2 * 2 = 5, 1 + 2 * 3 = 7.
    EXPECT_EQ(t * Point3(1, 1, 1), Point3(2, 3, 4));
    EXPECT_EQ(t * Vector3(1, 1, 1), Vector3(1, 1, 1));
    EXPECT_EQ(t * Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0));
    EXPECT_EQ(t * Vector4(1, 1, 1, 2), Vector4(3, 5, 7, 2));

    Matrix4 half;
    // The point comes out with w = 2, and the product divides by it: (2, 4, -6) / 2 = (1, 2, -3).
    half(3, 3) = 2;
    EXPECT_EQ(half * Point3(2, 4, -6), Point3(1, 2, -3));

    // Rows, not columns, form each result component.
    EXPECT_EQ(sample() * Vector4(1, 0, 0, 1), Vector4(5, 13, 21, 29));
    // For a direction the fourth column drops out and nothing is divided: 1 + 2 + 3 = 6, 5 + 6 + 7
    // = 18, 9 + 10 + 11 = 30.
    EXPECT_EQ(sample() * Vector3(1, 1, 1), Vector3(6, 18, 30));
}

TEST(Matrix4Products, TimesEqualsMultipliesFromTheRight) {
    const Matrix4 a = translation(Vector3(1, 0, 0));
    const Matrix4 b = scaling(2.0);
    // If the two products were equal, the check below could not tell which side *= multiplies
    // from.
    ASSERT_NE(a * b, b * a);
    Matrix4 m = a;
    m *= b;
    EXPECT_EQ(m, a * b);
    // a * b scales first, then translates.
    EXPECT_EQ(m * Point3(1, 1, 1), Point3(3, 2, 2));

    Matrix4 self = sample();
    // Here the operand is also the target, so entries overwritten too early would spoil later
    // sums. Entry (0, 0) is 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13 = 90.
    self *= self;
    EXPECT_EQ(self, sample() * sample());
    EXPECT_EQ(self.row(0), Vector4(90, 100, 110, 120));
}

TEST(Matrix4Products, SumsAndDifferences) {
    const Matrix4 m = sample();
    Matrix4 s = m + Matrix4();
    // Adding the identity changes the diagonal alone: (0, 0) goes from 1 to 2, while (0, 1) was 2
    // already.
    EXPECT_EQ(s(0, 0), 2);
    EXPECT_EQ(s(0, 1), 2);
    EXPECT_EQ(s - Matrix4(), m);
    s -= m;
    EXPECT_EQ(s, Matrix4());
    s += m;
    EXPECT_EQ(s, m + Matrix4());
}

TEST(Matrix4Inverse, PivotsRowsAndInvertsExactly) {
    // The first column's largest entry is in row 2 and the (0, 0) entry is zero,
    // so elimination without the row swap would divide by zero.
    const Matrix4 m(Vector4(0, 2, 1, 0), Vector4(1, 0, 3, 0), Vector4(4, 1, 0, 0), Vector4(0, 0, 0, 1));
    const Matrix4 inv = m.inverse();
    EXPECT_TRUE((m * inv).approxEqual(Matrix4(), 1e-12));
    EXPECT_TRUE((inv * m).approxEqual(Matrix4(), 1e-12));
    // det = 25, so the exact inverse has these entries.
    const Matrix4 expected(Vector4(-3, 1, 6, 0) / 25.0, Vector4(12, -4, 1, 0) / 25.0,
                           Vector4(1, 8, -2, 0) / 25.0, Vector4(0, 0, 0, 1));
    EXPECT_TRUE(inv.approxEqual(expected, 1e-15));
    EXPECT_EQ(m(0, 1), 2);  // the original is untouched
}

TEST(Matrix4Inverse, UndoesComposedTransforms) {
    const Matrix4 m = translation(Vector3(3, -1, 2)) * rotation(Vector3(1, 2, 3), 0.7) * scaling(2, 0.5, 4);
    // The inverse of a product reverses the factors and inverts each one: scales become
    // reciprocals, the angle and the offset change sign.
    const Matrix4 expected =
        scaling(0.5, 2, 0.25) * rotation(Vector3(1, 2, 3), -0.7) * translation(Vector3(-3, 1, -2));
    EXPECT_TRUE(m.inverse().approxEqual(expected, 1e-12));
    const Point3 p(0.3, -7, 12);
    EXPECT_TRUE((m.inverse() * (m * p)).approxEqual(p, 1e-12));
}

TEST(Matrix4Inverse, SingularMatrixGivesNonFiniteElements) {
    // A zero y scale leaves no usable pivot. No error is reported, so a caller has to look for
    // non-finite elements; which of them are affected is left open here.
    const Matrix4 inv = scaling(1, 0, 1).inverse();
    bool anyNonFinite = false;
    for (int i = 0; i < 16; ++i) anyNonFinite = anyNonFinite || !std::isfinite(inv.data()[i]);
    EXPECT_TRUE(anyNonFinite);
}

TEST(Matrix4Compare, ApproxEqualIsStrict) {
    Matrix4 m;
    m(2, 3) = 0.5;
    // The difference is exactly 0.5, and a difference equal to the tolerance does not pass. With
    // tolerance 0 even a matrix compared with itself fails.
    EXPECT_FALSE(Matrix4().approxEqual(m, 0.5));
    EXPECT_TRUE(Matrix4().approxEqual(m, 0.75));
    EXPECT_FALSE(Matrix4().approxEqual(Matrix4(), 0.0));
    EXPECT_NE(Matrix4(), m);
}

TEST(Transforms, BuildersFillTheDocumentedRows) {
    EXPECT_EQ(scaling(Vector3(2, 3, 4)), Matrix4(Vector3(2, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 4)));
    EXPECT_EQ(scaling(2, 3, 4), scaling(Vector3(2, 3, 4)));
    EXPECT_EQ(scaling(5.0), scaling(5, 5, 5));
    const Matrix4 basis = basisMatrix(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    // The three vectors become rows, not columns, and the fourth row and column stay those of the
    // identity.
    EXPECT_EQ(basis.row(1), Vector4(4, 5, 6, 0));
    EXPECT_EQ(basis.row(3), Vector4(0, 0, 0, 1));
    EXPECT_EQ(basis.column(3), Vector4(0, 0, 0, 1));
}

TEST(Transforms, RotationsFollowTheRightHandRule) {
    struct Case {
        const char* name;
        Matrix4 m;
        Vector3 from, to;
    };
    const double q = kPi / 2;
    // A positive angle turns x to y about Z, y to z about X and z to x about Y. The axes of length
    // 5 and (1, 1, 1) need normalizing first, and reversing the X axis sends y to -z.
    const Case cases[] = {
        {"Z", rotationZ(q), {1, 0, 0}, {0, 1, 0}},
        {"X", rotationX(q), {0, 1, 0}, {0, 0, 1}},
        {"Y", rotationY(q), {0, 0, 1}, {1, 0, 0}},
        {"axis Z", rotation(Vector3(0, 0, 5), q), {1, 0, 0}, {0, 1, 0}},
        {"axis -X", rotation(Vector3(-1, 0, 0), q), {0, 1, 0}, {0, 0, -1}},
        // A third of a turn about the diagonal cycles the axes.
        {"axis diagonal", rotation(Vector3(1, 1, 1), 2 * kPi / 3), {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE((c.m * c.from).approxEqual(c.to, 1e-12)) << c.name;

    // The general axis formula must agree with the dedicated builders. The angles lie in different
    // quadrants, so the signs of sine and cosine vary.
    for (double angle : {0.3, -1.2, 2.5}) {
        EXPECT_TRUE(rotation(Vector3(1, 0, 0), angle).approxEqual(rotationX(angle), 1e-15)) << angle;
        EXPECT_TRUE(rotation(Vector3(0, 2, 0), angle).approxEqual(rotationY(angle), 1e-15)) << angle;
        EXPECT_TRUE(rotation(Vector3(0, 0, 1), angle).approxEqual(rotationZ(angle), 1e-15)) << angle;
    }
    // A rotation keeps the axis and is undone by its transpose.
    const Matrix4 r = rotation(Vector3(1, -2, 0.5), 1.1);
    Vector3 axis(1, -2, 0.5);
    EXPECT_TRUE((r * axis).approxEqual(axis, 1e-12));
    EXPECT_TRUE((r * r.transpose()).approxEqual(Matrix4(), 1e-12));
}

// A zero axis has no direction to normalize. The result is not a fallback to the identity, so
// callers must rule this axis out beforehand.
TEST(Transforms, ZeroAxisRotationIsNonFinite) { EXPECT_FALSE(std::isfinite(rotation(Vector3(), 1.0)(0, 0))); }

TEST(Matrix3Ops, InverseOfTheLineExample) {
    // Solving for the line through (0, 0) and (10, 5) whose coefficients sum to 1.
    const Matrix3 m(Vector3(0, 0, 1), Vector3(10, 5, 1), Vector3(1, 1, 1));
    EXPECT_DOUBLE_EQ(m.determinant(), 5.0);
    const Matrix3 inv = m.inverse();
    EXPECT_TRUE(inv.column(2).approxEqual(Vector3(-1, 2, 0), 1e-12));
    EXPECT_TRUE((m * inv).approxEqual(Matrix3(), 1e-12));
    EXPECT_TRUE((inv * m).approxEqual(Matrix3(), 1e-12));
}

TEST(Matrix3Ops, DeterminantAndInverseOfAGeneralMatrix) {
    const Matrix3 m(Vector3(2, -1, 0), Vector3(1, 3, 2), Vector3(0, 1, 4));
    EXPECT_DOUBLE_EQ(m.determinant(), 24.0);
    EXPECT_DOUBLE_EQ(m.transpose().determinant(), 24.0);
    // Each entry is a cofactor over the determinant; (0, 0) is (3 * 4 - 2 * 1) / 24 = 10 / 24.
    const Matrix3 expected(Vector3(10, 4, -2) / 24.0, Vector3(-4, 8, -4) / 24.0, Vector3(1, -2, 7) / 24.0);
    EXPECT_TRUE(m.inverse().approxEqual(expected, 1e-15));
    // Row 1 is twice row 0, so the determinant is zero.
    EXPECT_FALSE(
        std::isfinite(Matrix3(Vector3(1, 2, 3), Vector3(2, 4, 6), Vector3(0, 0, 1)).inverse()(0, 0)));
}

TEST(Matrix3Ops, RowsColumnsAndProducts) {
    const Matrix3 m(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    EXPECT_EQ(m(1, 2), 6);
    EXPECT_EQ(m.data()[1 + 3 * 2], 6);
    EXPECT_EQ(m.row(2), Vector3(7, 8, 9));
    EXPECT_EQ(m.column(0), Vector3(1, 4, 7));
    EXPECT_EQ(fromColumns(Vector3(1, 4, 7), Vector3(2, 5, 8), Vector3(3, 6, 9)), m);
    EXPECT_EQ(m.transpose().row(0), Vector3(1, 4, 7));
    EXPECT_EQ(m * Vector3(1, 0, -1), Vector3(-2, -2, -2));
    EXPECT_EQ(m * Point3(0, 1, 0), Point3(2, 5, 8));  // no division
    Matrix3 s = m + Matrix3();
    EXPECT_EQ(s.row(0), Vector3(2, 2, 3));
    s *= 2.0;
    EXPECT_EQ(s.row(2), Vector3(14, 16, 20));
    s.identity();
    EXPECT_EQ(s, Matrix3());
    EXPECT_FALSE(Matrix3().approxEqual(Matrix3(), 0.0));
}

TEST(MatrixPrinting, RowsWithOpeningAndClosingParentheses) {
    EXPECT_EQ(captured([] { Matrix4().print(); }),
              "( 1, 0, 0, 0\n"
              "  0, 1, 0, 0\n"
              "  0, 0, 1, 0\n"
              "  0, 0, 0, 1)\n");
    EXPECT_EQ(captured([] { Matrix3(Vector3(1, 2, 3), Vector3(4, 5.5, 6), Vector3(7, 8, -9)).print(); }),
              "( 1, 2, 3\n"
              "  4, 5.5, 6\n"
              "  7, 8, -9)\n");
}

}  // namespace
