#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <future>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "accel/Box.h"
#include "accel/WideNode.h"

namespace accel {

// What the builder sorts: one primitive's box and the caller's index for it.
// Laid out so that vector code loads each corner whole and ignores the fourth lane.
template <typename T>
struct alignas(4 * sizeof(T)) BuildItem {
    // Left unset: the caller writes every field, and a million of them need not be zeroed first.
    // cppcheck-suppress uninitMemberVar
    BuildItem() {}  // NOLINT(modernize-use-equals-default): = default would zero them in a vector
    T lo[3];
    std::uint32_t id;
    T hi[3];
    T unused;

    T centre(int axis) const { return lo[axis] * T(0.5) + hi[axis] * T(0.5); }
    // Box<T>::halfArea of a box that is not empty.
    double halfArea() const {
        const double x = double{hi[0]} - lo[0], y = double{hi[1]} - lo[1], z = double{hi[2]} - lo[2];
        return x * y + y * z + z * x;
    }
};

// The binary tree the builder makes, stored depth first: an inner node's first
// child follows it.
template <typename T>
struct BinaryNode {
    Box<T> box;
    // Inner node: how far past this node its second child lies. Leaf: its first item.
    std::uint32_t index;
    std::uint32_t count;  // items of a leaf; 0 for an inner node
};

// A binned surface-area-heuristic build over boxes in T. Policy gives:
//   kBins            bins per axis
//   kMaxLeaf         items a leaf may hold; a side costs its leaves' count, so full leaves are cheaper
//   kHeuristicDepth  the level below which ranges are halved by count instead
//   kTryAlone        whether to try the largest item alone against the best binned split (a floor
//                    under every object goes with either half of a split by centres)
// Ranges larger than kParallelRange build their second half on another thread
// when threads are allowed; the tree is the same either way.
template <typename T, typename Policy>
class SahBuilder {
public:
    static constexpr std::size_t kParallelRange = 1 << 16;
    // Halving by count adds at most one level per bit of a 32-bit count: together
    // with the heuristic's levels a tree stays within what the walk takes.
    static_assert(Policy::kHeuristicDepth + 33 <= kMaxDepth,
                  "the builder may make trees the walk cannot take");

    // Reorders items so that each leaf's lie together and returns the tree, root first.
    static std::vector<BinaryNode<T>> build(std::vector<BuildItem<T>>& items, bool threads) {
        std::vector<BinaryNode<T>> out;
        if (items.empty()) return out;
        out.reserve(items.size());
        SahBuilder builder{items, threads};
        Box<T> centres;
        const Box<T> bounds = builder.boundsOf(0, items.size(), centres);
        builder.subtree(0, items.size(), 1, bounds, centres, out);
        return out;
    }

private:
    static constexpr int kBins = Policy::kBins;
    static constexpr std::size_t kMaxLeaf = Policy::kMaxLeaf;
#if defined(__SSE2__)
    static constexpr bool kVectorBins = std::is_same_v<T, float>;
#else
    static constexpr bool kVectorBins = false;
#endif

    struct Bin {
        Box<T> box, centres;
        std::size_t count = 0;
    };

    std::vector<BuildItem<T>>& items;
    bool threads;

    SahBuilder(std::vector<BuildItem<T>>& items_, bool threads_) : items(items_), threads(threads_) {}

    static double leavesOf(std::size_t k) {
        const std::size_t leaves = (k + kMaxLeaf - 1) / kMaxLeaf;
        return static_cast<double>(leaves);
    }

    Box<T> boundsOf(std::size_t begin, std::size_t end, Box<T>& centres) const {
        Box<T> b;
        for (std::size_t i = begin; i < end; ++i) {
            b.extend(items[i].lo, items[i].hi);
            const T c[3] = {items[i].centre(0), items[i].centre(1), items[i].centre(2)};
            centres.extend(c, c);
        }
        return b;
    }

    static int binOf(const BuildItem<T>& item, int axis, const Box<T>& centres, const T scale[3]) {
        const int b = static_cast<int>((item.centre(axis) - centres.lo[axis]) * scale[axis]);
        return std::min(std::max(b, 0), kBins - 1);
    }

