#pragma once

#include "rendering/AreaEmitter.h"

// An emitting ball placed so that it stays round: seen from outside, sampled
// by the cone it fills, which wastes no sample on its far side; from inside,
// by area.
class SphereEmitter : public AreaEmitter {
public:
    // centre and radius: the ball in the shape's own coordinates; scale: the
    // placement's uniform scale.
    SphereEmitter(const TransNode& node, const SurfaceSampler& sampler, const Point3& centre, double radius,
                  double scale);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
               const EmitterHit& hit) const override;

private:
    Point3 centre;  // in world space
    double radius = 0;
};
