#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "accel/WideNode.h"

namespace accel {

// Calls leaf(bits) for the leaves whose boxes the ray meets before limit,
// bits being the leaf's reference without kLeaf, until leaf returns true;
// nearer boxes first when nearestFirst (a shadow ray takes any blocker).
// Leaf may lower limit. prefetch(bits) may start loading a leaf that waits
// its turn. With avx the node tests take eight children in one step; only
// processors that have it may run it.
template <bool nearestFirst, bool avx, typename Leaf, typename Prefetch>
inline void walk(const std::vector<WideNode>& nodes, const BoxRay& ray, const double& limit, Leaf leaf,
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
            const WideNode& node = nodes[next];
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
                // The tree's depth bounds what waits: kWidth - 1 entries per level.
                assert(top <= kStackSize - (kWidth - 1));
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
__attribute__((target("avx"), flatten)) void walkAvx(const std::vector<WideNode>& nodes, const BoxRay& ray,
                                                     const double& limit, Leaf leaf, Prefetch prefetch) {
    walk<nearestFirst, true>(nodes, ray, limit, leaf, prefetch);
}
#endif

// Walks with AVX where hasAvx says the processor runs it.
template <bool nearestFirst, typename Leaf, typename Prefetch>
inline void walkAny(bool hasAvx, const std::vector<WideNode>& nodes, const BoxRay& ray, const double& limit,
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

}  // namespace accel
