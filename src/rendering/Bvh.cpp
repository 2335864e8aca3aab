#include "rendering/Bvh.h"

#include <algorithm>
#include <cmath>

#include "rendering/TracingConstants.h"
#include "scene/SceneGraph.h"
#include "shapes/Shape.h"

namespace {

constexpr int kBuckets = 16;
// Below this depth the surface area heuristic picks the splits; deeper
// subtrees are halved by count, which keeps any tree within the stack below.
constexpr int kHeuristicDepth = 48;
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

bool finite(const Matrix4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.data()[i])) return false;
    return true;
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
    wide::Ray boxes;

    Ray(const Point3& origin_, const Vector3& direction_, double extent)
        : origin(origin_), direction(direction_), boxes(origin_, direction_, extent) {}
};

struct Bvh::Build {
    std::vector<Item>& items;
    std::vector<Node>& nodes;
    int depth = 0;

    // What wide::gather reads of the binary tree.
    struct View {
        const std::vector<Node>& nodes;
        int childCount(std::uint32_t i) const { return __builtin_popcount(nodes[i].present); }
        std::uint32_t child(std::uint32_t i, int k) const { return nodes[i].child[k]; }
        void box(std::uint32_t i, int k, double lo[3], double hi[3]) const {
            for (int a = 0; a < 3; ++a) {
                lo[a] = nodes[i].bound[0][a][k];
                hi[a] = nodes[i].bound[1][a][k];
            }
        }
    };

    struct Child {
        Box box;
        std::uint32_t index;
        bool leaf;
    };

    // The subtree over items[begin, end): a leaf for one item, else an inner
    // node appended before its children's subtrees.
    Child subtree(std::size_t begin, std::size_t end, int level) {
        depth = std::max(depth, level);
        Box bounds = emptyBox(), centres = emptyBox();
        for (std::size_t i = begin; i < end; ++i) {
            extend(bounds, items[i].box);
            Box c;
            std::copy(items[i].centre, items[i].centre + 3, c.min);
            std::copy(items[i].centre, items[i].centre + 3, c.max);
            extend(centres, c);
        }
        if (end - begin == 1) return {bounds, static_cast<std::uint32_t>(begin), true};
        const std::size_t mid = split(begin, end, level, bounds, centres);
        const std::size_t self = nodes.size();
        nodes.emplace_back();
        const Child first = subtree(begin, mid, level + 1);
        const Child second = subtree(mid, end, level + 1);
        set(nodes[self], 0, first);
        set(nodes[self], 1, second);
        return {bounds, static_cast<std::uint32_t>(self), false};
    }

    static void set(Node& node, int k, const Child& child) {
        for (int a = 0; a < 3; ++a) {
            node.bound[0][a][k] = child.box.min[a];
            node.bound[1][a][k] = child.box.max[a];
        }
        node.child[k] = child.leaf ? child.index | wide::kLeaf : child.index;
        node.present |= 1 << k;
    }

