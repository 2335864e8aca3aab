#include "rendering/Bvh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "rendering/TracingConstants.h"
#include "scene/SceneGraph.h"
#include "shapes/Shape.h"

namespace {

constexpr int kBuckets = 16;
// Below this depth the surface area heuristic picks the splits; deeper
// subtrees are halved by count, which keeps any tree within the stack below.
constexpr int kHeuristicDepth = 48;
// A wide node leaves at most seven children waiting, and the tree is at most
// 128 deep.
constexpr int kStackSize = 7 * 128;
// Marks a child reference as an index into the objects.
constexpr std::uint32_t kObject = 0x80000000u;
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

// The nearest floats on the outer side of a box's bounds, and of the largest t a ray looks at.
float roundDown(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) > x) f = std::nextafter(f, -HUGE_VALF);
    return f;
}

float roundUp(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) < x) {
        // Walks call this after every object they test: step a positive float by hand.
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

struct Item {
    Box box;
    double centre[3];
    std::uint32_t object;
};

}  // namespace

struct Bvh::Ray {
    Point3 origin;
    Vector3 direction;
    // Per axis, where in a wide node's bounds the slab the ray meets first and
    // the one it leaves by lie: the highs come first along a negative direction.
    int nearIndex[3], farIndex[3];
    // The float tests run from an origin moved against the direction for the
    // near slab and along it for the far one, by far more than the rounding of
    // the origin and of the differences, so they only ever widen a box: every
    // box the exact ray meets, they meet too.
    float nearOrigin[3], farOrigin[3], inverse[3];
#if defined(__SSE2__)
    __m128 nearOrigin4[3], farOrigin4[3], inverse4[3];
#endif

    Ray(const Point3& origin_, const Vector3& direction_, double extent)
        : origin(origin_), direction(direction_) {
        double far = 0;
        for (int a = 0; a < 3; ++a) far = std::max(far, std::fabs(origin[a]));
        // An origin near float's range would round to infinity: such a ray meets
        // every box (no inverse, t = 0 throughout) and tests every object.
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
__attribute__((target("avx"))) inline int entersAvx(const float* bound, const int nearIndex[3],
                                                    const int farIndex[3], const float nearOrigin[3],
                                                    const float farOrigin[3], const float inverse[3],
                                                    int present, float tMax, float tNear[8]) {
    __m256 lo = _mm256_setzero_ps(), hi = _mm256_set1_ps(tMax);
    for (int a = 0; a < 3; ++a) {
        const __m256 inv = _mm256_set1_ps(inverse[a]);
        const __m256 t0 = _mm256_mul_ps(
            _mm256_sub_ps(_mm256_load_ps(bound + nearIndex[a]), _mm256_set1_ps(nearOrigin[a])), inv);
        const __m256 t1 = _mm256_mul_ps(
            _mm256_sub_ps(_mm256_load_ps(bound + farIndex[a]), _mm256_set1_ps(farOrigin[a])), inv);
        // maxps and minps return their second operand when the first is NaN.
        lo = _mm256_max_ps(t0, lo);
        hi = _mm256_min_ps(t1, hi);
    }
    _mm256_storeu_ps(tNear, lo);
    return _mm256_movemask_ps(_mm256_cmp_ps(lo, hi, _CMP_LE_OQ)) & present;
}
#endif

struct Bvh::Build {
    std::vector<Item>& items;
    std::vector<Node>& nodes;
    int depth = 0;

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
        node.child[k] = child.leaf ? child.index | kObject : child.index;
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

std::uint32_t Bvh::widen(const std::vector<Node>& binary, std::uint32_t index, int level) {
    treeDepth = std::max(treeDepth, level);
    struct Slot {
        std::uint32_t child;
        Box box;
    };
    Slot slots[kWidth];
    int count = 0;
    auto take = [&](const Node& node, int k, int at) {
        Box b;
        for (int a = 0; a < 3; ++a) {
            b.min[a] = node.bound[0][a][k];
            b.max[a] = node.bound[1][a][k];
        }
        slots[at] = {node.child[k], b};
    };
    for (int k = 0; k < 2; ++k)
        if (binary[index].present & (1 << k)) take(binary[index], k, count++);
    // Open the widest inner child in place until eight are gathered.
    while (count < kWidth) {
        int open = -1;
        for (int i = 0; i < count; ++i)
            if (!(slots[i].child & kObject) &&
                (open < 0 || halfArea(slots[i].box) > halfArea(slots[open].box)))
                open = i;
        if (open < 0) break;
        const Node& inner = binary[slots[open].child];
        take(inner, 0, open);
        take(inner, 1, count++);
    }
    const auto self = static_cast<std::uint32_t>(nodes.size());
    nodes.emplace_back();
    for (int k = 0; k < kWidth; ++k)
        for (int a = 0; a < 3; ++a) {
            nodes[self].bound[0][a][k] = HUGE_VALF;
            nodes[self].bound[1][a][k] = -HUGE_VALF;
        }
    for (int k = 0; k < count; ++k) {
        const std::uint32_t child =
            slots[k].child & kObject ? slots[k].child : widen(binary, slots[k].child, level + 1);
        WideNode& node = nodes[self];
        for (int a = 0; a < 3; ++a) {
            node.bound[0][a][k] = roundDown(slots[k].box.min[a]);
            node.bound[1][a][k] = roundUp(slots[k].box.max[a]);
        }
        node.child[k] = child;
        node.present |= 1 << k;
    }
    return self;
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
        widen(binary, 0, 1);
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

#if defined(__SSE2__)
template <bool nearestFirst, typename Visit>
__attribute__((target("avx"), flatten)) void Bvh::walkAvx(const Ray& ray, const double& limit,
                                                          Visit visit) const {
    walk<nearestFirst, true>(ray, limit, visit);
}
#endif

template <bool nearestFirst, bool avx, typename Visit>
void Bvh::walk(const Ray& ray, const double& limit, Visit visit) const {
    if (nodes.empty()) return;
    // Subtrees and objects the ray meets, waiting with their entry distance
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
        if (next & kObject) {
            if (visit(objects[next & ~kObject])) return;
            tMax = roundUp(limit);
        } else {
            const WideNode& node = nodes[next];
            alignas(32) float t[kWidth];
            int hit;
#if defined(__SSE2__)
            if constexpr (avx)
                hit = entersAvx(&node.bound[0][0][0], ray.nearIndex, ray.farIndex, ray.nearOrigin,
                                ray.farOrigin, ray.inverse, node.present, tMax, t);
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
#if defined(__SSE2__)
    if (hasAvx)
        walkAvx<true>(ray, bestT, consider);
    else
#endif
        walk<true, false>(ray, bestT, consider);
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
#if defined(__SSE2__)
    if (hasAvx)
        walkAvx<false>(ray, maxT, blocks);
    else
#endif
        walk<false, false>(ray, maxT, blocks);
    for (std::size_t i = boundedCount; i < objects.size() && !blocked; ++i) blocks(objects[i]);
    return blocked;
}

bool Bvh::detectAvx() {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    // A tree built in a static constructor may ask before the runtime has read the processor's features.
    __builtin_cpu_init();
    // The check includes the system's support for saving the wide registers.
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}
