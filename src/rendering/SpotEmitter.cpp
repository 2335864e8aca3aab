/*
 * Narrows a point lamp to a cone: construction scales its share and power by the cone's size, and
 * beam gives the strength along one direction.
 */
#include "rendering/SpotEmitter.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "scene/Light.h"

SpotEmitter::SpotEmitter(const Light& lamp, const SceneExtent& extent)
    : PointEmitter(lamp, extent),
      direction(Vector3(lamp.direction[0], lamp.direction[1], lamp.direction[2]).normalised()),
      cosCutoff(std::cos(lamp.aperture * kPi / 180)),
      exponent(lamp.exponent) {
    // The fraction of the sphere the cone covers, at least 0.01: an aperture of 60 degrees gives
    // (1 - 0.5) / 2 = 0.25.
    share *= std::max(0.01, (1 - cosCutoff) / 2);
    powerValue = colourMean(radiance) * kPi * share;
}

std::unique_ptr<Emitter> SpotEmitter::make(const Light& lamp, const SceneExtent& extent) {
    auto emitter = std::make_unique<SpotEmitter>(lamp, extent);
    if (!(emitter->share > 0)) return nullptr;
    return emitter;
}

bool SpotEmitter::beam(const Vector3& wi, double& strength) const {
    const double cosA = -wi.dot(direction);
    // Past 90 degrees the cut-off is negative, so the second test keeps pow away from such
    // cosines.
    if (cosA < cosCutoff || cosA <= 0) return false;
    strength = std::pow(cosA, exponent);
    return true;
}
