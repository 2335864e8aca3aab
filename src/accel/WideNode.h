#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "math/Point3.h"
#include "math/Vector3.h"

// What the hierarchies' rays walk: nodes of up to eight children, each a leaf
// or another node, with single-precision boxes rounded outward so that one AVX
// operation per slab tests all eight (two SSE ones without AVX). Eight rather
// than four halves the depth a ray waits through, one node load after another.
// The scene's hierarchy and each mesh's share the layout, the box test and the
// walk (accel/Walk.h).
namespace accel {

constexpr int kWidth = 8;
// Marks a child reference as a leaf; the other bits are the leaf's own.
constexpr std::uint32_t kLeaf = 0x80000000u;
// The deepest tree a walk takes, in wide nodes: the builder stays well within
// it (accel/SahBuilder.h) and collapsing a binary tree refuses deeper ones.
constexpr int kMaxDepth = 128;
// A node leaves at most seven children waiting per level of the path walked.
constexpr int kStackSize = (kWidth - 1) * kMaxDepth;

// bound[0] the lows and bound[1] the highs, [axis][child].
struct alignas(64) WideNode {
    float bound[2][3][kWidth];
    std::uint32_t child[kWidth];  // a leaf (kLeaf set) or an index into the nodes
    std::uint8_t present = 0;     // bit k: child k exists
};

// The nearest floats on the outer side of a box's bounds, and of the largest t a ray looks at.
inline float roundDown(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) > x) f = std::nextafter(f, -HUGE_VALF);
    return f;
}

inline float roundUp(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) < x) {
        // Walks call this after every leaf they test: step a positive float by hand.
        if (f >= 0 && f < HUGE_VALF) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            ++bits;
            std::memcpy(&f, &bits, sizeof f);
        } else {
            f = std::nextafter(f, HUGE_VALF);
        }
    }
    return f;
}

// Whether this processor and system run AVX.
inline bool cpuHasAvx() {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    // A tree built in a static constructor may ask before the runtime has read the processor's features.
    __builtin_cpu_init();
    // The check includes the system's support for saving the wide registers.
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

// A ray as the box tests see it.
struct BoxRay {
    // Per axis, where in a node's bounds the slab the ray meets first and the
    // one it leaves by lie: the highs come first along a negative direction.
    int nearIndex[3], farIndex[3];
    // The float tests run from an origin moved against the direction for the
    // near slab and along it for the far one, by far more than the rounding of
    // the origin and of the differences, so they only ever widen a box: every
    // box the exact ray meets, they meet too.
    float nearOrigin[3], farOrigin[3], inverse[3];
#if defined(__SSE2__)
    __m128 nearOrigin4[3], farOrigin4[3], inverse4[3];
#endif

    // extent: the largest coordinate of any box in the tree.
    BoxRay(const Point3& origin, const Vector3& direction, double extent) {
        double far = 0;
        for (int a = 0; a < 3; ++a) far = std::max(far, std::fabs(origin[a]));
        // An origin near float's range would round to infinity: such a ray meets
        // every box (no inverse, t = 0 throughout) and tests every leaf.
        const bool everyBox = far > 0x1p100;
        // The floor keeps the slack above float's subnormal spacing in a scene of microscopic size.
        const double slack = std::max(std::max(extent, far) * 0x1p-20, 0x1p-100);
        for (int a = 0; a < 3; ++a) {
            const double inv = 1 / direction[a];
            const int side = inv < 0 ? 1 : 0;
            nearIndex[a] = (3 * side + a) * kWidth;
            farIndex[a] = (3 * (1 - side) + a) * kWidth;
            const double shift = side ? -slack : slack;
            nearOrigin[a] = everyBox ? 0.0f : static_cast<float>(origin[a] + shift);
            farOrigin[a] = everyBox ? 0.0f : static_cast<float>(origin[a] - shift);
            inverse[a] = everyBox ? 0.0f : static_cast<float>(inv);
#if defined(__SSE2__)
            nearOrigin4[a] = _mm_set1_ps(nearOrigin[a]);
            farOrigin4[a] = _mm_set1_ps(farOrigin[a]);
            inverse4[a] = _mm_set1_ps(inverse[a]);
#endif
        }
    }

    // Which of the node's child boxes the ray meets at some 0 <= t <= tMax
    // (bit k for child k), and from which t at the latest. A NaN slab (the
    // origin on a face the ray runs along) narrows nothing.
    int enters(const WideNode& node, float tMax, float tNear[kWidth]) const {
        const float* bound = &node.bound[0][0][0];
#if defined(__SSE2__)
        int mask = 0;
        for (int h = 0; h < kWidth; h += 4) {
            __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(tMax);
            for (int a = 0; a < 3; ++a) {
                const __m128 t0 = _mm_mul_ps(
                    _mm_sub_ps(_mm_load_ps(bound + nearIndex[a] + h), nearOrigin4[a]), inverse4[a]);
                const __m128 t1 =
                    _mm_mul_ps(_mm_sub_ps(_mm_load_ps(bound + farIndex[a] + h), farOrigin4[a]), inverse4[a]);
                // maxps and minps return their second operand when the first is NaN.
                lo = _mm_max_ps(t0, lo);
                hi = _mm_min_ps(t1, hi);
            }
            _mm_storeu_ps(tNear + h, lo);
            mask |= _mm_movemask_ps(_mm_cmple_ps(lo, hi)) << h;
        }
        return mask & static_cast<int>(node.present);
#else
        int mask = 0;
        for (int k = 0; k < kWidth; ++k) {
            float lo = 0, hi = tMax;
            for (int a = 0; a < 3; ++a) {
                const float t0 = (bound[nearIndex[a] + k] - nearOrigin[a]) * inverse[a];
                const float t1 = (bound[farIndex[a] + k] - farOrigin[a]) * inverse[a];
                if (t0 > lo) lo = t0;
                if (t1 < hi) hi = t1;
            }
            tNear[k] = lo;
            if (lo <= hi) mask |= 1 << k;
        }
        return mask & static_cast<int>(node.present);
#endif
    }
};

#if defined(__SSE2__)
// The same test on all eight children at once, for processors with AVX,
// which the walk asks for at run time; each lane gives the SSE path's result.
__attribute__((target("avx"))) inline int entersAvx(const WideNode& node, const BoxRay& ray, float tMax,
                                                    float tNear[kWidth]) {
    const float* bound = &node.bound[0][0][0];
    __m256 lo = _mm256_setzero_ps(), hi = _mm256_set1_ps(tMax);
    for (int a = 0; a < 3; ++a) {
        const __m256 inv = _mm256_set1_ps(ray.inverse[a]);
        const __m256 t0 = _mm256_mul_ps(
            _mm256_sub_ps(_mm256_load_ps(bound + ray.nearIndex[a]), _mm256_set1_ps(ray.nearOrigin[a])), inv);
        const __m256 t1 = _mm256_mul_ps(
            _mm256_sub_ps(_mm256_load_ps(bound + ray.farIndex[a]), _mm256_set1_ps(ray.farOrigin[a])), inv);
        // maxps and minps return their second operand when the first is NaN.
        lo = _mm256_max_ps(t0, lo);
        hi = _mm256_min_ps(t1, hi);
    }
    _mm256_storeu_ps(tNear, lo);
    return _mm256_movemask_ps(_mm256_cmp_ps(lo, hi, _CMP_LE_OQ)) & node.present;
}
#endif

}  // namespace accel
