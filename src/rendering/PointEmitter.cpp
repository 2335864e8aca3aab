/*
 * Lights a point from a single position, fading with distance. make() returns null for a lamp with
 * no share of the picks. sample() gives the one direction to the lamp with pick as its density,
 * and estimate() weighs the same light by the cosine at the surface.
 */
#include "rendering/PointEmitter.h"

#include "math/Constants.h"
#include "scene/Light.h"

double lampAttenuation(const double k[3], double dist) {
    const double F = 1 / (k[0] + k[1] * dist + k[2] * dist * dist);
    // Kept within 0 .. 1: a divisor of 0.5 gives 2, returned as 1, while a negative or NaN result
    // gives 0.
    return F > 1 || !(F >= 0) ? (F > 1 ? 1 : 0) : F;
}

PointEmitter::PointEmitter(const Light& lamp, const SceneExtent& extent)
    : Emitter(lamp.color), position(lamp.position[0], lamp.position[1], lamp.position[2]) {
    for (int k = 0; k < 3; ++k) attenuation[k] = lamp.attenuation[k];
    share = extent.surface;
    share *= lampAttenuation(attenuation, extent.reach);
    powerValue = colourMean(radiance) * kPi * share;
}

std::unique_ptr<Emitter> PointEmitter::make(const Light& lamp, const SceneExtent& extent) {
    auto emitter = std::make_unique<PointEmitter>(lamp, extent);
    if (!(emitter->share > 0)) return nullptr;
    return emitter;
}

bool PointEmitter::sample(double pick, const Point3& p, const Vector3&, double, double, double,
                          EmitterSample& out) const {
    const Vector3 toLight = position - p;
    out.dist = toLight.length();
    if (!(out.dist > 0)) return false;
    out.wi = toLight * (1 / out.dist);
    double strength = 1;
    if (!beam(out.wi, strength)) return false;
    // Irradiance pi * colour * F facing the lamp: a white diffuse surface
    // shows the ray tracer's diffuse term, colour * F.
    out.radiance = radiance * static_cast<float>(kPi * lampAttenuation(attenuation, out.dist) * strength);
    out.pdf = pick;
    out.delta = true;
    return true;
}

double PointEmitter::estimate(const Point3& p, const Vector3& ns) const {
    const Vector3 toLight = position - p;
    const double dist = toLight.length();
    if (!(dist > 0)) return 0;
    const Vector3 wi = toLight * (1 / dist);
    const double cosI = wi.dot(ns);
    // A lamp behind the surface counts for nothing here, though sample() ignores the normal and
    // still returns its direction.
    if (!(cosI > 0)) return 0;
    double strength = 1;
    if (!beam(wi, strength)) return 0;
    return luminance * lampAttenuation(attenuation, dist) * strength * cosI;
}
