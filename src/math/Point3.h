/*
 * Gives positions their own arithmetic, distinct from that of vectors. Subtracting two points
 * yields a Vector3, while adding or subtracting a Vector3 yields another point, so mixing them up
 * fails to compile. Distances are built on that difference, and the code is inline apart from
 * print.
 */
#pragma once

#include <cmath>

#include "math/Vector3.h"

// A position in space. There is deliberately no point + point.
class Point3 {
public:
    double x = 0, y = 0, z = 0;

    constexpr Point3() = default;
    constexpr Point3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // An index other than 0 or 1 selects z; there is no range check.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Point3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Point3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // Scales about the origin.
    Point3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    Vector3 operator-(const Point3& q) const { return Vector3(x - q.x, y - q.y, z - q.z); }
    Point3 operator+(const Vector3& v) const { return Point3(x + v.x, y + v.y, z + v.z); }
    Point3 operator-(const Vector3& v) const { return Point3(x - v.x, y - v.y, z - v.z); }

    // Skips the square root, which is enough for comparing distances with one another.
    double distanceSquared(const Point3& q) const { return (*this - q).lengthSquared(); }
    double distance(const Point3& q) const { return std::sqrt(distanceSquared(q)); }
    double lengthSquared() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(lengthSquared()); }

    bool operator==(const Point3& q) const { return x == q.x && y == q.y && z == q.z; }
    bool operator!=(const Point3& q) const { return !(*this == q); }
    // Each coordinate must differ by strictly less than eps.
    bool approxEqual(const Point3& q, double eps) const {
        for (int i = 0; i < 3; ++i) {
            const double d = (*this)[i] - q[i];
            // The negated range makes a NaN difference count as unequal.
            if (!(-eps < d && d < eps)) return false;
        }
        return true;
    }

    // "x y z" and a line break.
    void print() const;
};
