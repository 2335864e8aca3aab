#include "shapes/TriangleBvh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <future>
#include <thread>

namespace {

constexpr int kBins = 12;
constexpr std::size_t kMaxLeaf = 8;
// Below this depth the surface area heuristic picks splits; deeper ranges are
// halved by count, which bounds any tree well within the walk's stack.
constexpr int kHeuristicDepth = 64;
constexpr int kStackSize = 128;
// Ranges larger than this have their second half built on another thread.
constexpr std::size_t kParallelRange = 1 << 16;
// Visiting a node costs about this many triangle tests.
constexpr double kTraversalCost = 0.5;

struct Prim {
    float lo[3], hi[3];
    float centre[3];
    std::uint32_t id;
};

struct Bounds {
    float lo[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
    float hi[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
    void extend(const float* l, const float* h) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], l[a]);
            hi[a] = std::max(hi[a], h[a]);
        }
    }
    double halfArea() const {
        if (lo[0] > hi[0]) return 0;
        const double x = double{hi[0]} - lo[0], y = double{hi[1]} - lo[1], z = double{hi[2]} - lo[2];
        return x * y + y * z + z * x;
    }
};

}  // namespace

struct TriangleBvh::Ray {
    double o[3];
    int kx, ky, kz;
    double sx, sy, sz;
    double inv[3];

    Ray(const Point3& origin, const Vector3& d) {
        for (int a = 0; a < 3; ++a) {
            o[a] = origin[a];
            inv[a] = 1.0 / d[a];
        }
        kz = std::fabs(d.x) > std::fabs(d.y) ? (std::fabs(d.x) > std::fabs(d.z) ? 0 : 2)
                                             : (std::fabs(d.y) > std::fabs(d.z) ? 1 : 2);
        kx = (kz + 1) % 3;
        ky = (kx + 1) % 3;
        // Keeps the winding's sign the same whichever way the ray points along kz.
        if (d[kz] < 0) std::swap(kx, ky);
        sx = -d[kx] / d[kz];
        sy = -d[ky] / d[kz];
        sz = 1.0 / d[kz];
    }

    // The entry distance into the box if the ray meets it within (tMin, tMax).
    bool box(const Node& n, double tMin, double tMax, double& tEntry) const {
        double t0 = tMin, t1 = tMax;
        for (int a = 0; a < 3; ++a) {
            double n0 = (n.lo[a] - o[a]) * inv[a], n1 = (n.hi[a] - o[a]) * inv[a];
            if (n0 > n1) std::swap(n0, n1);
            // Rounding may put a hit just outside the box: widen its far side.
            n1 += std::fabs(n1) * (4 * DBL_EPSILON);
            // A NaN (origin on a face the ray runs along) narrows nothing.
            if (n0 > t0) t0 = n0;
            if (n1 < t1) t1 = n1;
        }
        tEntry = t0;
        return t0 <= t1;
    }
};

struct TriangleBvh::Build {
    std::vector<Prim>& prims;
    int depth = 0;

    Bounds boundsOf(std::size_t begin, std::size_t end, Bounds& centres) const {
        Bounds b;
        for (std::size_t i = begin; i < end; ++i) {
            b.extend(prims[i].lo, prims[i].hi);
            centres.extend(prims[i].centre, prims[i].centre);
        }
        return b;
    }

    static int binOf(const Prim& p, int axis, const Bounds& centres) {
        const double lo = centres.lo[axis], extent = double{centres.hi[axis]} - lo;
        const int b = static_cast<int>(kBins * ((p.centre[axis] - lo) / extent));
        return std::min(std::max(b, 0), kBins - 1);
    }

