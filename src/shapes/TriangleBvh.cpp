#include "shapes/TriangleBvh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <future>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <thread>
#include <vector>

namespace {

constexpr int kBins = 12;
// Leaves hold one packet of up to four triangles, tested together.
constexpr std::size_t kMaxLeaf = 4;
// Below this depth the surface area heuristic picks splits; deeper ranges are
// halved by count, which bounds any tree well within the walk's stack.
constexpr int kHeuristicDepth = 64;
// Ranges larger than this have their second half built on another thread.
constexpr std::size_t kParallelRange = 1 << 16;

// The binary tree the build makes, stored depth first (a node's first child follows it).
struct BinaryNode {
    float lo[3], hi[3];
    // Inner node: how far past this node its second child lies. Leaf: its first triangle in leaf order.
    std::uint32_t index;
    std::uint32_t count;  // triangles of a leaf; 0 for an inner node
};

// A triangle's box and its index; vector code loads each corner whole and ignores the fourth lane.
struct alignas(16) Prim {
    // Left unset: the build writes every field, and a million of them need not be zeroed first.
    // cppcheck-suppress uninitMemberVar
    Prim() {}  // NOLINT(modernize-use-equals-default): = default would zero them in a vector
    float lo[3];
    std::uint32_t id;
    float hi[3];
    float unused;
};

float centreOf(const Prim& p, int axis) { return p.lo[axis] * 0.5f + p.hi[axis] * 0.5f; }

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
    wide::Ray boxes;
    int kx, ky, kz;
    // The frame in double, and the same in single precision.
    double o[3];
    double sx, sy, sz;
    float of[3];
    float sxf, syf;

    Ray(const Point3& origin, const Vector3& d, double extent) : boxes(origin, d, extent) {
        kz = std::fabs(d.x) > std::fabs(d.y) ? (std::fabs(d.x) > std::fabs(d.z) ? 0 : 2)
                                             : (std::fabs(d.y) > std::fabs(d.z) ? 1 : 2);
        kx = (kz + 1) % 3;
        ky = (kx + 1) % 3;
        // Keeps the winding's sign the same whichever way the ray points along kz.
        if (d[kz] < 0) std::swap(kx, ky);
        sx = -d[kx] / d[kz];
        sy = -d[ky] / d[kz];
        sz = 1.0 / d[kz];
        for (int a = 0; a < 3; ++a) {
            o[a] = origin[a];
            of[a] = static_cast<float>(origin[a]);
        }
        sxf = static_cast<float>(sx);
        syf = static_cast<float>(sy);
    }
};

struct TriangleBvh::Build {
    std::vector<Prim>& prims;

    struct Bin {
        Bounds box, centres;
        std::size_t count = 0;
    };

    // A side's cost counts the packets its triangles fill: full leaves are cheaper.
    static double packetsOf(std::size_t k) {
        const std::size_t packets = (k + kMaxLeaf - 1) / kMaxLeaf;
        return static_cast<double>(packets);
    }

    Bounds boundsOf(std::size_t begin, std::size_t end, Bounds& centres) const {
        Bounds b;
        for (std::size_t i = begin; i < end; ++i) {
            b.extend(prims[i].lo, prims[i].hi);
            const float c[3] = {centreOf(prims[i], 0), centreOf(prims[i], 1), centreOf(prims[i], 2)};
            centres.extend(c, c);
        }
        return b;
    }

