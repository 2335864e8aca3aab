#pragma once

#include <memory>

#include "rendering/Distribution2D.h"
#include "rendering/Emitter.h"
#include "rendering/SceneEmitters.h"
#include "scene/Scene.h"

// The background's HDR picture all around the scene, equirectangular: a
// direction (x, y, z), +y up, turned by the map's rotation about +y, looks up
// u = atan2(x', -z') / 2 pi from the picture's left edge and v = acos(y) / pi
// from its top row, bilinearly, times the strength. Sampled over the whole
// sphere by each cell's share of the picture's luminance times sin(theta).
class EnvironmentEmitter : public Emitter {
public:
    EnvironmentEmitter(const EnvironmentMap& map, const SceneExtent& extent);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
               const EmitterHit& hit) const override;
    double estimate(const Point3&, const Vector3&) const override { return luminance; }
    Color3 radianceAlong(const Vector3& d) const override;
    bool atInfinity() const override { return true; }

    // The map's mean radiance over the sphere (what the picks weigh it by).
    const Color3& meanRadiance() const { return radiance; }
    // Bytes of the sampling tables.
    std::size_t tableBytes() const { return table.bytes(); }

private:
    // The picture's (u, v) of a unit direction, and back.
    void toMap(const Vector3& d, double& u, double& v) const;
    Vector3 fromMap(double u, double v) const;

    std::shared_ptr<const HdrImage> picture;
    float strength = 1;
    double cosTurn = 1, sinTurn = 0;
    Distribution2D table;
};
