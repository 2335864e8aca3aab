#include "rendering/Bvh.h"

#include <algorithm>
#include <cmath>

#include "scene/SceneGraph.h"
#include "shapes/Shape.h"

namespace {

constexpr int kBuckets = 16;
// Below this depth the surface area heuristic picks the splits; deeper
// subtrees are halved by count, which keeps any tree within the stack below.
constexpr int kHeuristicDepth = 48;
constexpr int kStackSize = 128;
// The exact tests work on the ray taken into object space, so a hit may lie a
// rounding error outside the box computed in world space: boxes grow by this
// fraction of the scene's size to stay conservative.
constexpr double kPadding = 1e-7;

using Box = Bvh::Box;

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const Box& b) {
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(b.min[a]) || !std::isfinite(b.max[a])) return false;
    return true;
}

Box emptyBox() {
    Box b;
    for (int a = 0; a < 3; ++a) {
        b.min[a] = HUGE_VAL;
        b.max[a] = -HUGE_VAL;
    }
    return b;
}

void extend(Box& b, const Box& c) {
    for (int a = 0; a < 3; ++a) {
        b.min[a] = std::min(b.min[a], c.min[a]);
        b.max[a] = std::max(b.max[a], c.max[a]);
    }
}

double halfArea(const Box& b) {
    const double x = b.max[0] - b.min[0], y = b.max[1] - b.min[1], z = b.max[2] - b.min[2];
    return x * y + y * z + z * x;
}

bool affine(const Matrix4& m) { return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1; }

struct Item {
    Box box;
    double centre[3];
    std::uint32_t object;
};

}  // namespace

struct Bvh::Ray {
    Point3 origin;
    Vector3 direction;
    double o[3], inverse[3];
    bool negative[3];

    Ray(const Point3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_) {
        for (int a = 0; a < 3; ++a) {
            o[a] = origin[a];
            inverse[a] = 1 / direction[a];
            negative[a] = inverse[a] < 0;
        }
    }

    // Whether the ray meets the box at some 0 <= t <= tMax. A NaN slab (the
    // origin on a face the ray runs along) narrows nothing.
    bool hits(const Box& b, double tMax) const {
        double tNear = 0, tFar = tMax;
        for (int a = 0; a < 3; ++a) {
            double t0 = (b.min[a] - o[a]) * inverse[a];
            double t1 = (b.max[a] - o[a]) * inverse[a];
            if (negative[a]) std::swap(t0, t1);
            if (t0 > tNear) tNear = t0;
            if (t1 < tFar) tFar = t1;
        }
        return tNear <= tFar;
    }
};

struct Bvh::Build {
    std::vector<Item>& items;
    std::vector<Node>& nodes;
    int depth = 0;

    // Appends the subtree over items[begin, end) depth first.
    void subtree(std::size_t begin, std::size_t end, int level) {
        depth = std::max(depth, level);
        const std::size_t self = nodes.size();
        nodes.emplace_back();
        Box bounds = emptyBox(), centres = emptyBox();
        for (std::size_t i = begin; i < end; ++i) {
            extend(bounds, items[i].box);
            Box c;
            std::copy(items[i].centre, items[i].centre + 3, c.min);
            std::copy(items[i].centre, items[i].centre + 3, c.max);
            extend(centres, c);
        }
        nodes[self].box = bounds;
        if (end - begin == 1) {
            nodes[self].leaf = 1;
            nodes[self].index = static_cast<std::uint32_t>(begin);
            return;
        }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (centres.max[a] - centres.min[a] > centres.max[axis] - centres.min[axis]) axis = a;
        const std::size_t mid = split(begin, end, level, axis, centres);
        subtree(begin, mid, level + 1);
        nodes[self].leaf = 0;
        nodes[self].axis = static_cast<std::uint8_t>(axis);
        nodes[self].index = static_cast<std::uint32_t>(nodes.size());
        subtree(mid, end, level + 1);
    }