    // Where items [begin, end) split, 0 for a leaf; sets the axis.
    std::size_t split(std::size_t begin, std::size_t end, int level, const Bounds& bounds,
                      const Bounds& centres, int& axisOut) {
        const std::size_t n = end - begin;
        if (n <= 1) return 0;
        int widest = 0;
        for (int a = 1; a < 3; ++a)
            if (double{centres.hi[a]} - centres.lo[a] > double{centres.hi[widest]} - centres.lo[widest])
                widest = a;
        axisOut = widest;
        if (level < kHeuristicDepth) {
            double bestCost = HUGE_VAL;
            int bestAxis = -1, bestBin = -1;
            for (int axis = 0; axis < 3; ++axis) {
                if (!(centres.hi[axis] > centres.lo[axis])) continue;
                std::size_t count[kBins] = {};
                Bounds box[kBins];
                for (std::size_t i = begin; i < end; ++i) {
                    const int b = binOf(prims[i], axis, centres);
                    ++count[b];
                    box[b].extend(prims[i].lo, prims[i].hi);
                }
                double below[kBins];
                Bounds acc;
                std::size_t k = 0;
                for (int b = 0; b < kBins; ++b) {
                    acc.extend(box[b].lo, box[b].hi);
                    k += count[b];
                    below[b] = static_cast<double>(k) * acc.halfArea();
                }
                acc = Bounds();
                k = 0;
                for (int b = kBins - 1; b > 0; --b) {
                    acc.extend(box[b].lo, box[b].hi);
                    k += count[b];
                    const double cost = below[b - 1] + static_cast<double>(k) * acc.halfArea();
                    if (k > 0 && k < n && cost < bestCost) {
                        bestCost = cost;
                        bestAxis = axis;
                        bestBin = b - 1;
                    }
                }
            }
            if (bestAxis >= 0) {
                const double area = bounds.halfArea();
                const double splitCost = kTraversalCost + (area > 0 ? bestCost / area : 0);
                if (n <= kMaxLeaf && static_cast<double>(n) <= splitCost) return 0;
                axisOut = bestAxis;
                const auto mid =
                    std::partition(prims.begin() + static_cast<std::ptrdiff_t>(begin),
                                   prims.begin() + static_cast<std::ptrdiff_t>(end),
                                   [&](const Prim& p) { return binOf(p, bestAxis, centres) <= bestBin; });
                return static_cast<std::size_t>(mid - prims.begin());
            }
        }
        if (n <= kMaxLeaf) return 0;
        // Every centre in one place, or deep down: halve by count.
        const std::size_t mid = begin + n / 2;
        std::nth_element(
            prims.begin() + static_cast<std::ptrdiff_t>(begin),
            prims.begin() + static_cast<std::ptrdiff_t>(mid),
            prims.begin() + static_cast<std::ptrdiff_t>(end),
            [widest](const Prim& a, const Prim& b) { return a.centre[widest] < b.centre[widest]; });
        return mid;
    }

    // Appends the subtree over prims [begin, end) to out, depth first; returns its depth.
    int subtree(std::size_t begin, std::size_t end, int level, std::vector<Node>& out) {
        Bounds centres;
        const Bounds bounds = boundsOf(begin, end, centres);
        Node node{};
        std::copy(bounds.lo, bounds.lo + 3, node.lo);
        std::copy(bounds.hi, bounds.hi + 3, node.hi);
        int axis = 0;
        const std::size_t mid = split(begin, end, level, bounds, centres, axis);
        if (mid == 0) {
            node.index = static_cast<std::uint32_t>(begin);
            node.count = static_cast<std::uint16_t>(end - begin);
            out.push_back(node);
            return 1;
        }
        node.axis = static_cast<std::uint8_t>(axis);
        const std::size_t self = out.size();
        out.push_back(node);
        int second = 0;
        if (end - begin > kParallelRange) {
            // The halves touch disjoint ranges of prims; each builds into a list of its own.
            std::vector<Node> other;
            auto job = std::async(std::launch::async, [&] { return subtree(mid, end, level + 1, other); });
            const int first = subtree(begin, mid, level + 1, out);
            second = job.get();
            out[self].index = static_cast<std::uint32_t>(out.size() - self);
            out.insert(out.end(), other.begin(), other.end());
            return 1 + std::max(first, second);
        }
        const int first = subtree(begin, mid, level + 1, out);
        out[self].index = static_cast<std::uint32_t>(out.size() - self);
        second = subtree(mid, end, level + 1, out);
        return 1 + std::max(first, second);
    }
};