    // Reorders items[begin, end) into two non-empty parts and returns where the second starts.
    std::size_t split(std::size_t begin, std::size_t end, int level, const Box& bounds, const Box& centres) {
        const std::size_t n = end - begin;
        if (level < kHeuristicDepth) {
            // The surface area heuristic: objects times box area on each side, over bucketed centres.
            double bestCost = HUGE_VAL;
            int bestAxis = -1, bestBucket = -1;
            for (int axis = 0; axis < 3; ++axis) {
                if (!(centres.max[axis] > centres.min[axis])) continue;
                std::size_t count[kBuckets] = {};
                Box box[kBuckets];
                for (Box& b : box) b = emptyBox();
                for (std::size_t i = begin; i < end; ++i) {
                    const int b = bucketOf(items[i], axis, centres);
                    ++count[b];
                    extend(box[b], items[i].box);
                }
                double below[kBuckets];
                Box acc = emptyBox();
                std::size_t k = 0;
                for (int b = 0; b < kBuckets; ++b) {
                    extend(acc, box[b]);
                    k += count[b];
                    below[b] = k ? static_cast<double>(k) * halfArea(acc) : 0;
                }
                acc = emptyBox();
                k = 0;
                for (int b = kBuckets - 1; b > 0; --b) {
                    extend(acc, box[b]);
                    k += count[b];
                    const double cost = below[b - 1] + (k ? static_cast<double>(k) * halfArea(acc) : 0);
                    if (k > 0 && k < n && cost < bestCost) {
                        bestCost = cost;
                        bestAxis = axis;
                        bestBucket = b - 1;
                    }
                }
            }
            // An object far larger than the rest (a floor under everything)
            // goes with either half of any split by centres: try it alone.
            std::size_t largest = begin;
            for (std::size_t i = begin + 1; i < end; ++i)
                if (halfArea(items[i].box) > halfArea(items[largest].box)) largest = i;
            Box rest = emptyBox();
            for (std::size_t i = begin; i < end; ++i)
                if (i != largest) extend(rest, items[i].box);
            const double aloneCost =
                halfArea(items[largest].box) + static_cast<double>(n - 1) * halfArea(rest);
            if (aloneCost < bestCost && halfArea(rest) < halfArea(bounds)) {
                std::swap(items[largest], items[end - 1]);
                return end - 1;
            }
            if (bestAxis >= 0) {
                const auto mid = std::partition(
                    items.begin() + static_cast<std::ptrdiff_t>(begin),
                    items.begin() + static_cast<std::ptrdiff_t>(end),
                    [&](const Item& item) { return bucketOf(item, bestAxis, centres) <= bestBucket; });
                return static_cast<std::size_t>(mid - items.begin());
            }
        }
        // Every centre in one place, or deep down: halve by count along the widest axis.
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (centres.max[a] - centres.min[a] > centres.max[axis] - centres.min[axis]) axis = a;
        const std::size_t mid = begin + n / 2;
        std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                         items.begin() + static_cast<std::ptrdiff_t>(mid),
                         items.begin() + static_cast<std::ptrdiff_t>(end),
                         [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
        return mid;
    }

    static int bucketOf(const Item& item, int axis, const Box& centres) {
        const double lo = centres.min[axis], extent = centres.max[axis] - lo;
        const int b = static_cast<int>(kBuckets * ((item.centre[axis] - lo) / extent));
        return std::min(std::max(b, 0), kBuckets - 1);
    }
};

void Bvh::clear() {
    nodes.clear();
    objects.clear();
    boundedCount = 0;
    treeDepth = 0;
    extent = 0;
}

void Bvh::build(const Subgraph& flattened) {
    clear();
    std::vector<Object> all;
    std::vector<Box> boxes;
    double scale = 0;
    for (std::size_t i = 0; i < flattened.size(); ++i) {
        TransNode* node = flattened.node(i);
        // Flattened lists hold objects only; an object without a shape is never hit, nor one
        // without size (a zero scale leaves no finite inverse, and NaN in one axis would let
        // the other two slabs of a cube report hits).
        if (!node->object || !node->object->shape || !finite(node->transform.inverse())) continue;
        Object o{};
        const Matrix4& m = node->transform.inverse();
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) o.inverse[4 * r + k] = m(r, k);
        o.affine = affine(m);
        o.worldAffine = affine(node->transform.matrix());
        o.shape = node->object->shape;
        o.node = node;
        o.order = static_cast<std::uint32_t>(i);
        Box b = emptyBox();
        // The corners' box bounds the object only when M keeps w = 1.
        if (affine(node->transform.matrix())) {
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
        for (const Item& item : items)
            for (int a = 0; a < 3; ++a)
                extent = std::max({extent, std::fabs(item.box.min[a]), std::fabs(item.box.max[a])});
        // Split by twos, then gather up to eight children into each node that rays walk.
        std::vector<Node> binary;
        binary.reserve(items.size());
        Build build{items, binary};
        const Build::Child root = build.subtree(0, items.size(), 1);
        if (root.leaf) {
            // One object: a root whose second child is absent.
            binary.emplace_back();
            Build::set(binary[0], 0, root);
        }
        nodes.reserve(binary.size() / 2 + 1);
        treeDepth = wide::gather(Build::View{binary}, 0, 1, nodes);
    }
    objects.reserve(all.size());
    for (const Item& item : items) objects.push_back(all[item.object]);
    boundedCount = objects.size();
    objects.insert(objects.end(), unbounded.begin(), unbounded.end());
}

void Bvh::toObject(const Object& object, const Point3& origin, const Vector3& direction, Point3& o,
                   Vector3& d) {
    if (!object.affine) {
        const Matrix4& m = object.node->transform.inverse();
        o = m * origin;
        d = m * direction;
        return;
    }
    // Matrix4's products in the same order; with w exactly 1 its divide changes nothing.
    const double* m = object.inverse;
    const double x = origin.x, y = origin.y, z = origin.z;
    const double dx = direction.x, dy = direction.y, dz = direction.z;
    o = Point3(m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
               m[8] * x + m[9] * y + m[10] * z + m[11]);
    d = Vector3(m[0] * dx + m[1] * dy + m[2] * dz, m[4] * dx + m[5] * dy + m[6] * dz,
                m[8] * dx + m[9] * dy + m[10] * dz);
}

bool Bvh::candidate(const Object& object, const Ray& ray, double& t, int& piece) const {
    Point3 o;
    Vector3 d;
    toObject(object, ray.origin, ray.direction, o, d);
    return object.shape->nearestCandidate(o, d, t, piece);
}

SceneHit Bvh::intersect(const Point3& origin, const Vector3& direction) const {
    // A non-finite origin becomes NaN in object space, where no primitive is hit.
    if (objects.empty() || !finite(origin)) return SceneHit();
    const Ray ray(origin, direction, extent);
    const Object* winner = nullptr;
    double bestT = SceneHit().t;
    int bestPiece = 0;
    auto consider = [&](const Object& object) {
        double t;
        int piece;
        if (!candidate(object, ray, t, piece) || !(t > hitEpsilon)) return false;
        if (t < bestT || (t == bestT && winner && object.order < winner->order)) {
            winner = &object;
            bestT = t;
            bestPiece = piece;
        }
        return false;
    };
    wide::walkAny<true>(
        hasAvx, nodes, ray.boxes, bestT, [&](std::uint32_t object) { return consider(objects[object]); },
        [](std::uint32_t) {});
    for (std::size_t i = boundedCount; i < objects.size(); ++i) consider(objects[i]);

    if (!winner) return SceneHit();
    Point3 o;
    Vector3 d;
    toObject(*winner, origin, direction, o, d);
    const HitRecord hit = winner->shape->candidateRecord(o, d, bestT, bestPiece);
    const TransNode& node = *winner->node;
    Point3 world;
    if (winner->worldAffine && finite(hit.point)) {
        // Matrix4's product in the same order; w comes out exactly 1, so its divide changes nothing.
        const Matrix4& m = node.transform.matrix();
        const double x = hit.point.x, y = hit.point.y, z = hit.point.z;
        world = Point3(m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3),
                       m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3),
                       m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3));
    } else {
        world = node.transform.matrix() * hit.point;
    }
    return SceneHit(HitRecord(hit.t, hit.u, hit.v, world, node.transform.normalMatrix() * hit.normal),
                    winner->node);
}

bool Bvh::occluded(const Point3& origin, const Vector3& direction, double maxT) const {
    if (objects.empty() || !finite(origin)) return false;
    const Ray ray(origin, direction, extent);
    bool blocked = false;
    auto blocks = [&](const Object& object) {
        Point3 o;
        Vector3 d;
        toObject(object, ray.origin, ray.direction, o, d);
        blocked = object.shape->anyHit(o, d, hitEpsilon, maxT);
        return blocked;
    };
    wide::walkAny<false>(
        hasAvx, nodes, ray.boxes, maxT, [&](std::uint32_t object) { return blocks(objects[object]); },
        [](std::uint32_t) {});
    for (std::size_t i = boundedCount; i < objects.size() && !blocked; ++i) blocks(objects[i]);
    return blocked;
}
