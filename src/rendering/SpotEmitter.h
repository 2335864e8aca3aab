#pragma once

#include "rendering/PointEmitter.h"

// A spotlight of the scene with a cone narrower than the whole sphere: a point
// lamp whose beam ends at the cut-off and falls off towards it with the
// exponent of the cosine.
class SpotEmitter : public PointEmitter {
public:
    // Null where it would light nothing.
    static std::unique_ptr<Emitter> make(const Light& lamp, const SceneExtent& extent);
    SpotEmitter(const Light& lamp, const SceneExtent& extent);

protected:
    bool beam(const Vector3& wi, double& strength) const override;

private:
    Vector3 direction;  // unit, along the beam
    double cosCutoff = -1;
    double exponent = 0;
};
