#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Point3.h"
#include "math/Vector3.h"
#include "math/WideNode.h"
#include "shapes/MeshData.h"

// A bounding volume hierarchy over the triangles of one mesh, in the mesh's own
// space: split by the surface area heuristic over binned centres into leaves
// of at most four triangles, then gathered into nodes of eight children that
// rays walk nearest first (math/WideNode.h). Each leaf holds its triangles'
// corners in single precision, laid out so that one vector operation tests
// all four. Built once per mesh; large ranges are split on several threads.
//
// The ray-triangle test is watertight: every triangle is seen in the ray's own
// frame (translated to the origin, the axes permuted so the ray runs along the
// largest direction component, sheared onto +z), and the signs of the three
// edge functions decide. Each vertex goes through the same operations whichever
// triangle asks, and an edge's function computed from its other side is the
// exact negation (the build keeps floating-point contraction off: ISO C++, no
// FMA), so no ray passes between two triangles that share an edge. The edge
// functions are single precision; one that comes out exactly 0 (or NaN) is
// computed again in double, and only that edge, so both triangles of the edge
// still decide it alike. A ray exactly on a shared edge even in double belongs
// to the one triangle for which that edge, oriented as the winding facing the
// ray runs it, points up in the sheared plane (or right when level): never
// both, never neither, and at a shared vertex exactly one triangle of the fan.
// The distance and barycentric weights of a hit are computed in double.
class TriangleBvh {
public:
    struct Hit {
        double t = 0;
        double b1 = 0, b2 = 0;       // barycentric weights of the triangle's second and third vertices
        std::uint32_t triangle = 0;  // index into the mesh's triangles
    };

    // The mesh must stay alive and unchanged while the tree is used.
    void build(const MeshData& mesh);

    // The nearest hit with tMin < t < tMax, or false.
    bool nearest(const Point3& origin, const Vector3& direction, double tMin, double tMax, Hit& hit) const;
    // Whether any triangle is hit with tMin < t < tMax; stops at the first one found.
    bool any(const Point3& origin, const Vector3& direction, double tMin, double tMax) const;
    // The test on one triangle alone, as the tree makes it.
    bool hitTriangle(std::uint32_t triangle, const Point3& origin, const Vector3& direction, double tMin,
                     double tMax, Hit& hit) const;

    bool empty() const { return nodes.empty(); }
    // The box of all triangles; inside out when there are none.
    Point3 lower() const { return low; }
    Point3 upper() const { return high; }
    std::size_t nodeCount() const { return nodes.size(); }
    int depth() const { return treeDepth; }
    std::size_t memoryBytes() const;

    // Up to four triangles of a leaf: corner c's coordinate a of triangle k at v[c][a][k].
    struct alignas(16) Packet {
        // Left unset: whoever makes one writes every field, and a mesh's worth need not be zeroed first.
        // cppcheck-suppress uninitMemberVar
        Packet() {}  // NOLINT(modernize-use-equals-default): = default would zero them in a vector
        float v[3][3][4];
        std::uint32_t id[4];  // index into the mesh's triangles
    };

private:
    struct Ray;
    struct Build;
    // Tests the first `count` triangles of the packet; the nearest hit in (tMin, tMax) goes to hit.
    template <bool anyHit>
    static bool test(const Ray& ray, const Packet& packet, int count, double tMin, double tMax, Hit& hit);
    // Starts loading a leaf's packet that the walk will come to.
    void prefetch(std::uint32_t leaf) const;
    static bool finish(const Ray& ray, const Packet& packet, int lane, const float ef[3], bool decided,
                       double tMin, double tMax, Hit& hit);

    const MeshData* mesh = nullptr;
    std::vector<wide::Node> nodes;
    std::vector<Packet> packets;
    // The largest coordinate of any box: the box tests widen by a fraction of it.
    double extent = 0;
    bool hasAvx = wide::cpuHasAvx();
    Point3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int treeDepth = 0;
};
