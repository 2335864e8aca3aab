/*
 * Lights a point from a uniform background, drawing directions with density cosine over pi about
 * its normal. sample and pdf must agree on that density, pick included.
 */
#include "rendering/SkyEmitter.h"

#include <cmath>

#include "math/Constants.h"
#include "rendering/Sampling.h"

SkyEmitter::SkyEmitter(const Color3& background, const SceneExtent& extent) : Emitter(background) {
    // Its share of the picks: the scene's whole surface under it.
    powerValue = colourMean(radiance) * kPi * extent.surface;
}

bool SkyEmitter::sample(double pick, const Point3&, const Vector3& ns, double, double u1, double u2,
                        EmitterSample& out) const {
    // A uniform u1 gives the cosine-weighted density: 0.75 yields cosTheta 0.5, or 60 degrees from
    // the normal.
    const double cosTheta = std::sqrt(1 - u1);
    if (!(cosTheta > 0)) return false;
    out.wi = directionAround(ns, cosTheta, kTwoPi * u2);
    out.dist = kFarAway;
    out.radiance = radiance;
    out.pdf = pick * cosTheta * kInvPi;
    out.delta = false;
    return true;
}

double SkyEmitter::pdf(double pick, const Point3&, const Vector3& ns, const Vector3& wi,
                       const EmitterHit&) const {
    const double cosTheta = ns.dot(wi);
    // Directions below the horizon get 0, as sample cannot produce them.
    return cosTheta > 0 ? pick * cosTheta * kInvPi : 0;
}
