/*
 * Models a lamp without a position as one fixed direction, so sampling ignores the point and the
 * random numbers and reports the pick's chance alone as its density.
 */
#include "rendering/DirectionalEmitter.h"

#include <algorithm>

#include "math/Constants.h"
#include "scene/Light.h"

DirectionalEmitter::DirectionalEmitter(const Light& lamp, const SceneExtent& extent)
    : Emitter(lamp.color),
      towards(Vector3(lamp.direction[0], lamp.direction[1], lamp.direction[2]).normalised()) {
    // Its share of the picks: the scene's whole surface.
    powerValue = colourMean(radiance) * kPi * extent.surface;
}

bool DirectionalEmitter::sample(double pick, const Point3&, const Vector3&, double, double, double,
                                EmitterSample& out) const {
    out.wi = towards;
    out.dist = kFarAway;
    // With a white diffuse BRDF of 1/pi, this pi leaves radiance times the cosine, matching
    // estimate().
    out.radiance = radiance * static_cast<float>(kPi);
    out.pdf = pick;
    out.delta = true;
    return true;
}

double DirectionalEmitter::estimate(const Point3&, const Vector3& ns) const {
    return luminance * std::max(0.0, towards.dot(ns));
}
