/*
 * Supplies the behaviour a shape gets when it overrides little: the ray queries are chained, and
 * the add functions grow the triangle arrays. nearestHit() takes the front of intersect()'s list,
 * nearestCandidate() reduces that record to t and piece 0, and candidateRecord() traces the ray
 * again to recover the rest. Triangles go into vertices three at a time, with zero, one or three
 * normals each, and that choice decides which layout perVertexNormals() reports.
 */
#include "shapes/Shape.h"

HitList Shape::intersect(const Point3&, const Vector3&) const { return HitList(); }

bool Shape::nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const {
    const HitList hits = intersect(origin, direction);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Shape::nearestCandidate(const Point3& origin, const Vector3& direction, double& t, int& piece) const {
    HitRecord hit;
    if (!nearestHit(origin, direction, hit)) return false;
    t = hit.t;
    piece = 0;
    return true;
}

// Ignores t and piece, because the base class knows a single piece. A shape that reports several
// pieces from nearestCandidate() has to override both functions together.
HitRecord Shape::candidateRecord(const Point3& origin, const Vector3& direction, double, int) const {
    HitRecord hit;
    nearestHit(origin, direction, hit);
    return hit;
}

bool Shape::anyHit(const Point3& origin, const Vector3& direction, double tMin, double tMax) const {
    double t;
    int piece;
    return nearestCandidate(origin, direction, t, piece) && t > tMin && t < tMax;
}

void Shape::addTriangle(const Point3& p, const Point3& q, const Point3& r) {
    vertices.push_back(p);
    vertices.push_back(q);
    vertices.push_back(r);
}

void Shape::addTriangle(const Point3& p, const Point3& q, const Point3& r, const Vector3& n) {
    addTriangle(p, q, r);
    normals.push_back(n);
}

void Shape::addTriangle(const Point3& p, const Point3& q, const Point3& r, const Vector3& np,
                        const Vector3& nq, const Vector3& nr) {
    addTriangle(p, q, r);
    normals.push_back(np);
    normals.push_back(nq);
    normals.push_back(nr);
}

// Keeps the winding of p, q, r, s in both halves, so corners given counter-clockwise yield two
// counter-clockwise triangles.
void Shape::addQuad(const Point3& p, const Point3& q, const Point3& r, const Point3& s) {
    addTriangle(p, q, s);
    addTriangle(q, r, s);
}

void Shape::addQuad(const Point3& p, const Point3& q, const Point3& r, const Point3& s, const Vector3& n) {
    addTriangle(p, q, s, n);
    addTriangle(q, r, s, n);
}

void Shape::addQuad(const Point3& p, const Point3& q, const Point3& r, const Point3& s, const Vector3& np,
                    const Vector3& nq, const Vector3& nr, const Vector3& ns) {
    addTriangle(p, q, s, np, nq, ns);
    addTriangle(q, r, s, nq, nr, ns);
}

// Walks vertices from the start, so call it once, after the last triangle, on a mesh built with
// the overloads that take no normals. An earlier or second call would append normals that no
// longer line up with triangle k.
void Shape::addFaceNormals() {
    normals.reserve(normals.size() + vertices.size() / 3);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        Vector3 n = (vertices[i + 1] - vertices[i]).cross(vertices[i + 2] - vertices[i]);
        n.normalize();
        normals.push_back(n);
    }
}

BoundingBox Shape::localBounds() const {
    BoundingBox box;
    for (const Point3& p : vertices) box.extend(p);
    return box;
}

BoundingBox unitCubeBounds() {
    BoundingBox box;
    box.extend(Point3(-0.5, -0.5, -0.5));
    box.extend(Point3(0.5, 0.5, 0.5));
    return box;
}
