/*
 * Holds two ints by value and works on them componentwise. Binary operators return new vectors,
 * while the compound ones change this object and return it for chaining. Arithmetic stays in int
 * except for scaling by a double and the length.
 */
#pragma once

#include <cmath>

// An integer displacement between pixels.
class Vector2 {
public:
    int x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(int x_, int y_) : x(x_), y(y_) {}

    // Index 0 is x; every other value gives y.
    int& operator[](int i) { return i == 0 ? x : y; }
    int operator[](int i) const { return i == 0 ? x : y; }

    Vector2& operator+=(const Vector2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2 operator+(const Vector2& v) const { return Vector2(x + v.x, y + v.y); }
    Vector2 operator-(const Vector2& v) const { return Vector2(x - v.x, y - v.y); }
    // Scaled in double precision, then truncated towards zero (not rounded).
    Vector2 operator*(double d) const { return Vector2(static_cast<int>(x * d), static_cast<int>(y * d)); }

    int dot(const Vector2& v) const { return x * v.x + y * v.y; }
    // The squares and their sum must fit in an int: with 32 bits, (40000, 30000) would need
    // 2,500,000,000, above the maximum of 2,147,483,647. length() converts only afterwards, so it
    // has the same limit.
    int lengthSquared() const { return x * x + y * y; }
    double length() const { return std::sqrt(static_cast<double>(lengthSquared())); }

    bool operator==(const Vector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2& v) const { return !(*this == v); }

    // "(x, y)" with no line break.
    void print() const;
};
