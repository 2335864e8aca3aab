#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "math/Point3.h"
#include "math/Vector3.h"

// What the hierarchies' rays walk: nodes of up to eight children, each a leaf
// or another node, with single-precision boxes rounded outward so that one AVX
// operation per slab tests all eight (two SSE ones without AVX). Eight rather
// than four halves the depth a ray waits through, one node load after another.
// The scene's hierarchy and each mesh's share the layout, the box test and the walk.
namespace wide {

constexpr int kWidth = 8;
// Marks a child reference as a leaf; the other bits are the leaf's own.
constexpr std::uint32_t kLeaf = 0x80000000u;
// A node leaves at most seven children waiting, and a tree is at most 128 deep.
constexpr int kStackSize = 7 * 128;

// bound[0] the lows and bound[1] the highs, [axis][child].
struct alignas(64) Node {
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
struct Ray {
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
    Ray(const Point3& origin, const Vector3& direction, double extent) {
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
    int enters(const Node& node, float tMax, float tNear[kWidth]) const {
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
__attribute__((target("avx"))) inline int entersAvx(const Node& node, const Ray& ray, float tMax,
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

// Calls leaf(bits) for the leaves whose boxes the ray meets before limit,
// bits being the leaf's reference without kLeaf, until leaf returns true;
// nearer boxes first when nearestFirst (a shadow ray takes any blocker).
// Leaf may lower limit. prefetch(bits) may start loading a leaf that waits
// its turn. With avx the node tests take eight children in one step; only
// processors that have it may run it.
template <bool nearestFirst, bool avx, typename Leaf, typename Prefetch>
inline void walk(const std::vector<Node>& nodes, const Ray& ray, const double& limit, Leaf leaf,
                 Prefetch prefetch) {
    if (nodes.empty()) return;
    // Subtrees and leaves the ray meets, waiting with their entry distance
    // while a nearer one is searched; the nearest waits on top.
    struct Pending {
        std::uint32_t child;
        float t;
    };
    Pending stack[kStackSize];
    int top = 0;
    std::uint32_t next = 0;
    float tMax = roundUp(limit);
    for (;;) {
        if (next & kLeaf) {
            if (leaf(next & ~kLeaf)) return;
            tMax = roundUp(limit);
        } else {
            const Node& node = nodes[next];
            alignas(32) float t[kWidth];
            int hit;
#if defined(__SSE2__)
            if constexpr (avx)
                hit = entersAvx(node, ray, tMax, t);
            else
#endif
                hit = ray.enters(node, tMax, t);
            if (hit) {
                int k = __builtin_ctz(static_cast<unsigned>(hit));
                hit &= hit - 1;
                if (!hit) {
                    next = node.child[k];
                    continue;
                }
                // Several children to visit: start loading the later ones' boxes now.
                for (int rest = hit; rest; rest &= rest - 1) {
                    const std::uint32_t c = node.child[__builtin_ctz(static_cast<unsigned>(rest))];
                    if (c & kLeaf) {
                        prefetch(c & ~kLeaf);
                    } else {
                        const char* line = reinterpret_cast<const char*>(&nodes[c]);
                        __builtin_prefetch(line);
                        __builtin_prefetch(line + 64);
                        __builtin_prefetch(line + 128);
                    }
                }
                const int base = top;
                stack[top++] = {node.child[k], t[k]};
                do {
                    k = __builtin_ctz(static_cast<unsigned>(hit));
                    hit &= hit - 1;
                    int j = top++;
                    if (nearestFirst)
                        for (; j > base && stack[j - 1].t < t[k]; --j) stack[j] = stack[j - 1];
                    stack[j] = {node.child[k], t[k]};
                } while (hit);
                next = stack[--top].child;
                continue;
            }
        }
        // The next waiting entry that still begins before the nearest hit so far.
        for (;;) {
            if (top == 0) return;
            const Pending& waiting = stack[--top];
            if (waiting.t <= tMax) {
                next = waiting.child;
                break;
            }
        }
    }
}

#if defined(__SSE2__)
template <bool nearestFirst, typename Leaf, typename Prefetch>
__attribute__((target("avx"), flatten)) void walkAvx(const std::vector<Node>& nodes, const Ray& ray,
                                                     const double& limit, Leaf leaf, Prefetch prefetch) {
    walk<nearestFirst, true>(nodes, ray, limit, leaf, prefetch);
}
#endif

// Walks with AVX where hasAvx says the processor runs it.
template <bool nearestFirst, typename Leaf, typename Prefetch>
inline void walkAny(bool hasAvx, const std::vector<Node>& nodes, const Ray& ray, const double& limit,
                    Leaf leaf, Prefetch prefetch) {
#if defined(__SSE2__)
    if (hasAvx) {
        walkAvx<nearestFirst>(nodes, ray, limit, leaf, prefetch);
        return;
    }
#else
    (void)hasAvx;
#endif
    walk<nearestFirst, false>(nodes, ray, limit, leaf, prefetch);
}

// Gathers a binary tree into wide nodes: each takes its binary node's two
// children and opens the inner child with the largest box in place until eight
// are gathered. Binary must offer, per node index, childCount(i) (0 to 2),
// child(i, k) (a leaf reference with kLeaf, or a binary node index) and
// box(i, k, lo, hi) in double. Returns the tree's depth in wide nodes.
template <typename Binary>
int gather(const Binary& binary, std::uint32_t index, int level, std::vector<Node>& out) {
    struct Slot {
        std::uint32_t child;
        double lo[3], hi[3];
    };
    auto halfArea = [](const Slot& s) {
        const double x = s.hi[0] - s.lo[0], y = s.hi[1] - s.lo[1], z = s.hi[2] - s.lo[2];
        return x * y + y * z + z * x;
    };
    Slot slots[kWidth];
    int count = 0;
    auto take = [&](std::uint32_t node, int k, int at) {
        slots[at].child = binary.child(node, k);
        binary.box(node, k, slots[at].lo, slots[at].hi);
    };
    for (int k = 0; k < binary.childCount(index); ++k) take(index, k, count++);
    while (count < kWidth) {
        int open = -1;
        for (int i = 0; i < count; ++i)
            if (!(slots[i].child & kLeaf) && (open < 0 || halfArea(slots[i]) > halfArea(slots[open])))
                open = i;
        if (open < 0) break;
        const std::uint32_t inner = slots[open].child;
        const int n = binary.childCount(inner);
        if (n == 0) break;
        take(inner, 0, open);
        for (int k = 1; k < n; ++k) take(inner, k, count++);
    }
    const auto self = static_cast<std::uint32_t>(out.size());
    out.emplace_back();
    for (int k = 0; k < kWidth; ++k)
        for (int a = 0; a < 3; ++a) {
            out[self].bound[0][a][k] = HUGE_VALF;
            out[self].bound[1][a][k] = -HUGE_VALF;
        }
    int depth = level;
    for (int k = 0; k < count; ++k) {
        std::uint32_t child = slots[k].child;
        if (!(child & kLeaf)) {
            const auto next = static_cast<std::uint32_t>(out.size());
            depth = std::max(depth, gather(binary, child, level + 1, out));
            child = next;
        }
        Node& node = out[self];
        for (int a = 0; a < 3; ++a) {
            node.bound[0][a][k] = roundDown(slots[k].lo[a]);
            node.bound[1][a][k] = roundUp(slots[k].hi[a]);
        }
        node.child[k] = child;
        node.present = static_cast<std::uint8_t>(node.present | (1 << k));
    }
    return depth;
}

}  // namespace wide
