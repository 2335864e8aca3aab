#pragma once

#include "shapes/Shape.h"

// Radius 0.5 about the origin: an icosahedron subdivided level - 1 times (level capped at 5).
class Sphere : public Shape {
public:
    explicit Sphere(int level);
    BoundingBox localBounds() const override { return unitCubeBounds(); }
    HitList intersect(const Point3& origin, const Vector3& direction) const override;
    bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const override;
    bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                          int& piece) const override;
    HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                              int piece) const override;
};
