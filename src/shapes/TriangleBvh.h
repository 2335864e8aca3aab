#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Point3.h"
#include "math/Vector3.h"
#include "shapes/MeshData.h"

// A bounding volume hierarchy over the triangles of one mesh, in the mesh's own
// space: binary, split by the surface area heuristic over binned centres,
// stored depth first (a node's first child follows it). Built once per mesh;
// subtrees of large meshes are built on several threads.
//
// The ray-triangle test is watertight: every triangle is seen in the ray's own
// frame (translated to the origin, the axes permuted so the ray runs along the
// largest direction component, sheared onto +z), and the three edge functions
// decide. The arithmetic is double on single-precision vertices; each vertex
// goes through the same operations whichever triangle asks, and an edge's
// function computed from its other side is the exact negation, so no ray
// passes between two triangles that share an edge. A ray exactly on a shared
// edge (an edge function exactly 0) belongs to the one triangle for which that
// edge, oriented as the winding facing the ray runs it, points up in the sheared
// plane (or right when level): never both, never neither, and at a shared vertex
// exactly one triangle of the fan around it. The build and the test keep
// floating-point contraction off (ISO C++, no FMA), which the exact negation needs.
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

    struct Node {
        float lo[3], hi[3];
        // Inner node: how far past this node its second child lies. Leaf: its first triangle in leaf order.
        std::uint32_t index;
        std::uint16_t count;  // triangles of a leaf; 0 for an inner node
        std::uint8_t axis;    // the split axis of an inner node
        std::uint8_t unused;
    };

private:
    struct Ray;
    struct Build;
    bool test(const Ray& ray, std::size_t slot, double tMin, double tMax, Hit& hit) const;

    const MeshData* mesh = nullptr;
    std::vector<Node> nodes;
    // Per triangle in leaf order: its three vertices (nine floats) and its index in the mesh.
    std::vector<float> corners;
    std::vector<std::uint32_t> ids;
    // The inverse of ids: where each mesh triangle sits in leaf order.
    std::vector<std::uint32_t> slotOf;
    Point3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int treeDepth = 0;
};
