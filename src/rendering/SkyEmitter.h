#pragma once

#include "rendering/Emitter.h"
#include "rendering/SceneEmitters.h"

// The scene's background seen as a uniform environment all around, sampled by
// the cosine about the normal of the point it lights.
class SkyEmitter : public Emitter {
public:
    SkyEmitter(const Color3& background, const SceneExtent& extent);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
               const EmitterHit& hit) const override;
    double estimate(const Point3&, const Vector3&) const override { return luminance; }
    Color3 radianceAlong(const Vector3&) const override { return radiance; }
    bool atInfinity() const override { return true; }
};
