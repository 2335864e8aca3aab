/*
 * Does arithmetic on four floats at once and turns sign tests into 4-bit masks. testPacket loads
 * one coordinate of four triangles into each F4, builds edge functions from them, then combines
 * the masks to choose which lanes to finish in double. Both versions offer the same operations, so
 * callers compile unchanged.
 */
#pragma once

#include <algorithm>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace accel {

// Four lanes of floats: SSE where the target has it (every x86-64), plain arrays elsewhere.
#if defined(__SSE2__)
struct F4 {
    __m128 v;
    // p must be 16-byte aligned or the load can fault, hence alignas(16) on TrianglePacket; store
    // needs the same.
    static F4 load(const float* p) { return {_mm_load_ps(p)}; }
    static F4 all(float x) { return {_mm_set1_ps(x)}; }
    void store(float* p) const { _mm_store_ps(p, v); }
    friend F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    // Bit k set where lane k compares true; NaN compares false.
    friend int positive(F4 a) { return _mm_movemask_ps(_mm_cmpgt_ps(a.v, _mm_setzero_ps())); }
    // A lane at 0 or NaN sets no bit here or in positive, which marks an undecided edge.
    friend int negative(F4 a) { return _mm_movemask_ps(_mm_cmplt_ps(a.v, _mm_setzero_ps())); }
};
#else
struct F4 {
    float v[4];
    static F4 load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    static F4 all(float x) { return {{x, x, x, x}}; }
    void store(float* p) const { std::copy(v, v + 4, p); }
    template <typename Op>
    static F4 map(F4 a, F4 b, Op op) {
        return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
    }
    friend F4 operator+(F4 a, F4 b) {
        return map(a, b, [](float x, float y) { return x + y; });
    }
    friend F4 operator-(F4 a, F4 b) {
        return map(a, b, [](float x, float y) { return x - y; });
    }
    friend F4 operator*(F4 a, F4 b) {
        return map(a, b, [](float x, float y) { return x * y; });
    }
    friend int positive(F4 a) {
        int m = 0;
        // Lanes 1, -2, 0, 3 give 1 | 8 = 9.
        for (int k = 0; k < 4; ++k) m |= (a.v[k] > 0) << k;
        return m;
    }
    friend int negative(F4 a) {
        int m = 0;
        for (int k = 0; k < 4; ++k) m |= (a.v[k] < 0) << k;
        return m;
    }
};
#endif

}  // namespace accel
