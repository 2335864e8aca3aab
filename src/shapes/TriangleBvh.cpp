/*
 * Answers ray queries against a triangle mesh through a tree of boxes whose leaves are packets of
 * four triangles. build() boxes each triangle, has a binary tree made, copies each leaf's corners
 * into a packet and collapses the binary tree into the wide nodes that are kept. nearest() and
 * any() walk those nodes and test packets, without going back to the mesh; hitTriangle() bypasses
 * the tree and reads the mesh itself. Build before querying, and keep the mesh alive as long as
 * the tree uses it.
 */
#include "shapes/TriangleBvh.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "accel/SahBuilder.h"
#include "accel/Walk.h"
#include "accel/WideTree.h"

namespace {

// Leaves hold one packet of up to four triangles, tested together.
struct MeshPolicy {
    static constexpr int kBins = 12;
    // Can't exceed 4: a packet has four lanes, and a leaf reference stores the count less one in
    // two bits.
    static constexpr std::size_t kMaxLeaf = 4;
    static constexpr int kHeuristicDepth = 64;
    static constexpr bool kTryAlone = false;
};
using Builder = accel::SahBuilder<float, MeshPolicy>;

}  // namespace

// The ray prepared once per query in two forms, one for the box tests and one for the triangle
// tests.
struct TriangleBvh::Ray {
    accel::BoxRay boxes;
    accel::TriangleRay frame;

    Ray(const Point3& origin, const Vector3& d, double extent) : boxes(origin, d, extent), frame(origin, d) {}
};

void TriangleBvh::build(const MeshData& source, bool threads) {
    // Only the address is kept, and hitTriangle() reads through it later.
    mesh = &source;
    nodes.clear();
    packets.clear();
    treeDepth = 0;
    extent = 0;
    // An inverted, infinite box stands for empty. A mesh without triangles keeps it, and its empty
    // nodes make nearest() and any() return false.
    low = Point3(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    high = Point3(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    const std::size_t n = source.triangleCount();
    if (n == 0) return;
    std::vector<accel::BuildItem<float>> prims(n);
    const float* p = source.positions.data();
    // Large meshes share the passes over all triangles out; each part also
    // takes the first touch of its share of the new arrays.
    const std::size_t parts =
        threads && n > Builder::kParallelRange ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    // Splits 0..count into adjoining ranges: 10 items in 4 parts become 0-2, 2-5, 5-7 and 7-10,
    // ends excluded. The calling thread does the first, and get() waits for the others and passes
    // on their exceptions. The work must write only to its own range. parts is at least 1 even
    // where hardware_concurrency() returns 0.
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
            accel::BuildItem<float>& prim = prims[k];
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
            // Leaves address ranges of prims, not of the mesh, so this id is the way back to the
            // original triangle.
            prim.id = static_cast<std::uint32_t>(k);
        }
    });
    const std::vector<accel::BinaryNode<float>> binary = Builder::build(prims, threads);

    // One packet per leaf, in tree order; unused lanes repeat the leaf's first triangle.
    std::vector<std::uint32_t> packetOf(binary.size());
    std::size_t leaves = 0;
    // Numbered in one serial pass before the packets are filled, so each part knows where its
    // leaves go and no two parts write the same packet.
    for (std::size_t i = 0; i < binary.size(); ++i)
        if (binary[i].count > 0) packetOf[i] = static_cast<std::uint32_t>(leaves++);
    packets.resize(leaves);
    auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const accel::BinaryNode<float>& leaf = binary[i];
            if (leaf.count == 0) continue;
            accel::TrianglePacket& packet = packets[packetOf[i]];
            for (std::uint32_t k = 0; k < 4; ++k) {
                // A leaf of two triangles fills the lanes with its triangles 0, 1, 0, 0; the count
                // in the leaf reference tells the real lanes from the padding.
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
        low[a] = binary[0].box.lo[a];
        high[a] = binary[0].box.hi[a];
        // The largest absolute coordinate of the root box, for example 3 for a box from -3 to 2 on
        // every axis. Each query hands it to its box ray.
        extent = std::max({extent, std::fabs(low[a]), std::fabs(high[a])});
    }
    // A leaf reference: its packet and its number of triangles less one.
    const auto reference = [&](std::uint32_t leaf) {
        // Packet 5 with 3 triangles is stored as 5 << 2 | 2 = 22 plus the leaf flag. The queries
        // undo this with leaf >> 2 and (leaf & 3) + 1, so both sides must change together.
        return accel::kLeaf | packetOf[leaf] << 2 | (binary[leaf].count - 1u);
    };
    nodes.reserve(leaves / 4 + 1);
    treeDepth = accel::collapse(binary, reference, nodes);
}

std::size_t TriangleBvh::memoryBytes() const {
    // Counts capacity rather than size, since reserved space takes memory too; the mesh isn't
    // included.
    return nodes.capacity() * sizeof(accel::WideNode) + packets.capacity() * sizeof(accel::TrianglePacket);
}

bool TriangleBvh::hitTriangle(std::uint32_t triangle, const Point3& origin, const Vector3& direction,
                              double tMin, double tMax, Hit& hit) const {
    // Covers a tree that was never built as well as an index past the end.
    if (!mesh || triangle >= mesh->triangleCount()) return false;
    // The same arithmetic as in a leaf, in every lane.
    accel::TrianglePacket packet{};
    for (int c = 0; c < 3; ++c) {
        const float* v = &mesh->positions[3 * std::size_t{mesh->triangles[3 * std::size_t{triangle} + c]}];
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 4; ++k) packet.v[c][a][k] = v[a];
    }
    for (std::uint32_t& id : packet.id) id = triangle;
    return accel::testPacket<false>(accel::TriangleRay(origin, direction), packet, 1, tMin, tMax, hit);
}

void TriangleBvh::prefetch(std::uint32_t leaf) const {
    // Touches three addresses 64 bytes apart to bring the packet into the cache early. It's only a
    // hint and doesn't affect results.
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
    accel::walkAny<true>(
        hasAvx, nodes, ray.boxes, best,
        [&](std::uint32_t leaf) {
            if (accel::testPacket<false>(ray.frame, packets[leaf >> 2], static_cast<int>(leaf & 3) + 1, tMin,
                                         best, hit)) {
                // Shortens the interval for the packets still to come, so a later hit replaces
                // this one only within the new limit. The visitor returns false because another
                // leaf may hold a nearer hit.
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
    accel::walkAny<false>(
        hasAvx, nodes, ray.boxes, tMax,
        [&](std::uint32_t leaf) {
            // Each leaf overwrites blocked, so the answer depends on the walk ending as soon as
            // the visitor returns true. One hit settles the question, so tMax stays fixed and the
            // hit record is dropped.
            blocked = accel::testPacket<true>(ray.frame, packets[leaf >> 2], static_cast<int>(leaf & 3) + 1,
                                              tMin, tMax, hit);
            return blocked;
        },
        touch);
    return blocked;
}
