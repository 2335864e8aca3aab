#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "accel/Box.h"
#include "accel/SahBuilder.h"
#include "accel/WideNode.h"

namespace accel {

// Gathers a binary tree into wide nodes: each takes its binary node's two
// children and opens the inner child with the largest box in place until eight
// are gathered. Binary must offer, per node index, childCount(i) (0 to 2),
// child(i, k) (a leaf reference with kLeaf, or a binary node index) and
// box(i, k, box) in double. Returns the tree's depth in wide nodes; throws
// std::length_error past kMaxDepth, which the walk's stack is sized for.
template <typename Binary>
int gather(const Binary& binary, std::uint32_t index, int level, std::vector<WideNode>& out) {
    if (level > kMaxDepth) throw std::length_error("a hierarchy deeper than its walk takes");
    struct Slot {
        std::uint32_t child;
        Box<double> box;
    };
    auto halfArea = [](const Slot& s) { return s.box.halfArea(); };
    Slot slots[kWidth];
    int count = 0;
    auto take = [&](std::uint32_t node, int k, int at) {
        slots[at].child = binary.child(node, k);
        binary.box(node, k, slots[at].box);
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
        WideNode& node = out[self];
        for (int a = 0; a < 3; ++a) {
            node.bound[0][a][k] = roundDown(slots[k].box.lo[a]);
            node.bound[1][a][k] = roundUp(slots[k].box.hi[a]);
        }
        node.child[k] = child;
        node.present = static_cast<std::uint8_t>(node.present | (1 << k));
    }
    return depth;
}

// The wide nodes rays walk over a binary tree from SahBuilder; leafReference(i)
// gives binary leaf i's reference, kLeaf set. Returns the depth in wide nodes.
// Out keeps the capacity its caller reserved.
template <typename T, typename LeafReference>
int collapse(const std::vector<BinaryNode<T>>& binary, LeafReference leafReference,
             std::vector<WideNode>& out) {
    out.clear();
    if (binary.empty()) return 0;
    struct View {
        const std::vector<BinaryNode<T>>& nodes;
        const LeafReference& reference;
        std::uint32_t node(std::uint32_t i, int k) const { return k == 0 ? i + 1 : i + nodes[i].index; }
        int childCount(std::uint32_t i) const { return nodes[i].count > 0 ? 0 : 2; }
        std::uint32_t child(std::uint32_t i, int k) const {
            const std::uint32_t c = node(i, k);
            return nodes[c].count > 0 ? reference(c) : c;
        }
        void box(std::uint32_t i, int k, Box<double>& b) const {
            const Box<T>& c = nodes[node(i, k)].box;
            for (int a = 0; a < 3; ++a) {
                b.lo[a] = c.lo[a];
                b.hi[a] = c.hi[a];
            }
        }
    };
    const View view{binary, leafReference};
    if (binary[0].count == 0) return gather(view, 0, 1, out);
    // A single leaf: a root with one child.
    out.emplace_back();
    WideNode& root = out[0];
    for (int k = 0; k < kWidth; ++k)
        for (int a = 0; a < 3; ++a) {
            root.bound[0][a][k] = k == 0 ? roundDown(binary[0].box.lo[a]) : HUGE_VALF;
            root.bound[1][a][k] = k == 0 ? roundUp(binary[0].box.hi[a]) : -HUGE_VALF;
        }
    root.child[0] = leafReference(0);
    root.present = 1;
    return 1;
}

}  // namespace accel