    // Splits items [begin, end) into two non-empty parts, each with its bounds and its centres' bounds;
    // returns where the second starts and sets the axis.
    std::size_t split(std::size_t begin, std::size_t end, int level, const Bounds& centres, Bounds side[2],
                      Bounds sideCentres[2]) {
        const std::size_t n = end - begin;
        int widest = 0;
        for (int a = 1; a < 3; ++a)
            if (double{centres.hi[a]} - centres.lo[a] > double{centres.hi[widest]} - centres.lo[widest])
                widest = a;
        if (level < kHeuristicDepth && centres.hi[widest] > centres.lo[widest]) {
            // One pass bins every axis at once; the bins' boxes give the sides' bounds.
            float scale[3];
            for (int a = 0; a < 3; ++a) {
                const float extent = centres.hi[a] - centres.lo[a];
                scale[a] = extent > 0 ? kBins / extent : 0;
            }
            Bin bins[3][kBins];
            binAll(begin, end, centres, scale, bins);
            double bestCost = HUGE_VAL;
            int bestAxis = -1, bestBin = -1;
            for (int axis = 0; axis < 3; ++axis) {
                if (scale[axis] == 0) continue;
                double below[kBins];
                Bounds acc;
                std::size_t k = 0;
                for (int b = 0; b < kBins; ++b) {
                    acc.extend(bins[axis][b].box.lo, bins[axis][b].box.hi);
                    k += bins[axis][b].count;
                    below[b] = packetsOf(k) * acc.halfArea();
                }
                acc = Bounds();
                k = 0;
                for (int b = kBins - 1; b > 0; --b) {
                    acc.extend(bins[axis][b].box.lo, bins[axis][b].box.hi);
                    k += bins[axis][b].count;
                    const double cost = below[b - 1] + packetsOf(k) * acc.halfArea();
                    if (k > 0 && k < n && cost < bestCost) {
                        bestCost = cost;
                        bestAxis = axis;
                        bestBin = b - 1;
                    }
                }
            }
            if (bestAxis >= 0) {
                for (int b = 0; b < kBins; ++b) {
                    const Bin& bin = bins[bestAxis][b];
                    side[b > bestBin].extend(bin.box.lo, bin.box.hi);
                    sideCentres[b > bestBin].extend(bin.centres.lo, bin.centres.hi);
                }
                const auto mid = std::partition(
                    prims.begin() + static_cast<std::ptrdiff_t>(begin),
                    prims.begin() + static_cast<std::ptrdiff_t>(end),
                    [&](const Prim& p) { return binOf(p, bestAxis, centres, scale) <= bestBin; });
                return static_cast<std::size_t>(mid - prims.begin());
            }
        }
        // Every centre in one place, or deep down: halve by count, in whole packets.
        const std::size_t mid = begin + (n / 2 + kMaxLeaf - 1) / kMaxLeaf * kMaxLeaf;
        std::nth_element(
            prims.begin() + static_cast<std::ptrdiff_t>(begin),
            prims.begin() + static_cast<std::ptrdiff_t>(mid),
            prims.begin() + static_cast<std::ptrdiff_t>(end),
            [widest](const Prim& a, const Prim& b) { return centreOf(a, widest) < centreOf(b, widest); });
        side[0] = boundsOf(begin, mid, sideCentres[0]);
        side[1] = boundsOf(mid, end, sideCentres[1]);
        return mid;
    }

    // Counts and bounds of the items [begin, end) in each bin of each axis.
    void binAll(std::size_t begin, std::size_t end, const Bounds& centres, const float scale[3],
                Bin bins[3][kBins]) const {
#if defined(__SSE2__)
        // A triangle's box and centre move as whole vectors; the bin numbers come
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
            const Prim& p = prims[i];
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
#else
        for (std::size_t i = begin; i < end; ++i) {
            const Prim& p = prims[i];
            for (int a = 0; a < 3; ++a) {
                Bin& bin = bins[a][binOf(p, a, centres, scale)];
                ++bin.count;
                bin.box.extend(p.lo, p.hi);
                const float c[3] = {centreOf(p, 0), centreOf(p, 1), centreOf(p, 2)};
                bin.centres.extend(c, c);
            }
        }
#endif
    }

    static int binOf(const Prim& p, int axis, const Bounds& centres, const float scale[3]) {
        const int b = static_cast<int>((centreOf(p, axis) - centres.lo[axis]) * scale[axis]);
        return std::min(std::max(b, 0), kBins - 1);
    }

