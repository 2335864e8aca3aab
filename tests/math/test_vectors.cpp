/*
 * Checks the point and vector types: which operations exist between them, their arithmetic, their
 * comparison with a tolerance and their printed form. The type rules are settled at compile time
 * through two detection traits, so breaking one stops the build rather than failing a test.
 * Two-component types hold whole numbers and the others floating point, which is why scaling is
 * tested separately for Vector2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>
#include <type_traits>
#include <utility>

#include "math/Math.h"

namespace {

// False unless the specialization below applies. When A + B does not compile, void_t drops that
// specialization silently, so a forbidden sum becomes a value to assert on instead of a compile
// error.
template <typename A, typename B, typename = void>
struct CanAdd : std::false_type {};
template <typename A, typename B>
struct CanAdd<A, B, std::void_t<decltype(std::declval<A>() + std::declval<B>())>> : std::true_type {};

// Works like CanAdd, asking whether A has a dot that accepts another A.
template <typename A, typename = void>
struct HasDot : std::false_type {};
template <typename A>
struct HasDot<A, std::void_t<decltype(std::declval<A>().dot(std::declval<A>()))>> : std::true_type {};

template <typename F>
std::string captured(F&& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

TEST(PointsAndVectors, PointsAndVectorsStayDistinct) {
    // Point minus point gives a vector, and point plus or minus vector a point. Adding two points,
    // or taking the dot product of points, must not compile.
    static_assert(std::is_same_v<decltype(Point3() - Point3()), Vector3>);
    static_assert(std::is_same_v<decltype(Point3() + Vector3()), Point3>);
    static_assert(std::is_same_v<decltype(Point2() - Point2()), Vector2>);
    static_assert(std::is_same_v<decltype(Point2() - Vector2()), Point2>);
    static_assert(!CanAdd<Point3, Point3>::value);
    static_assert(!CanAdd<Point2, Point2>::value);
    static_assert(!HasDot<Point3>::value);
    static_assert(HasDot<Vector3>::value && HasDot<Vector4>::value && HasDot<Vector2>::value);

    const Point3 p(1, 2, 3), q(4, 6, 3);
    EXPECT_EQ(q - p, Vector3(3, 4, 0));
    EXPECT_EQ(p + (q - p), q);
    // The offset between p and q is (3, 4, 0), hence the distance 5.
    EXPECT_DOUBLE_EQ(p.distance(q), 5.0);
    EXPECT_DOUBLE_EQ(p.distanceSquared(q), 25.0);
    EXPECT_EQ(Point2(5, 7) - Point2(2, 10), Vector2(3, -3));
}

TEST(PointsAndVectors, IndexReadsAndWritesTheNamedComponent) {
    Vector4 v(1, 2, 3, 4);
    // Indexing yields a reference, so the assignment changes the vector itself.
    v[3] = 9;
    v[0] = 7;
    EXPECT_EQ(v, Vector4(7, 2, 3, 9));
    Point3 p;
    p[1] = 5;
    EXPECT_EQ(p, Point3(0, 5, 0));
    Point2 q(3, 4);
    q[1] = -1;
    EXPECT_EQ(q[0], 3);
    EXPECT_EQ(q, Point2(3, -1));
}

TEST(Vector2Ops, TimesDoubleTruncatesTowardsZero) {
    struct Case {
        Vector2 v;
        double d;
        Vector2 expected;
    };
    // Negative components tell truncation from flooring: -3 * 0.5 = -1.5 gives -1, not -2. The
    // factor 0.99 tells it from rounding: 7 * 0.99 = 6.93 gives 6.
    const Case cases[] = {
        {{3, -3}, 0.5, {1, -1}},
        {{7, -7}, 0.99, {6, -6}},
        {{5, 2}, -0.5, {-2, -1}},
        {{10, 20}, 1.5, {15, 30}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v * c.d, c.expected) << c.v.x << "," << c.v.y << " * " << c.d;
}

TEST(Vector2Ops, IntegerArithmetic) {
    const Vector2 v(3, 4);
    EXPECT_DOUBLE_EQ(v.length(), 5.0);
    EXPECT_EQ(v.lengthSquared(), 25);
    EXPECT_EQ(v.dot(Vector2(-2, 5)), 14);
    EXPECT_EQ(-v, Vector2(-3, -4));
    Vector2 w = v;
    w *= 3;
    w -= Vector2(1, 1);
    EXPECT_EQ(w, Vector2(8, 11));
    Point2 p(1, 1);
    // (1, 1) + (3, 4) = (4, 5), then doubled to (8, 10).
    p += v;
    p *= 2;
    EXPECT_EQ(p, Point2(8, 10));
}

TEST(Vector3Ops, ArithmeticAndRightHandedCross) {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(x.cross(y), z);
    EXPECT_EQ(y.cross(z), x);
    EXPECT_EQ(z.cross(x), y);
    // The components are 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3.
    EXPECT_EQ(Vector3(1, 2, 3).cross(Vector3(4, 5, 6)), Vector3(-3, 6, -3));
    EXPECT_DOUBLE_EQ(Vector3(1, 2, 3).dot(Vector3(4, -5, 6)), 12.0);
    EXPECT_EQ(2.0 * Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(1, 2, 3) * 2.0, Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 6) / 2.0, Vector3(1, 2, 3));
    // The fourth component counts like the others: 1 + 2 + 3 + 4 * 2 = 14.
    EXPECT_DOUBLE_EQ(Vector4(1, 2, 3, 4).dot(Vector4(1, 1, 1, 2)), 14.0);
    EXPECT_DOUBLE_EQ(Vector4(1, 1, 1, 1).length(), 2.0);
}

TEST(Vector3Ops, NormalizeMakesUnitLengthAndZeroBecomesNonFinite) {
    Vector3 v(3, 0, 4);
    v.normalize();
    EXPECT_TRUE(v.approxEqual(Vector3(0.6, 0, 0.8), 1e-15));
    Vector4 w(0, 2, 0, 0);
    w.normalize();
    EXPECT_EQ(w, Vector4(0, 1, 0, 0));

    // normalize does not guard against length zero: 0 / 0 gives NaN, so callers must exclude zero
    // vectors themselves.
    Vector3 zero;
    zero.normalize();
    EXPECT_FALSE(std::isfinite(zero.x));
    Vector4 zero4;
    zero4.normalize();
    EXPECT_FALSE(std::isfinite(zero4.w));
}

TEST(ApproxEqual, ToleranceIsStrictOnEverySideAndComponent) {
    // Differences are exact binary fractions so "exactly eps apart" is exact.
    const Vector3 a(1, 1, 1);
    // One component lies above and one below, so a comparison that forgot the absolute value would
    // not be enough for the cases that follow.
    EXPECT_TRUE(a.approxEqual(Vector3(1.25, 0.75, 1), 0.5));
    EXPECT_FALSE(a.approxEqual(Vector3(1.5, 1, 1), 0.5));
    EXPECT_FALSE(a.approxEqual(Vector3(1, 0.5, 1), 0.5));
    EXPECT_FALSE(a.approxEqual(Vector3(1, 1, 2), 0.5));
    EXPECT_FALSE(a.approxEqual(a, 0.0));

    EXPECT_FALSE(Point3(0, 0, 0).approxEqual(Point3(0, 0, 0.5), 0.5));
    EXPECT_TRUE(Point3(0, 0, 0).approxEqual(Point3(0.25, -0.25, 0), 0.5));
    EXPECT_FALSE(Point3(1, 2, 3).approxEqual(Point3(1, 2, 3), 0.0));

    EXPECT_FALSE(Vector4(0, 0, 0, 0).approxEqual(Vector4(0, 0, 0, -0.5), 0.5));
    EXPECT_TRUE(Vector4(0, 0, 0, 0).approxEqual(Vector4(0.25, 0, 0, -0.25), 0.5));
}

TEST(Printing, FormatsOfPointsAndVectors) {
    // The two-component types print parentheses and no newline; the larger ones print bare numbers
    // and end the line.
    EXPECT_EQ(captured([] { Point2(1, -2).print(); }), "(1, -2)");
    EXPECT_EQ(captured([] { Vector2(-3, 4).print(); }), "(-3, 4)");
    EXPECT_EQ(captured([] { Point3(1, 2.5, -3).print(); }), "1 2.5 -3\n");
    // Default stream formatting keeps six significant digits and switches to an exponent for 1e7.
    EXPECT_EQ(captured([] { Vector3(1.0 / 3.0, 0, 1e7).print(); }), "0.333333 0 1e+07\n");
    EXPECT_EQ(captured([] { Vector4(1, 2, 3, 4).print(); }), "1 2 3 4\n");
    // The stream's current formatting applies.
    std::cout << std::fixed << std::setprecision(2);
    const std::string fixed = captured([] { Vector3(0.5, 1, 2).print(); });
    // std::cout is shared by the whole process, so its defaults are restored before the check;
    // otherwise later printing tests would see two fixed decimals.
    std::cout.unsetf(std::ios::floatfield);
    std::cout << std::setprecision(6);
    EXPECT_EQ(fixed, "0.50 1.00 2.00\n");
}

}  // namespace
