#include "rendering/Bvh.h"

#include <algorithm>
#include <cmath>

#include "accel/SahBuilder.h"
#include "accel/Walk.h"
#include "accel/WideTree.h"
#include "rendering/TracingConstants.h"
#include "scene/SceneGraph.h"
#include "shapes/Shape.h"

namespace {

// One object a leaf; the "alone" split keeps a floor under everything out of
// both halves of a split by centres.
struct ScenePolicy {
    static constexpr int kBins = 16;
    static constexpr std::size_t kMaxLeaf = 1;
    static constexpr int kHeuristicDepth = 48;
    static constexpr bool kTryAlone = true;
};
// The exact tests work on the ray taken into object space, so a hit may lie a
// rounding error outside the box computed in world space: boxes grow by this
// fraction of the scene's size to stay conservative.
constexpr double kPadding = 1e-7;

using Box = accel::Box<double>;

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool finite(const Matrix4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.data()[i])) return false;
    return true;
}

bool affine(const Matrix4& m) { return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1; }

}  // namespace

struct Bvh::Ray {
    Point3 origin;
    Vector3 direction;
    accel::BoxRay boxes;

    Ray(const Point3& origin_, const Vector3& direction_, double extent)
        : origin(origin_), direction(direction_), boxes(origin_, direction_, extent) {}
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
        Box b;
        // The corners' box bounds the object only when M keeps w = 1.
        if (affine(node->transform.matrix())) {
            const BoundingBox world = node->worldBounds();
            for (int a = 0; a < 3; ++a) {
                b.lo[a] = world.min[a];
                b.hi[a] = world.max[a];
            }
        }
        if (b.finite())
            for (int a = 0; a < 3; ++a) scale = std::max({scale, std::fabs(b.lo[a]), std::fabs(b.hi[a])});
        all.push_back(o);
        boxes.push_back(b);
    }

    const double pad = kPadding * scale;
    std::vector<accel::BuildItem<double>> items;
    std::vector<Object> unbounded;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Box b = boxes[i];
        for (int a = 0; a < 3; ++a) {
            b.lo[a] -= pad;
            b.hi[a] += pad;
        }
        if (!b.finite()) {
            unbounded.push_back(all[i]);
            continue;
        }
        accel::BuildItem<double> item;
        for (int a = 0; a < 3; ++a) {
            item.lo[a] = b.lo[a];
            item.hi[a] = b.hi[a];
            extent = std::max({extent, std::fabs(b.lo[a]), std::fabs(b.hi[a])});
        }
        item.id = static_cast<std::uint32_t>(i);
        item.unused = 0;
        items.push_back(item);
    }

    // Split by twos, then gather up to eight children into each node that rays walk.
    const std::vector<accel::BinaryNode<double>> binary =
        accel::SahBuilder<double, ScenePolicy>::build(items, true);
    nodes.reserve(binary.size() / 2 + 1);
    treeDepth = accel::collapse(
        binary, [&](std::uint32_t leaf) { return accel::kLeaf | binary[leaf].index; }, nodes);
    objects.reserve(all.size());
    for (const accel::BuildItem<double>& item : items) objects.push_back(all[item.id]);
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
    accel::walkAny<true>(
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
    accel::walkAny<false>(
        hasAvx, nodes, ray.boxes, maxT, [&](std::uint32_t object) { return blocks(objects[object]); },
        [](std::uint32_t) {});
    for (std::size_t i = boundedCount; i < objects.size() && !blocked; ++i) blocks(objects[i]);
    return blocked;
}
