/*
 * Holds four doubles by value and treats w like the other components throughout: in arithmetic,
 * products, lengths and comparisons. Lengths go through dot() with the vector itself, and
 * normalize() scales by the result. Turning a homogeneous point back into a 3D one is therefore a
 * separate step, dividing by w.
 */
#pragma once

#include <cmath>

// A homogeneous 4-component vector, used with Matrix4.
class Vector4 {
public:
    double x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Indices 0 to 2 are x, y and z; every other value gives w.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    Vector4& operator+=(const Vector4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    Vector4& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }

    Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }
    Vector4 operator+(const Vector4& v) const { return Vector4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vector4 operator-(const Vector4& v) const { return Vector4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vector4 operator*(double s) const { return Vector4(x * s, y * s, z * s, w * s); }
    // Divides w as well, so dividing a point by its own w brings w to 1: (2, 4, 6, 2) / 2 is (1,
    // 2, 3, 1).
    Vector4 operator/(double s) const { return Vector4(x / s, y / s, z / s, w / s); }

    double dot(const Vector4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    double lengthSquared() const { return dot(*this); }
    double length() const { return std::sqrt(lengthSquared()); }
    // A zero vector becomes non-finite; callers that may hold one check first.
    void normalize() {
        // The length includes w, so this is not the homogeneous divide: (0, 0, 3, 4) has length 5
        // and becomes (0, 0, 0.6, 0.8).
        const double inv = 1.0 / length();
        x *= inv;
        y *= inv;
        z *= inv;
        w *= inv;
    }

    bool operator==(const Vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4& v) const { return !(*this == v); }
    // Each component must differ by strictly less than eps.
    bool approxEqual(const Vector4& v, double eps) const {
        for (int i = 0; i < 4; ++i) {
            const double d = (*this)[i] - v[i];
            // A NaN difference makes both comparisons false, and the negation turns that into a
            // mismatch.
            if (!(-eps < d && d < eps)) return false;
        }
        return true;
    }

    // "x y z w" and a line break.
    void print() const;
};