    // Reorders items[begin, end) into two non-empty halves and returns where the second starts.
    std::size_t split(std::size_t begin, std::size_t end, int level, int axis, const Box& centres) {
        const double lo = centres.min[axis], extent = centres.max[axis] - lo;
        if (level < kHeuristicDepth && extent > 0) {
            auto bucketOf = [&](const Item& item) {
                const int b = static_cast<int>(kBuckets * ((item.centre[axis] - lo) / extent));
                return std::min(std::max(b, 0), kBuckets - 1);
            };
            std::size_t count[kBuckets] = {};
            Box box[kBuckets];
            for (Box& b : box) b = emptyBox();
            for (std::size_t i = begin; i < end; ++i) {
                const int b = bucketOf(items[i]);
                ++count[b];
                extend(box[b], items[i].box);
            }
            // Cost of splitting after bucket k: objects times box area on each side.
            double below[kBuckets];
            Box acc = emptyBox();
            std::size_t n = 0;
            for (int k = 0; k < kBuckets; ++k) {
                extend(acc, box[k]);
                n += count[k];
                below[k] = n ? static_cast<double>(n) * halfArea(acc) : 0;
            }
            acc = emptyBox();
            n = 0;
            int best = -1;
            double bestCost = HUGE_VAL;
            for (int k = kBuckets - 1; k > 0; --k) {
                extend(acc, box[k]);
                n += count[k];
                const double cost = below[k - 1] + (n ? static_cast<double>(n) * halfArea(acc) : 0);
                if (n > 0 && n < end - begin && cost < bestCost) {
                    bestCost = cost;
                    best = k - 1;
                }
            }
            if (best >= 0) {
                const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
                const auto last = items.begin() + static_cast<std::ptrdiff_t>(end);
                const auto mid =
                    std::partition(first, last, [&](const Item& item) { return bucketOf(item) <= best; });
                return static_cast<std::size_t>(mid - items.begin());
            }
        }
        // Every centre in one place, or deep down: halve by count along the axis.
        const std::size_t mid = begin + (end - begin) / 2;
        std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                         items.begin() + static_cast<std::ptrdiff_t>(mid),
                         items.begin() + static_cast<std::ptrdiff_t>(end),
                         [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
        return mid;
    }
};

void Bvh::clear() {
    nodes.clear();
    objects.clear();
    boundedCount = 0;
    treeDepth = 0;
}

void Bvh::build(const Subgraph& flattened) {
    clear();
    std::vector<Object> all;
    std::vector<Box> boxes;
    double scale = 0;
    for (std::size_t i = 0; i < flattened.size(); ++i) {
        TransNode* node = flattened.node(i);
        // Flattened lists hold objects only; an object without a shape is never hit.
        if (!node->object || !node->object->shape) continue;
        Object o{};
        const Matrix4& m = node->Minv;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) o.inverse[4 * r + k] = m(r, k);
        o.affine = affine(m);
        o.shape = node->object->shape;
        o.node = node;
        o.order = static_cast<std::uint32_t>(i);
        Box b = emptyBox();
        // The corners' box bounds the object only when M keeps w = 1.
        if (affine(node->M)) {
            const BoundingBox world = node->worldBounds();
            for (int a = 0; a < 3; ++a) {
                b.min[a] = world.min[a];
                b.max[a] = world.max[a];
            }
        }
        if (finite(b))
            for (int a = 0; a < 3; ++a) scale = std::max({scale, std::fabs(b.min[a]), std::fabs(b.max[a])});
        all.push_back(o);
        boxes.push_back(b);
    }

    const double pad = kPadding * scale;
    std::vector<Item> items;
    std::vector<Object> unbounded;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Box b = boxes[i];
        for (int a = 0; a < 3; ++a) {
            b.min[a] -= pad;
            b.max[a] += pad;
        }
        if (!finite(b)) {
            unbounded.push_back(all[i]);
            continue;
        }
        Item item{b, {}, static_cast<std::uint32_t>(i)};
        for (int a = 0; a < 3; ++a) item.centre[a] = b.min[a] / 2 + b.max[a] / 2;
        items.push_back(item);
    }

    if (!items.empty()) {
        nodes.reserve(2 * items.size() - 1);
        Build build{items, nodes};
        build.subtree(0, items.size(), 1);
        treeDepth = build.depth;
    }
    objects.reserve(all.size());
    for (const Item& item : items) objects.push_back(all[item.object]);
    boundedCount = objects.size();
    objects.insert(objects.end(), unbounded.begin(), unbounded.end());
}

