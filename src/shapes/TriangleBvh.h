#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "accel/TrianglePacket.h"
#include "accel/WideNode.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "shapes/MeshData.h"

// A bounding volume hierarchy over the triangles of one mesh, in the mesh's own
// space: split by the surface area heuristic over binned centres into leaves
// of at most four triangles (accel/SahBuilder.h), then gathered into nodes of
// eight children that rays walk nearest first (accel/Walk.h). Each leaf holds
// its triangles' corners in single precision, laid out so that one vector
// operation tests all four with the watertight test of accel/TrianglePacket.h,
// whose tie rule decides rays exactly on shared edges and vertices. Built once
// per mesh; large ranges are split on several threads.
class TriangleBvh {
public:
    // t, the weights of the second and third vertices, and the index into the mesh's triangles.
    using Hit = accel::TriangleHit;

    // The mesh must stay alive and unchanged while the tree is used. Threads
    // may be turned off; the tree is the same either way.
    void build(const MeshData& mesh, bool threads = true);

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

private:
    struct Ray;
    // Starts loading a leaf's packet that the walk will come to.
    void prefetch(std::uint32_t leaf) const;

    const MeshData* mesh = nullptr;
    std::vector<accel::WideNode> nodes;
    std::vector<accel::TrianglePacket> packets;
    // The largest coordinate of any box: the box tests widen by a fraction of it.
    double extent = 0;
    bool hasAvx = accel::cpuHasAvx();
    Point3 low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int treeDepth = 0;
};
