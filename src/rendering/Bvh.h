#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "accel/WideNode.h"

#include "math/Point3.h"
#include "math/Vector3.h"
#include "scene/SceneHit.h"

class Shape;
class Subgraph;
class TransNode;

// A bounding volume hierarchy over a flattened scene: one leaf per object,
// split by the surface area heuristic, stored depth first in one array. Rays
// walk it front to back and test an object only when they pass through its
// world box, so most objects are never transformed into object space.
//
// It answers exactly what the grid answers: the nearest hit beyond 1e-5, and
// on equal t the node listed first. The tree does not own the nodes; rebuild
// it whenever the flattened list changes.
class Bvh {
public:
    void clear();
    void build(const Subgraph& flattened);

    // The nearest hit beyond 1e-5 along the ray, or an empty hit.
    SceneHit intersect(const Point3& origin, const Vector3& direction) const;
    // Whether some node's nearest hit lies at 1e-5 < t < maxT; stops at the first one found.
    bool occluded(const Point3& origin, const Vector3& direction, double maxT) const;

    std::size_t objectCount() const { return objects.size(); }
    std::size_t nodeCount() const { return nodes.size(); }
    // Longest path from the root to a leaf, in nodes.
    int depth() const { return treeDepth; }
    // For tests: walk with the node test every x86-64 processor runs, even where AVX is there.
    void disableAvx() { hasAvx = false; }

private:
    struct Object {
        // The top three rows of the node's inverse, row-major: the whole inverse
        // when its last row is (0 0 0 1), which `affine` says.
        double inverse[12];
        const Shape* shape;
        TransNode* node;
        std::uint32_t order;  // position in the flattened list
        bool affine;
        bool worldAffine;  // the same of the node's M
    };
    struct Ray;

    // The ray in the object's own space, as the inverse's products give it.
    static void toObject(const Object& object, const Point3& origin, const Vector3& direction, Point3& o,
                         Vector3& d);
    bool candidate(const Object& object, const Ray& ray, double& t, int& piece) const;
    // What rays walk: up to eight children, each an object or another wide node (accel/WideNode.h).
    std::vector<accel::WideNode> nodes;
    // Objects in leaf order, then those with a box that is not finite, which every ray tests.
    std::vector<Object> objects;
    std::size_t boundedCount = 0;
    int treeDepth = 0;
    // The largest coordinate of any box: rays widen the float tests by a
    // fraction of it to cover the rounding of their origin.
    double extent = 0;
    // Whether this processor and system run AVX; tests may turn it off to check the other path.
    bool hasAvx = accel::cpuHasAvx();
};
