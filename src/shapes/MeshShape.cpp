/*
 * Answers ray queries on a triangle mesh through a bounding volume hierarchy built once in the
 * constructor. Searches yield a triangle, a distance and two barycentric weights, and record turns
 * these into a point, normal and texture coordinates. The candidate pair splits that work, so a
 * caller comparing several shapes need build a record only for the winner.
 */
#include "shapes/MeshShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The hierarchy is built from the member, not from data, which has been moved from by then.
MeshShape::MeshShape(MeshData data) : mesh(std::move(data)) { bvh.build(mesh); }

HitRecord MeshShape::record(const TriangleBvh::Hit& hit) const {
    const std::uint32_t* v = &mesh.triangles[3 * std::size_t{hit.triangle}];
    // The weights sum to 1: b1 = 0.2 and b2 = 0.3 leave 0.5 for the first corner.
    const double w[3] = {1 - hit.b1 - hit.b2, hit.b1, hit.b2};
    const float* p = mesh.positions.data();
    // Without texture coordinates in the mesh, the barycentric weights themselves serve as u and
    // v.
    double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, uv[2] = {hit.b1, hit.b2};
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 3; ++a) point[a] += w[c] * p[3 * static_cast<std::size_t>(v[c]) + a];
    if (mesh.hasNormals())
        for (int c = 0; c < 3; ++c)
            for (int a = 0; a < 3; ++a)
                normal[a] += w[c] * mesh.normals[3 * static_cast<std::size_t>(v[c]) + a];
    if (mesh.hasUvs()) {
        uv[0] = uv[1] = 0;
        for (int c = 0; c < 3; ++c)
            for (int a = 0; a < 2; ++a) uv[a] += w[c] * mesh.uvs[2 * static_cast<std::size_t>(v[c]) + a];
    }
    Vector3 n(normal[0], normal[1], normal[2]);
    // Catches a mesh without normals, corner normals that cancel out, and NaN. The face normal
    // then follows from the corner order, pointing outward for counter-clockwise triangles.
    if (!(n.lengthSquared() > 1e-24)) {
        const float* a = p + 3 * std::size_t{v[0]};
        const float* b = p + 3 * std::size_t{v[1]};
        const float* c = p + 3 * std::size_t{v[2]};
        const Point3 A(a[0], a[1], a[2]), B(b[0], b[1], b[2]), C(c[0], c[1], c[2]);
        n = (B - A).cross(C - A);
    }
    n.normalize();
    return HitRecord(hit.t, uv[0], uv[1], Point3(point[0], point[1], point[2]), n);
}

// Returns at most one hit, the nearest, so callers cannot count on finding where the ray leaves
// the mesh.
HitList MeshShape::intersect(const Point3& origin, const Vector3& direction) const {
    HitList hits;
    HitRecord hit;
    if (nearestHit(origin, direction, hit)) hits.push_back(hit);
    return hits;
}

bool MeshShape::nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const {
    TriangleBvh::Hit h;
    if (!bvh.nearest(origin, direction, minT, HUGE_VAL, h)) return false;
    hit = record(h);
    return true;
}

bool MeshShape::nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                                 int& piece) const {
    TriangleBvh::Hit h;
    if (!bvh.nearest(origin, direction, minT, HUGE_VAL, h)) return false;
    t = h.t;
    // piece is the triangle's number; candidateRecord needs it back unchanged, with the same ray.
    // Within finishMesh's limit of 2^24 triangles it fits an int.
    piece = static_cast<int>(h.triangle);
    return true;
}

HitRecord MeshShape::candidateRecord(const Point3& origin, const Vector3& direction, double t,
                                     int piece) const {
    TriangleBvh::Hit h;
    // The same test on the same triangle gives the same answer it gave the search.
    if (!bvh.hitTriangle(static_cast<std::uint32_t>(piece), origin, direction, -HUGE_VAL, HUGE_VAL, h)) {
        // If the test does miss, equal weights place the record at the triangle's centre, so a
        // usable point and normal still come back.
        h.triangle = static_cast<std::uint32_t>(piece);
        h.b1 = h.b2 = 1.0 / 3;
    }
    // The caller's t is kept, so the record agrees with the distance it was chosen by.
    h.t = t;
    return record(h);
}

bool MeshShape::anyHit(const Point3& origin, const Vector3& direction, double tMin, double tMax) const {
    // A tMin below minT is raised to it, so this query ignores the same close hits as the nearest
    // searches.
    return bvh.any(origin, direction, std::max(tMin, minT), tMax);
}

BoundingBox MeshShape::localBounds() const {
    // An empty mesh is a point: an inside-out box would stretch a grid to infinity.
    BoundingBox box;
    if (bvh.empty()) {
        box.extend(Point3());
        return box;
    }
    box.extend(bvh.lower());
    box.extend(bvh.upper());
    return box;
}

std::size_t MeshShape::memoryBytes() const {
    // Capacities rather than sizes, since memory reserved but unused is held as well.
    return sizeof(*this) +
           (mesh.positions.capacity() + mesh.normals.capacity() + mesh.uvs.capacity()) * sizeof(float) +
           mesh.triangles.capacity() * sizeof(std::uint32_t) + bvh.memoryBytes();
}