    // Splits items [begin, end) into two non-empty parts, each with its bounds and its centres' bounds;
    // returns where the second starts.
    std::size_t split(std::size_t begin, std::size_t end, int level, const Box<T>& bounds,
                      const Box<T>& centres, Box<T> side[2], Box<T> sideCentres[2]) {
        const std::size_t n = end - begin;
        int widest = 0;
        for (int a = 1; a < 3; ++a)
            if (double{centres.hi[a]} - centres.lo[a] > double{centres.hi[widest]} - centres.lo[widest])
                widest = a;
        if (level < Policy::kHeuristicDepth) {
            double bestCost = HUGE_VAL;
            int bestAxis = -1, bestBin = -1;
            T scale[3] = {};
            Bin bins[3][kBins];
            if (centres.hi[widest] > centres.lo[widest]) {
                for (int a = 0; a < 3; ++a) {
                    const T extent = centres.hi[a] - centres.lo[a];
                    scale[a] = extent > 0 ? kBins / extent : 0;
                }
                binAll(begin, end, centres, scale, bins);
                for (int axis = 0; axis < 3; ++axis) {
                    if (scale[axis] == 0) continue;
                    double below[kBins];
                    Box<T> acc;
                    std::size_t k = 0;
                    for (int b = 0; b < kBins; ++b) {
                        acc.extend(bins[axis][b].box);
                        k += bins[axis][b].count;
                        below[b] = leavesOf(k) * acc.halfArea();
                    }
                    acc = Box<T>();
                    k = 0;
                    for (int b = kBins - 1; b > 0; --b) {
                        acc.extend(bins[axis][b].box);
                        k += bins[axis][b].count;
                        const double cost = below[b - 1] + leavesOf(k) * acc.halfArea();
                        if (k > 0 && k < n && cost < bestCost) {
                            bestCost = cost;
                            bestAxis = axis;
                            bestBin = b - 1;
                        }
                    }
                }
            }
            if constexpr (Policy::kTryAlone) {
                std::size_t largest = begin;
                double largestArea = items[begin].halfArea();
                for (std::size_t i = begin + 1; i < end; ++i) {
                    const double area = items[i].halfArea();
                    if (area > largestArea) {
                        largest = i;
                        largestArea = area;
                    }
                }
                Box<T> rest;
                for (std::size_t i = begin; i < end; ++i)
                    if (i != largest) rest.extend(items[i].lo, items[i].hi);
                const double aloneCost = leavesOf(1) * largestArea + leavesOf(n - 1) * rest.halfArea();
                if (aloneCost < bestCost && rest.halfArea() < bounds.halfArea()) {
                    std::swap(items[largest], items[end - 1]);
                    side[0] = boundsOf(begin, end - 1, sideCentres[0]);
                    side[1] = boundsOf(end - 1, end, sideCentres[1]);
                    return end - 1;
                }
            }
            if (bestAxis >= 0) {
                const auto mid = static_cast<std::size_t>(
                    std::partition(items.begin() + static_cast<std::ptrdiff_t>(begin),
                                   items.begin() + static_cast<std::ptrdiff_t>(end),
                                   [&](const BuildItem<T>& item) {
                                       return binOf(item, bestAxis, centres, scale) <= bestBin;
                                   }) -
                    items.begin());
                if (!kVectorBins) {
                    // The scalar bins keep no centres: one pass over each side costs less than three.
                    side[0] = boundsOf(begin, mid, sideCentres[0]);
                    side[1] = boundsOf(mid, end, sideCentres[1]);
                    return mid;
                }
                for (int b = 0; b < kBins; ++b) {
                    const Bin& bin = bins[bestAxis][b];
                    side[b > bestBin].extend(bin.box);
                    sideCentres[b > bestBin].extend(bin.centres);
                }
                return mid;
            }
        }
        // Every centre in one place, or deep down: halve by count along the widest axis, in whole leaves.
        const std::size_t mid = begin + (n / 2 + kMaxLeaf - 1) / kMaxLeaf * kMaxLeaf;
        std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                         items.begin() + static_cast<std::ptrdiff_t>(mid),
                         items.begin() + static_cast<std::ptrdiff_t>(end),
                         [widest](const BuildItem<T>& a, const BuildItem<T>& b) {
                             return a.centre(widest) < b.centre(widest);
                         });
        side[0] = boundsOf(begin, mid, sideCentres[0]);
        side[1] = boundsOf(mid, end, sideCentres[1]);
        return mid;
    }

