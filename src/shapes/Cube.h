#pragma once

#include "shapes/Shape.h"

// The cube from -0.5 to 0.5 on every axis; each face split into n x n quads.
class Cube : public Shape {
public:
    explicit Cube(int n);
    BoundingBox localBounds() const override { return unitCubeBounds(); }
    HitList intersect(const Point3& origin, const Vector3& direction) const override;
    bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const override;
    bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                          int& piece) const override;
    HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                              int piece) const override;
};
