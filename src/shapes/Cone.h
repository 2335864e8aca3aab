#pragma once

#include "shapes/Shape.h"

// Apex (0, 0.5, 0), base of radius 0.5 at y = -0.5 with its cap.
// slices is raised to at least 3; stacks below 1 builds one band.
class Cone : public Shape {
public:
    Cone(int slices, int stacks);
    BoundingBox localBounds() const override { return unitCubeBounds(); }
    HitList intersect(const Point3& origin, const Vector3& direction) const override;
    bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const override;
    bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                          int& piece) const override;
    HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                              int piece) const override;
};
