#pragma once

#include "shapes/Shape.h"

enum class PrimitiveKind { sphere, cube, cylinder, cone };

// The surface sampling of a primitive of this kind (SurfaceSampling.cpp).
const SurfaceSampler* primitiveSurface(PrimitiveKind kind);

// A primitive's tessellation, built by its own constructor, with the exact ray
// queries of its kind (PrimitiveIntersect.cpp). The kind is a template argument,
// so every query calls its primitive's test directly.
template <PrimitiveKind kind>
class AnalyticPrimitive : public Shape {
public:
    BoundingBox localBounds() const override { return unitCubeBounds(); }
    const SurfaceSampler* surface() const override { return primitiveSurface(kind); }
    HitList intersect(const Point3& origin, const Vector3& direction) const override;
    bool nearestHit(const Point3& origin, const Vector3& direction, HitRecord& hit) const override;
    bool nearestCandidate(const Point3& origin, const Vector3& direction, double& t,
                          int& piece) const override;
    HitRecord candidateRecord(const Point3& origin, const Vector3& direction, double t,
                              int piece) const override;
};

extern template class AnalyticPrimitive<PrimitiveKind::sphere>;
extern template class AnalyticPrimitive<PrimitiveKind::cube>;
extern template class AnalyticPrimitive<PrimitiveKind::cylinder>;
extern template class AnalyticPrimitive<PrimitiveKind::cone>;
