/*
 * Picks directions from a shaded point towards an emitting ball and gives their probability
 * density. From outside, directions are spread evenly over the cone the ball fills; at or inside
 * its surface both methods fall back to AreaEmitter. The two must share one distance test and one
 * cone size, or the density would not match the samples.
 */
#include "rendering/SphereEmitter.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "rendering/Sampling.h"

namespace {

// 1 - cos of the half-angle a sphere of radius r fills seen from distance dc > r.
double coneSize(double r, double dc) {
    const double sin2 = std::min(1.0, r * r / (dc * dc));
    const double cosMax = std::sqrt(1 - sin2);
    // Equals 1 - cosMax but keeps its digits for a small, distant ball: r = 1, dc = 2 gives 0.25 /
    // 1.866 = 0.134.
    return sin2 / (1 + cosMax);
}

}  // namespace

SphereEmitter::SphereEmitter(const TransNode& node, const SurfaceSampler& sampler, const Point3& centre_,
                             double radius_, double scale)
    : AreaEmitter(node, sampler), centre(toWorld() * centre_), radius(radius_ * scale) {}

bool SphereEmitter::sample(double pick, const Point3& p, const Vector3& ns, double u0, double u1, double u2,
                           EmitterSample& out) const {
    const Vector3 toCentre = centre - p;
    const double dc = toCentre.length();
    if (!(dc > radius * (1 + 1e-9))) return AreaEmitter::sample(pick, p, ns, u0, u1, u2, out);
    const double size = coneSize(radius, dc);
    const double cosTheta = 1 - u1 * size;
    out.wi = directionAround(toCentre * (1 / dc), cosTheta, kTwoPi * u2);
    const double sin2 = std::max(0.0, 1 - cosTheta * cosTheta);
    // The nearer of the ray's two crossings; the clamp stops rounding at a grazing ray from giving
    // the root of a negative number.
    out.dist = dc * cosTheta - std::sqrt(std::max(0.0, radius * radius - dc * dc * sin2));
    out.radiance = radiance;
    out.pdf = pick / (kTwoPi * size);
    out.delta = false;
    return out.dist > 0;
}

double SphereEmitter::pdf(double pick, const Point3& p, const Vector3& ns, const Vector3& wi,
                          const EmitterHit& hit) const {
    const double dc = (centre - p).length();
    if (dc > radius * (1 + 1e-9)) return pick / (kTwoPi * coneSize(radius, dc));
    return AreaEmitter::pdf(pick, p, ns, wi, hit);
}
