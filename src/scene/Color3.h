#pragma once

// A colour of three single-precision channels, nominally 0 to 1 but never
// clamped here: the renderers sum and weight colours freely.
struct Color3 {
    float r = 0.0f, g = 0.0f, b = 0.0f;

    constexpr Color3() = default;
    constexpr Color3(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : b); }
    float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : b); }
    const float* data() const { return &r; }

    Color3& operator+=(const Color3& c) {
        r += c.r;
        g += c.g;
        b += c.b;
        return *this;
    }
    Color3 operator+(const Color3& c) const { return Color3(r + c.r, g + c.g, b + c.b); }
    // Component-wise product: a weight colour applied to incoming light.
    Color3 operator*(const Color3& c) const { return Color3(r * c.r, g * c.g, b * c.b); }
    Color3 operator*(float s) const { return Color3(r * s, g * s, b * s); }
    float average() const { return (r + g + b) / 3.0f; }

    bool operator==(const Color3& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const Color3& c) const { return !(*this == c); }
};

static_assert(sizeof(Color3) == 3 * sizeof(float), "Color3 must pack like a float[3] for GL calls");
