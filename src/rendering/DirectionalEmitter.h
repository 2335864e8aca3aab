#pragma once

#include "rendering/Emitter.h"
#include "rendering/SceneEmitters.h"

struct Light;

// A directional lamp of the scene: parallel light that does not fade.
class DirectionalEmitter : public Emitter {
public:
    DirectionalEmitter(const Light& lamp, const SceneExtent& extent);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double, const Point3&, const Vector3&, const Vector3&, const EmitterHit&) const override {
        return 0;
    }
    double estimate(const Point3& p, const Vector3& ns) const override;
    bool isDelta() const override { return true; }

private:
    Vector3 towards;  // unit, towards the light
};
