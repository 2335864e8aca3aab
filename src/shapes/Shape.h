#pragma once

#include <cstddef>
#include <vector>

#include "shapes/BoundingBox.h"
#include "shapes/HitRecord.h"
#include "math/Point3.h"
#include "math/Vector3.h"

class SurfaceSampler;
struct MeshData;

// A triangle soup with normals in object space. Triangle k is vertices 3k..3k+2,
// counter-clockwise seen from outside. Normals are either one per vertex or one
// per triangle; perVertexNormals() tells the layouts apart by the array lengths alone.
// A mesh never changes after its constructor.
class Shape {
public:
    Shape() = default;
    virtual ~Shape() = default;

    // Analytic hits of the ray origin + t * direction (object space), sorted by t. The base shape is never
    // hit.
    virtual HitList intersect(const Point3& origin, const Vector3& direction) const;
    // The first record of intersect() without building the list (the tracers call it for every ray,
    // so the primitives answer it without allocating). False on a miss.
    virtual bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const;
    // nearestHit() in two steps: the nearest hit's t and the surface piece it lies on, then its record.
    // Scene searches ask the first of every object they test and the second of the winner only.
    virtual bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                                  int& piece) const;
    virtual HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                                      int piece) const;

    // Whether some hit lies at tMin < t < tMax: a shadow ray's question. Shapes
    // that can answer it without finding the nearest hit override it.
    virtual bool anyHit(const Point3& origin, const Vector3& direction, double tMin, double tMax) const;
    // A box holding all of the shape in object space: the world bounds of every object come from it.
    // The primitives answer the cube -0.5 .. 0.5, a mesh read from a file its own box, any other
    // shape the extent of its triangles.
    virtual BoundingBox localBounds() const;
    // How its surface is sampled by area, for lights that are shapes; null for
    // a shape whose surface cannot be sampled (the cow, never hit by rays).
    virtual const SurfaceSampler* surface() const { return nullptr; }
    // The triangles of a mesh read from a file, in the file's own coordinates
    // (not the unit box); null for every other shape.
    virtual const MeshData* meshData() const { return nullptr; }

    const std::vector<Point3>& getVertices() const { return vertices; }
    const std::vector<Vector3>& getNormals() const { return normals; }
    std::size_t triangleCount() const { return vertices.size() / 3; }
    bool perVertexNormals() const { return normals.size() == vertices.size(); }

protected:
    void addTriangle(const Point3& p, const Point3& q, const Point3& r);
    void addTriangle(const Point3& p, const Point3& q, const Point3& r, const Vector3& n);
    void addTriangle(const Point3& p, const Point3& q, const Point3& r, const Vector3& np, const Vector3& nq,
                     const Vector3& nr);
    // Two triangles (p, q, s) and (q, r, s) sharing the diagonal q-s.
    void addQuad(const Point3& p, const Point3& q, const Point3& r, const Point3& s);
    void addQuad(const Point3& p, const Point3& q, const Point3& r, const Point3& s, const Vector3& n);
    void addQuad(const Point3& p, const Point3& q, const Point3& r, const Point3& s, const Vector3& np,
                 const Vector3& nq, const Vector3& nr, const Vector3& ns);
    // Appends one unit face normal per triangle, from its winding.
    void addFaceNormals();

    std::vector<Point3> vertices;
    std::vector<Vector3> normals;
};

// The cube from -0.5 to 0.5 on every axis: the bounds of the analytic primitives.
BoundingBox unitCubeBounds();
