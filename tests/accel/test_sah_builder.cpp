#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "accel/SahBuilder.h"
#include "accel/WideTree.h"

namespace {

// The heuristic allowed as deep as the walk's bound lets it go, so that a
// degenerate input shows what halving by count below it saves.
struct DeepPolicy {
    static constexpr int kBins = 12;
    static constexpr std::size_t kMaxLeaf = 4;
    static constexpr int kHeuristicDepth = accel::kMaxDepth - 33;
    static constexpr bool kTryAlone = false;
};

// Boxes along x at xs, each `size` times its x long and `size` wide.
std::vector<accel::BuildItem<double>> itemsAt(const std::vector<double>& xs, double size) {
    std::vector<accel::BuildItem<double>> items(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        for (int a = 0; a < 3; ++a) {
            items[i].lo[a] = a == 0 ? xs[i] : 0;
            items[i].hi[a] = a == 0 ? xs[i] + size * xs[i] : size;
        }
        items[i].id = static_cast<std::uint32_t>(i);
        items[i].unused = 0;
    }
    return items;
}

// Checks the tree's shape below node i and returns its depth in binary nodes.
template <typename T>
int check(const std::vector<accel::BinaryNode<T>>& tree, const std::vector<accel::BuildItem<T>>& items,
          std::uint32_t i, std::vector<int>& seen) {
    const accel::BinaryNode<T>& node = tree[i];
    if (node.count > 0) {
        EXPECT_LE(node.count, 4u);
        for (std::uint32_t k = node.index; k < node.index + node.count; ++k) {
            ++seen[items[k].id];
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(node.box.lo[a], items[k].lo[a]);
                EXPECT_GE(node.box.hi[a], items[k].hi[a]);
            }
        }
        return 1;
    }
    int depth = 0;
    for (std::uint32_t c : {i + 1, i + node.index}) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(node.box.lo[a], tree[c].box.lo[a]);
            EXPECT_GE(node.box.hi[a], tree[c].box.hi[a]);
        }
        depth = std::max(depth, check(tree, items, c, seen));
    }
    return depth + 1;
}

}  // namespace

TEST(SahBuilder, DegenerateInputsStayWithinTheWalksDepth) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        double size;
        bool peelsOneByOne;  // the heuristic alone would go deeper than its levels allow
    };
    std::vector<double> spread, line, same(5000, 1.0);
    // Each box ten times further out than the one before: the outermost lies alone
    // in the last bin and the rest in the first two, so the heuristic takes off
    // one or two a level.
    for (int k = -300; k <= 300; ++k) spread.push_back(std::pow(10.0, k));
    for (int k = 0; k < 3000; ++k) line.push_back(1 + k * 1e-12);
    const Case cases[] = {
        {"exponential spread", spread, 1e-3, true},
        {"tiny spread along a line", line, 0, false},
        {"coincident", same, 0.5, false},
    };
    for (const Case& c : cases) {
        std::vector<accel::BuildItem<double>> items = itemsAt(c.xs, c.size);
        const auto tree = accel::SahBuilder<double, DeepPolicy>::build(items, false);
        std::vector<int> seen(items.size());
        const int depth = check(tree, items, 0, seen);
        for (int count : seen) ASSERT_EQ(count, 1) << c.name;
        if (c.peelsOneByOne) {
            EXPECT_GT(depth, DeepPolicy::kHeuristicDepth) << c.name;
        }
        EXPECT_LE(depth, accel::kMaxDepth) << c.name;
        std::vector<accel::WideNode> wide;
        const int wideDepth = accel::collapse(
            tree, [](std::uint32_t i) { return accel::kLeaf | i; }, wide);
        EXPECT_LE(wideDepth, depth) << c.name;
    }
}

TEST(SahBuilder, CollapsingRefusesATreeDeeperThanTheWalkTakes) {
    // A chain: every inner node holds one leaf and the rest of the chain. Each
    // wide node takes seven of its levels, so this one would be 150 wide nodes deep.
    constexpr int kLevels = 7 * 150;
    std::vector<accel::BinaryNode<float>> chain;
    for (int level = 0; level < kLevels; ++level) {
        accel::BinaryNode<float> inner{}, leaf{};
        inner.box.lo[0] = static_cast<float>(level);
        inner.box.hi[0] = kLevels + 1;
        inner.index = 2;  // its leaf follows it, then the next level
        leaf.box.lo[0] = leaf.box.hi[0] = static_cast<float>(level);
        leaf.count = 1;
        chain.push_back(inner);
        chain.push_back(leaf);
    }
    // The last inner node's second child: a final leaf.
    accel::BinaryNode<float> last{};
    last.count = 1;
    last.box.lo[0] = last.box.hi[0] = kLevels;
    chain.push_back(last);
    for (auto& node : chain)
        for (int a = 1; a < 3; ++a) {
            node.box.lo[a] = 0;
            node.box.hi[a] = 1;
        }
    std::vector<accel::WideNode> wide;
    EXPECT_THROW(accel::collapse(
                     chain, [](std::uint32_t i) { return accel::kLeaf | i; }, wide),
                 std::length_error);
}
