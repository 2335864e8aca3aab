#pragma once

#include "math/Vector2.h"

// A pixel position. Points and vectors are kept apart: a point moves by a vector,
// and the difference of two points is a vector.
class Point2 {
public:
    int x = 0, y = 0;

    constexpr Point2() = default;
    constexpr Point2(int x_, int y_) : x(x_), y(y_) {}

    int& operator[](int i) { return i == 0 ? x : y; }
    int operator[](int i) const { return i == 0 ? x : y; }

    Point2& operator+=(const Vector2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Point2& operator-=(const Vector2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Point2& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    Point2 operator+(const Vector2& v) const { return Point2(x + v.x, y + v.y); }
    Point2 operator-(const Vector2& v) const { return Point2(x - v.x, y - v.y); }
    Vector2 operator-(const Point2& q) const { return Vector2(x - q.x, y - q.y); }

    bool operator==(const Point2& q) const { return x == q.x && y == q.y; }
    bool operator!=(const Point2& q) const { return !(*this == q); }

    // "(x, y)" with no line break.
    void print() const;
};