bool Bvh::candidate(const Object& object, const Ray& ray, double& t, int& piece) const {
    if (!object.affine) {
        const Matrix4& m = object.node->Minv;
        return object.shape->nearestCandidate(m * ray.origin, m * ray.direction, t, piece);
    }
    // Matrix4's products in the same order; with w exactly 1 its divide changes nothing.
    const double* m = object.inverse;
    const double x = ray.origin.x, y = ray.origin.y, z = ray.origin.z;
    const double dx = ray.direction.x, dy = ray.direction.y, dz = ray.direction.z;
    const Point3 o(m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
                   m[8] * x + m[9] * y + m[10] * z + m[11]);
    const Vector3 d(m[0] * dx + m[1] * dy + m[2] * dz, m[4] * dx + m[5] * dy + m[6] * dz,
                    m[8] * dx + m[9] * dy + m[10] * dz);
    return object.shape->nearestCandidate(o, d, t, piece);
}

SceneHit Bvh::intersect(const Point3& origin, const Vector3& direction) const {
    // A non-finite origin becomes NaN in object space, where no primitive is hit.
    if (objects.empty() || !finite(origin)) return SceneHit();
    const Ray ray(origin, direction);
    const Object* winner = nullptr;
    double bestT = SceneHit().t;
    int bestPiece = 0;
    auto consider = [&](const Object& object) {
        double t;
        int piece;
        if (!candidate(object, ray, t, piece) || !(t > 1e-5)) return;
        if (t < bestT || (t == bestT && winner && object.order < winner->order)) {
            winner = &object;
            bestT = t;
            bestPiece = piece;
        }
    };

    if (!nodes.empty()) {
        std::uint32_t stack[kStackSize];
        int top = 0;
        std::uint32_t current = 0;
        for (;;) {
            const Node& node = nodes[current];
            if (ray.hits(node.box, bestT)) {
                if (node.leaf) {
                    consider(objects[node.index]);
                } else if (ray.negative[node.axis]) {
                    stack[top++] = current + 1;
                    current = node.index;
                    continue;
                } else {
                    stack[top++] = node.index;
                    current = current + 1;
                    continue;
                }
            }
            if (top == 0) break;
            current = stack[--top];
        }
    }
    for (std::size_t i = boundedCount; i < objects.size(); ++i) consider(objects[i]);

    if (!winner) return SceneHit();
    const Matrix4& m = winner->node->Minv;
    const HitRecord hit = winner->shape->candidateRecord(m * origin, m * direction, bestT, bestPiece);
    const TransNode& node = *winner->node;
    return SceneHit(HitRecord(hit.t, hit.u, hit.v, node.M * hit.point, node.N * hit.normal), winner->node);
}

bool Bvh::occluded(const Point3& origin, const Vector3& direction, double maxT) const {
    if (objects.empty() || !finite(origin)) return false;
    const Ray ray(origin, direction);
    auto blocks = [&](const Object& object) {
        double t;
        int piece;
        return candidate(object, ray, t, piece) && t > 1e-5 && t < maxT;
    };
    if (!nodes.empty()) {
        std::uint32_t stack[kStackSize];
        int top = 0;
        std::uint32_t current = 0;
        for (;;) {
            const Node& node = nodes[current];
            if (ray.hits(node.box, maxT)) {
                if (node.leaf) {
                    if (blocks(objects[node.index])) return true;
                } else {
                    stack[top++] = node.index;
                    current = current + 1;
                    continue;
                }
            }
            if (top == 0) break;
            current = stack[--top];
        }
    }
    for (std::size_t i = boundedCount; i < objects.size(); ++i)
        if (blocks(objects[i])) return true;
    return false;
}
