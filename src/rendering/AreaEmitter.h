#pragma once

#include <vector>

#include "math/Matrix4.h"
#include "rendering/Emitter.h"
#include "shapes/BoundingBox.h"

class SurfaceSampler;

// An emitting object whose shape samples its own surface (a catalogue shape),
// sampled uniformly by world area: first a piece (a cube's face, a
// cylinder's cap), weighted by its area after the transform, then a point.
class AreaEmitter : public Emitter {
public:
    // Null where the placement leaves no area to sample.
    static std::unique_ptr<AreaEmitter> make(const TransNode& node, const SurfaceSampler& sampler);
    AreaEmitter(const TransNode& node, const SurfaceSampler& sampler);

    bool sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                EmitterSample& out) const override;
    double pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
               const EmitterHit& hit) const override;
    double estimate(const Point3& p, const Vector3& ns) const override;
    const TransNode* node() const override { return placed; }

    // The whole area in world space (estimated on curved pieces).
    double worldArea() const { return area; }
    const Matrix4& toWorld() const { return M; }

private:
    const TransNode* placed;
    const SurfaceSampler& sampler;
    BoundingBox bounds;  // in world space
    Matrix4 M, Minv, N;
    double absDet = 1;
    std::vector<double> pieceCdf, pieceProbability;
    double area = 0;
};

// As if a quarter of an emitter's area faced p from the nearest point of its
// box, and no more than the whole sky of its radiance: what an emitting
// object is estimated to give p.
double emittingObjectEstimate(double luminance, double area, const BoundingBox& bounds, const Point3& p);