void TriangleBvh::build(const MeshData& source) {
    mesh = &source;
    nodes.clear();
    corners.clear();
    ids.clear();
    slotOf.clear();
    treeDepth = 0;
    low = Point3(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    high = Point3(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    const std::size_t n = source.triangleCount();
    if (n == 0) return;
    std::vector<Prim> prims(n);
    const float* p = source.positions.data();
    for (std::size_t k = 0; k < n; ++k) {
        Prim& prim = prims[k];
        for (int a = 0; a < 3; ++a) {
            prim.lo[a] = HUGE_VALF;
            prim.hi[a] = -HUGE_VALF;
        }
        for (int c = 0; c < 3; ++c) {
            const float* v = p + 3 * std::size_t{source.triangles[3 * k + c]};
            for (int a = 0; a < 3; ++a) {
                prim.lo[a] = std::min(prim.lo[a], v[a]);
                prim.hi[a] = std::max(prim.hi[a], v[a]);
            }
        }
        for (int a = 0; a < 3; ++a) prim.centre[a] = prim.lo[a] / 2 + prim.hi[a] / 2;
        prim.id = static_cast<std::uint32_t>(k);
    }
    Build build{prims};
    nodes.reserve(n / 2 + 1);
    treeDepth = build.subtree(0, n, 1, nodes);
    corners.resize(9 * n);
    ids.resize(n);
    slotOf.resize(n);
    for (std::size_t s = 0; s < n; ++s) {
        const std::uint32_t id = prims[s].id;
        ids[s] = id;
        slotOf[id] = static_cast<std::uint32_t>(s);
        const std::size_t first = 3 * static_cast<std::size_t>(id);
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t vertex = source.triangles[first + c];
            for (std::size_t a = 0; a < 3; ++a) corners[9 * s + 3 * c + a] = p[3 * vertex + a];
        }
    }
    for (int a = 0; a < 3; ++a) {
        low[a] = nodes[0].lo[a];
        high[a] = nodes[0].hi[a];
    }
}

std::size_t TriangleBvh::memoryBytes() const {
    return nodes.capacity() * sizeof(Node) + corners.capacity() * sizeof(float) +
           (ids.capacity() + slotOf.capacity()) * sizeof(std::uint32_t);
}

bool TriangleBvh::test(const Ray& ray, std::size_t slot, double tMin, double tMax, Hit& hit) const {
    const float* v = &corners[9 * slot];
    double x[3], y[3], z[3];
    for (int c = 0; c < 3; ++c) {
        const double dx = v[3 * c + ray.kx] - ray.o[ray.kx];
        const double dy = v[3 * c + ray.ky] - ray.o[ray.ky];
        const double dz = v[3 * c + ray.kz] - ray.o[ray.kz];
        x[c] = dx + ray.sx * dz;
        y[c] = dy + ray.sy * dz;
        z[c] = ray.sz * dz;
    }
    // e[i]: the edge from vertex i+1 to vertex i+2, the one opposite vertex i.
    double e[3];
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        e[i] = x[a] * y[b] - y[a] * x[b];
    }
    const double det = e[0] + e[1] + e[2];
    if (det == 0 || std::isnan(det)) return false;
    const bool front = det > 0;
    for (int i = 0; i < 3; ++i) {
        if (e[i] == 0) {
            const int a = (i + 1) % 3, b = (i + 2) % 3;
            double dx = x[b] - x[a], dy = y[b] - y[a];
            if (!front) {
                dx = -dx;
                dy = -dy;
            }
            if (!(dy > 0 || (dy == 0 && dx > 0))) return false;
        } else if ((e[i] > 0) != front) {
            return false;
        }
    }
    const double t = (e[0] * z[0] + e[1] * z[1] + e[2] * z[2]) / det;
    if (!(t > tMin && t < tMax)) return false;
    hit.t = t;
    hit.b1 = e[1] / det;
    hit.b2 = e[2] / det;
    hit.triangle = ids[slot];
    return true;
}

bool TriangleBvh::hitTriangle(std::uint32_t triangle, const Point3& origin, const Vector3& direction,
                              double tMin, double tMax, Hit& hit) const {
    if (triangle >= slotOf.size()) return false;
    return test(Ray(origin, direction), slotOf[triangle], tMin, tMax, hit);
}

bool TriangleBvh::nearest(const Point3& origin, const Vector3& direction, double tMin, double tMax,
                          Hit& hit) const {
    if (nodes.empty()) return false;
    const Ray ray(origin, direction);
    std::uint32_t stack[kStackSize];
    int top = 0;
    std::uint32_t current = 0;
    bool found = false;
    double best = tMax;
    for (;;) {
        const Node& node = nodes[current];
        double entry;
        if (ray.box(node, tMin, best, entry)) {
            if (node.count > 0) {
                for (std::uint32_t s = node.index; s < node.index + node.count; ++s)
                    if (test(ray, s, tMin, best, hit)) {
                        best = hit.t;
                        found = true;
                    }
            } else {
                // Nearer child first: the first along a positive direction on the split axis.
                const std::uint32_t first = current + 1, second = current + node.index;
                if (ray.inv[node.axis] < 0) {
                    stack[top++] = first;
                    current = second;
                } else {
                    stack[top++] = second;
                    current = first;
                }
                continue;
            }
        }
        if (top == 0) break;
        current = stack[--top];
    }
    return found;
}

bool TriangleBvh::any(const Point3& origin, const Vector3& direction, double tMin, double tMax) const {
    if (nodes.empty()) return false;
    const Ray ray(origin, direction);
    std::uint32_t stack[kStackSize];
    int top = 0;
    std::uint32_t current = 0;
    Hit hit;
    for (;;) {
        const Node& node = nodes[current];
        double entry;
        if (ray.box(node, tMin, tMax, entry)) {
            if (node.count > 0) {
                for (std::uint32_t s = node.index; s < node.index + node.count; ++s)
                    if (test(ray, s, tMin, tMax, hit)) return true;
            } else {
                stack[top++] = current + node.index;
                current = current + 1;
                continue;
            }
        }
        if (top == 0) return false;
        current = stack[--top];
    }
}
