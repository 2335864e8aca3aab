/*
 * Holds three doubles by value, with componentwise arithmetic, dot and cross products, and
 * lengths. Lengths and normalization all build on lengthSquared(), and the compound operators and
 * normalize() change the object in place while the others return new values. Nothing here checks
 * for a zero length or a zero divisor, so such input yields infinities or NaNs.
 */
#pragma once

#include <cmath>

class Vector3 {
public:
    double x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // Index 0 is x, 1 is y, and every other value gives z.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator+(const Vector3& v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    Vector3 operator*(double s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(double s) const { return Vector3(x / s, y / s, z / s); }

    double dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Right-handed, and order matters: (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and swapping the
    // two flips the sign. Parallel vectors give zero.
    Vector3 cross(const Vector3& v) const {
        return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    double lengthSquared() const { return x * x + y * y + z * z; }
    double length() const { return std::sqrt(lengthSquared()); }
    // A zero vector becomes non-finite; callers that may hold one check first.
    void normalize() {
        const double inv = 1.0 / length();
        x *= inv;
        y *= inv;
        z *= inv;
    }
    // A unit-length copy, under the same rule as normalize().
    Vector3 normalised() const {
        Vector3 v = *this;
        v.normalize();
        return v;
    }

    // Exact comparison, so rounding differences count and a vector holding a NaN is unequal even
    // to itself; approxEqual() is the tolerant test.
    bool operator==(const Vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3& v) const { return !(*this == v); }
    // Each component must differ by strictly less than eps.
    bool approxEqual(const Vector3& v, double eps) const {
        for (int i = 0; i < 3; ++i) {
            const double d = (*this)[i] - v[i];
            // Negated so that a NaN difference fails too, which includes two equal infinities.
            // With eps zero or negative nothing matches.
            if (!(-eps < d && d < eps)) return false;
        }
        return true;
    }

    // "x y z" and a line break.
    void print() const;
};

inline Vector3 operator*(double s, const Vector3& v) { return v * s; }
