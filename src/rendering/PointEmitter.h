#pragma once

#include "rendering/Emitter.h"
#include "rendering/SceneEmitters.h"

struct Light;

// The ray tracer's distance attenuation: 1 / (c + l d + q d^2), at most 1.
double lampAttenuation(const double k[3], double dist);

// A point lamp of the scene: light from one point, fading with the scene's
// attenuation function. What it gives a white diffuse surface matches the
// ray tracer's diffuse term.
class PointEmitter : public Emitter {
public:
    // Null where it would light nothing.
    static std::unique_ptr<Emitter> make(const Light& lamp, const SceneExtent& extent);
    PointEmitter(const Light& lamp, const SceneExtent& extent);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double, const Point3&, const Vector3&, const Vector3&, const EmitterHit&) const override {
        return 0;
    }
    double estimate(const Point3& p, const Vector3& ns) const override;
    bool isDelta() const override { return true; }

protected:
    // The beam's strength towards unit wi (from the lamp's point of view,
    // -wi); false outside it. A point lamp shines alike everywhere.
    virtual bool beam(const Vector3& /*wi*/, double& strength) const {
        strength = 1;
        return true;
    }

    Point3 position;
    double attenuation[3] = {1, 0, 0};
    // Its share of the picks by power: the scene's surface lit at the
    // distance of half its diagonal.
    double share = 0;
};