    // Counts and bounds of the items [begin, end) in each bin of each axis.
    void binAll(std::size_t begin, std::size_t end, const Box<T>& centres, const T scale[3],
                Bin bins[3][kBins]) const {
#if defined(__SSE2__)
        if constexpr (kVectorBins) {
            // An item's box and centre move as whole vectors; the bin numbers come
            // out of the same float operations as binOf's.
            struct Lanes {
                __m128 lo = _mm_set1_ps(HUGE_VALF), hi = _mm_set1_ps(-HUGE_VALF);
                __m128 clo = _mm_set1_ps(HUGE_VALF), chi = _mm_set1_ps(-HUGE_VALF);
            };
            Lanes lanes[3][kBins];
            std::size_t count[3][kBins] = {};
            const __m128 base = _mm_setr_ps(centres.lo[0], centres.lo[1], centres.lo[2], 0);
            const __m128 half = _mm_set1_ps(0.5f);
            const __m128 factor = _mm_setr_ps(scale[0], scale[1], scale[2], 0);
            for (std::size_t i = begin; i < end; ++i) {
                const BuildItem<T>& p = items[i];
                const __m128 lo = _mm_load_ps(p.lo), hi = _mm_load_ps(p.hi);
                const __m128 c = _mm_add_ps(_mm_mul_ps(lo, half), _mm_mul_ps(hi, half));
                alignas(16) int index[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(index),
                                _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(c, base), factor)));
                for (int a = 0; a < 3; ++a) {
                    const int b = std::min(std::max(index[a], 0), kBins - 1);
                    Lanes& bin = lanes[a][b];
                    bin.lo = _mm_min_ps(bin.lo, lo);
                    bin.hi = _mm_max_ps(bin.hi, hi);
                    bin.clo = _mm_min_ps(bin.clo, c);
                    bin.chi = _mm_max_ps(bin.chi, c);
                    ++count[a][b];
                }
            }
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < kBins; ++b) {
                    alignas(16) float v[4][4];
                    _mm_store_ps(v[0], lanes[a][b].lo);
                    _mm_store_ps(v[1], lanes[a][b].hi);
                    _mm_store_ps(v[2], lanes[a][b].clo);
                    _mm_store_ps(v[3], lanes[a][b].chi);
                    Bin& bin = bins[a][b];
                    bin.count = count[a][b];
                    if (bin.count == 0) continue;
                    bin.box.extend(v[0], v[1]);
                    bin.centres.extend(v[2], v[3]);
                }
            return;
        }
#endif
        for (std::size_t i = begin; i < end; ++i) {
            const BuildItem<T>& p = items[i];
            for (int a = 0; a < 3; ++a) {
                if (scale[a] == 0) continue;
                Bin& bin = bins[a][binOf(p, a, centres, scale)];
                ++bin.count;
                bin.box.extend(p.lo, p.hi);
            }
        }
    }

    // Appends the subtree over items [begin, end), whose bounds are given, to out, depth first.
    void subtree(std::size_t begin, std::size_t end, int level, const Box<T>& bounds, const Box<T>& centres,
                 std::vector<BinaryNode<T>>& out) {
        BinaryNode<T> node{bounds, 0, 0};
        if (end - begin <= kMaxLeaf) {
            node.index = static_cast<std::uint32_t>(begin);
            node.count = static_cast<std::uint32_t>(end - begin);
            out.push_back(node);
            return;
        }
        Box<T> side[2], sideCentres[2];
        const std::size_t mid = split(begin, end, level, bounds, centres, side, sideCentres);
        const std::size_t self = out.size();
        out.push_back(node);
        if (threads && end - begin > kParallelRange) {
            // The halves touch disjoint ranges of items; each builds into a list of its own.
            std::vector<BinaryNode<T>> other;
            other.reserve(end - mid);
            auto job = std::async(std::launch::async,
                                  [&] { subtree(mid, end, level + 1, side[1], sideCentres[1], other); });
            subtree(begin, mid, level + 1, side[0], sideCentres[0], out);
            job.get();
            out[self].index = static_cast<std::uint32_t>(out.size() - self);
            out.insert(out.end(), other.begin(), other.end());
            return;
        }
        subtree(begin, mid, level + 1, side[0], sideCentres[0], out);
        out[self].index = static_cast<std::uint32_t>(out.size() - self);
        subtree(mid, end, level + 1, side[1], sideCentres[1], out);
    }
};

}  // namespace accel