    // Appends the subtree over prims [begin, end), whose bounds are given, to out, depth first.
    void subtree(std::size_t begin, std::size_t end, int level, const Bounds& bounds, const Bounds& centres,
                 std::vector<BinaryNode>& out) {
        BinaryNode node{};
        std::copy(bounds.lo, bounds.lo + 3, node.lo);
        std::copy(bounds.hi, bounds.hi + 3, node.hi);
        if (end - begin <= kMaxLeaf) {
            node.index = static_cast<std::uint32_t>(begin);
            node.count = static_cast<std::uint16_t>(end - begin);
            out.push_back(node);
            return;
        }
        Bounds side[2], sideCentres[2];
        const std::size_t mid = split(begin, end, level, centres, side, sideCentres);
        const std::size_t self = out.size();
        out.push_back(node);
        if (end - begin > kParallelRange) {
            // The halves touch disjoint ranges of prims; each builds into a list of its own.
            std::vector<BinaryNode> other;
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

namespace {

// What wide::gather reads of the binary tree; leaves become packet references.
struct BinaryView {
    const std::vector<BinaryNode>& nodes;
    const std::vector<std::uint32_t>& packetOf;  // per binary leaf node, its packet

    std::uint32_t node(std::uint32_t i, int k) const { return k == 0 ? i + 1 : i + nodes[i].index; }
    int childCount(std::uint32_t i) const { return nodes[i].count > 0 ? 0 : 2; }
    std::uint32_t child(std::uint32_t i, int k) const {
        const std::uint32_t c = node(i, k);
        return nodes[c].count > 0 ? reference(c) : c;
    }
    // A leaf reference: its packet and its number of triangles less one.
    std::uint32_t reference(std::uint32_t leaf) const {
        return wide::kLeaf | packetOf[leaf] << 2 | (nodes[leaf].count - 1u);
    }
    void box(std::uint32_t i, int k, double lo[3], double hi[3]) const {
        const BinaryNode& c = nodes[node(i, k)];
        std::copy(c.lo, c.lo + 3, lo);
        std::copy(c.hi, c.hi + 3, hi);
    }
};

// Four lanes of floats: SSE where the target has it (every x86-64), plain arrays elsewhere.
#if defined(__SSE2__)
struct F4 {
    __m128 v;
    static F4 load(const float* p) { return {_mm_load_ps(p)}; }
    static F4 all(float x) { return {_mm_set1_ps(x)}; }
    void store(float* p) const { _mm_store_ps(p, v); }
    friend F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    // Bit k set where lane k compares true; NaN compares false.
    friend int positive(F4 a) { return _mm_movemask_ps(_mm_cmpgt_ps(a.v, _mm_setzero_ps())); }
    friend int negative(F4 a) { return _mm_movemask_ps(_mm_cmplt_ps(a.v, _mm_setzero_ps())); }
};
#else
struct F4 {
    float v[4];
    static F4 load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
    static F4 all(float x) { return {{x, x, x, x}}; }
    void store(float* p) const { std::copy(v, v + 4, p); }
    template <typename Op>
    static F4 map(F4 a, F4 b, Op op) {
        return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
    }
    friend F4 operator+(F4 a, F4 b) {
        return map(a, b, [](float x, float y) { return x + y; });
    }
    friend F4 operator-(F4 a, F4 b) {
        return map(a, b, [](float x, float y) { return x - y; });
    }
    friend F4 operator*(F4 a, F4 b) {
        return map(a, b, [](float x, float y) { return x * y; });
    }
    friend int positive(F4 a) {
        int m = 0;
        for (int k = 0; k < 4; ++k) m |= (a.v[k] > 0) << k;
        return m;
    }
    friend int negative(F4 a) {
        int m = 0;
        for (int k = 0; k < 4; ++k) m |= (a.v[k] < 0) << k;
        return m;
    }
};
#endif

}  // namespace

void TriangleBvh::build(const MeshData& source) {
    mesh = &source;
    nodes.clear();
    packets.clear();
    treeDepth = 0;
    extent = 0;
    low = Point3(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    high = Point3(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    const std::size_t n = source.triangleCount();
    if (n == 0) return;
    std::vector<Prim> prims(n);
    const float* p = source.positions.data();
    // Large meshes share the passes over all triangles out; each part also
    // takes the first touch of its share of the new arrays.
    const std::size_t parts = n > kParallelRange ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    auto inParts = [parts](std::size_t count, auto work) {
        std::vector<std::future<void>> jobs;
        for (std::size_t part = 1; part < parts; ++part)
            jobs.push_back(
                std::async(std::launch::async, work, count * part / parts, count * (part + 1) / parts));
        work(std::size_t{0}, count / parts);
        for (auto& job : jobs) job.get();
    };
    inParts(n, [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            Prim& prim = prims[k];
            prim.unused = 0;
            for (int a = 0; a < 3; ++a) {
                prim.lo[a] = HUGE_VALF;
                prim.hi[a] = -HUGE_VALF;
            }
            for (std::size_t c = 0; c < 3; ++c) {
                const float* v = p + 3 * std::size_t{source.triangles[3 * k + c]};
                for (int a = 0; a < 3; ++a) {
                    prim.lo[a] = std::min(prim.lo[a], v[a]);
                    prim.hi[a] = std::max(prim.hi[a], v[a]);
                }
            }
            prim.id = static_cast<std::uint32_t>(k);
        }
    });
    Build build{prims};
    std::vector<BinaryNode> binary;
    binary.reserve(n);
    Bounds centres;
    const Bounds bounds = build.boundsOf(0, n, centres);
    build.subtree(0, n, 1, bounds, centres, binary);

    // One packet per leaf, in tree order; unused lanes repeat the leaf's first triangle.
    std::vector<std::uint32_t> packetOf(binary.size());
    std::size_t leaves = 0;
    for (std::size_t i = 0; i < binary.size(); ++i)
        if (binary[i].count > 0) packetOf[i] = static_cast<std::uint32_t>(leaves++);
    packets.resize(leaves);
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const BinaryNode& leaf = binary[i];
            if (leaf.count == 0) continue;
            Packet& packet = packets[packetOf[i]];
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::uint32_t id = prims[leaf.index + (k < leaf.count ? k : 0)].id;
                packet.id[k] = id;
                for (std::size_t c = 0; c < 3; ++c) {
                    const float* v = p + 3 * std::size_t{source.triangles[3 * std::size_t{id} + c]};
                    for (std::size_t a = 0; a < 3; ++a) packet.v[c][a][k] = v[a];
                }
            }
        }
    };
    inParts(binary.size(), fill);
    for (int a = 0; a < 3; ++a) {
        low[a] = binary[0].lo[a];
        high[a] = binary[0].hi[a];
        extent = std::max({extent, std::fabs(low[a]), std::fabs(high[a])});
    }
    const BinaryView view{binary, packetOf};
    nodes.reserve(leaves / 4 + 1);
    if (binary[0].count > 0) {
        // A single leaf: a root with one child.
        nodes.emplace_back();
        wide::Node& root = nodes[0];
        for (int k = 0; k < wide::kWidth; ++k)
            for (int a = 0; a < 3; ++a) {
                root.bound[0][a][k] = k == 0 ? wide::roundDown(low[a]) : HUGE_VALF;
                root.bound[1][a][k] = k == 0 ? wide::roundUp(high[a]) : -HUGE_VALF;
            }
        root.child[0] = view.reference(0);
        root.present = 1;
        treeDepth = 1;
    } else {
        treeDepth = wide::gather(view, 0, 1, nodes);
    }
}

std::size_t TriangleBvh::memoryBytes() const {
    return nodes.capacity() * sizeof(wide::Node) + packets.capacity() * sizeof(Packet);
}

bool TriangleBvh::finish(const Ray& ray, const Packet& packet, int lane, const float ef[3], bool decided,
                         double tMin, double tMax, Hit& hit) {
    double x[3], y[3], z[3];
    for (int c = 0; c < 3; ++c) {
        const double dx = packet.v[c][ray.kx][lane] - ray.o[ray.kx];
        const double dy = packet.v[c][ray.ky][lane] - ray.o[ray.ky];
        const double dz = packet.v[c][ray.kz][lane] - ray.o[ray.kz];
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
    if (!decided) {
        // Single precision left some edge at 0 or NaN: those edges, and only
        // those, are decided by their double functions, then by the tie rule.
        double s[3];
        bool up = false, down = false;
        for (int i = 0; i < 3; ++i) {
            s[i] = ef[i] > 0 || ef[i] < 0 ? double{ef[i]} : e[i];
            up = up || s[i] > 0;
            down = down || s[i] < 0;
        }
        if (up == down) return false;  // edges disagree, or none has a side (degenerate, NaN)
        for (int i = 0; i < 3; ++i) {
            if (s[i] == 0) {
                const int a = (i + 1) % 3, b = (i + 2) % 3;
                double dx = x[b] - x[a], dy = y[b] - y[a];
                if (down) {
                    dx = -dx;
                    dy = -dy;
                }
                if (!(dy > 0 || (dy == 0 && dx > 0))) return false;
            } else if (!(s[i] > 0 || s[i] < 0)) {
                return false;
            }
        }
    }
    const double det = e[0] + e[1] + e[2];
    if (det == 0 || std::isnan(det)) return false;
    const double t = (e[0] * z[0] + e[1] * z[1] + e[2] * z[2]) / det;
    if (!(t > tMin && t < tMax)) return false;
    hit.t = t;
    hit.b1 = e[1] / det;
    hit.b2 = e[2] / det;
    hit.triangle = packet.id[lane];
    return true;
}

template <bool anyHit>
bool TriangleBvh::test(const Ray& ray, const Packet& packet, int count, double tMin, double tMax, Hit& hit) {
    const F4 ox = F4::all(ray.of[ray.kx]), oy = F4::all(ray.of[ray.ky]), oz = F4::all(ray.of[ray.kz]);
    const F4 sx = F4::all(ray.sxf), sy = F4::all(ray.syf);
    F4 x[3], y[3];
    for (int c = 0; c < 3; ++c) {
        const F4 dz = F4::load(packet.v[c][ray.kz]) - oz;
        x[c] = (F4::load(packet.v[c][ray.kx]) - ox) + sx * dz;
        y[c] = (F4::load(packet.v[c][ray.ky]) - oy) + sy * dz;
    }
    const F4 e[3] = {x[1] * y[2] - y[1] * x[2], x[2] * y[0] - y[2] * x[0], x[0] * y[1] - y[0] * x[1]};
    const int valid = (1 << count) - 1;
    const int up[3] = {positive(e[0]), positive(e[1]), positive(e[2])};
    const int down[3] = {negative(e[0]), negative(e[1]), negative(e[2])};
    // Every edge on one side: a hit in single precision.
    const int clear = ((up[0] & up[1] & up[2]) | (down[0] & down[1] & down[2])) & valid;
    // No two edges on opposite sides, yet not clear: some edge is 0 or NaN.
    const int unsure = ~((up[0] | up[1] | up[2]) & (down[0] | down[1] | down[2])) & ~clear & valid;
    int lanes = clear | unsure;
    if (!lanes) return false;
    alignas(16) float ef[3][4];
    for (int i = 0; i < 3; ++i) e[i].store(ef[i]);
    bool found = false;
    do {
        const int k = __builtin_ctz(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        const float edges[3] = {ef[0][k], ef[1][k], ef[2][k]};
        if (finish(ray, packet, k, edges, (clear >> k) & 1, tMin, tMax, hit)) {
            if (anyHit) return true;
            tMax = hit.t;
            found = true;
        }
    } while (lanes);
    return found;
}

bool TriangleBvh::hitTriangle(std::uint32_t triangle, const Point3& origin, const Vector3& direction,
                              double tMin, double tMax, Hit& hit) const {
    if (!mesh || triangle >= mesh->triangleCount()) return false;
    // The same arithmetic as in a leaf, in every lane.
    Packet packet{};
    for (int c = 0; c < 3; ++c) {
        const float* v = &mesh->positions[3 * std::size_t{mesh->triangles[3 * std::size_t{triangle} + c]}];
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 4; ++k) packet.v[c][a][k] = v[a];
    }
    for (std::uint32_t& id : packet.id) id = triangle;
    return test<false>(Ray(origin, direction, extent), packet, 1, tMin, tMax, hit);
}

void TriangleBvh::prefetch(std::uint32_t leaf) const {
    const char* line = reinterpret_cast<const char*>(&packets[leaf >> 2]);
    __builtin_prefetch(line);
    __builtin_prefetch(line + 64);
    __builtin_prefetch(line + 128);
}

bool TriangleBvh::nearest(const Point3& origin, const Vector3& direction, double tMin, double tMax,
                          Hit& hit) const {
    if (nodes.empty()) return false;
    const Ray ray(origin, direction, extent);
    const auto touch = [this](std::uint32_t leaf) { prefetch(leaf); };
    bool found = false;
    double best = tMax;
    wide::walkAny<true>(
        hasAvx, nodes, ray.boxes, best,
        [&](std::uint32_t leaf) {
            if (test<false>(ray, packets[leaf >> 2], static_cast<int>(leaf & 3) + 1, tMin, best, hit)) {
                best = hit.t;
                found = true;
            }
            return false;
        },
        touch);
    return found;
}

bool TriangleBvh::any(const Point3& origin, const Vector3& direction, double tMin, double tMax) const {
    if (nodes.empty()) return false;
    const Ray ray(origin, direction, extent);
    const auto touch = [this](std::uint32_t leaf) { prefetch(leaf); };
    bool blocked = false;
    Hit hit;
    wide::walkAny<false>(
        hasAvx, nodes, ray.boxes, tMax,
        [&](std::uint32_t leaf) {
            blocked = test<true>(ray, packets[leaf >> 2], static_cast<int>(leaf & 3) + 1, tMin, tMax, hit);
            return blocked;
        },
        touch);
    return blocked;
}
