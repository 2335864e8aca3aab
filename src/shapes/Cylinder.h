#pragma once

#include "shapes/Shape.h"

// Radius 0.5 about the y axis from y = -0.5 to 0.5, with both caps.
// slices is raised to at least 3; stacks below 1 builds the caps only.
class Cylinder : public Shape {
public:
    Cylinder(int slices, int stacks);
    BoundingBox localBounds() const override { return unitCubeBounds(); }
    HitList intersect(const Point3& origin, const Vector3& direction) const override;
    bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const override;
    bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                          int& piece) const override;
    HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                              int piece) const override;
};
