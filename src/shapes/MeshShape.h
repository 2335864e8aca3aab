#pragma once

#include <cstddef>

#include "shapes/MeshData.h"
#include "shapes/Shape.h"
#include "shapes/TriangleBvh.h"

// A triangle mesh read from a file, with its own hierarchy over its triangles.
// One is built per file and shared by every object that places it; it never
// changes after its constructor.
//
// Hits count only beyond t = 1e-5, the floor every scene search uses, so a ray
// that leaves one triangle still finds the next one of the same mesh. A hit's
// normal is the file's vertex normals (or the averaged ones) interpolated, the
// face normal where those cancel; its u and v are the file's texture
// coordinates interpolated, or the barycentric weights of the second and third
// vertices when the file has none.
class MeshShape : public Shape {
public:
    static constexpr double minT = 1e-5;

    explicit MeshShape(MeshData data);

    // The nearest hit only: a list of at most one record.
    HitList intersect(const Point3& origin, const Vector3& direction) const override;
    bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const override;
    // The piece is the triangle's index.
    bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                          int& piece) const override;
    HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                              int piece) const override;
    bool anyHit(const Point3& origin, const Vector3& direction, double tMin, double tMax) const override;
    BoundingBox localBounds() const override;
    const MeshData* meshData() const override { return &mesh; }

    const MeshData& data() const { return mesh; }
    const TriangleBvh& tree() const { return bvh; }
    // Bytes held by the mesh and its tree, whatever number of objects place it.
    std::size_t memoryBytes() const;

private:
    HitRecord record(const TriangleBvh::Hit& hit) const;

    MeshData mesh;
    TriangleBvh bvh;
};
