#include "rendering/PhysicalTracer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rendering/Bsdf.h"
#include "rendering/SceneEmitters.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"

namespace {

// How far a new ray starts off the surface, along its normal.
constexpr double kOffset = 1e-4;

bool isBlack(const Color3& c) { return !(c.r > 0 || c.g > 0 || c.b > 0); }
double maxComponent(const Color3& c) { return std::max({c.r, c.g, c.b}); }

double powerHeuristic(double a, double b) {
    const double a2 = a * a, b2 = b * b;
    return a2 + b2 > 0 ? a2 / (a2 + b2) : 0;
}

EmitterHit emitterHit(const SceneHit& h) { return {h.t, h.point, h.normal}; }

}  // namespace

PhysicalTracer::PhysicalTracer(const TracedScene& traced_, const PhysicalSettings& settings_)
    : PhysicalTracer(traced_, settings_, buildEmitters(traced_.scene)) {}

PhysicalTracer::PhysicalTracer(const TracedScene& traced_, const PhysicalSettings& settings_,
                               EmitterList emitters_)
    : traced(traced_),
      settings(settings_),
      emitterList(std::make_unique<const EmitterList>(std::move(emitters_))),
      choice(makeLightChoice(*emitterList)) {
    const Camera& camera = traced.camera;
    filmToWorld = camera.getFilmToWorld();
    eye = camera.getEye();
    width = camera.getWidth();
    height = camera.getHeight();
}

bool PhysicalTracer::sampleLight(int i, const Point3& p, const Vector3& ns, SampleStream& random,
                                 EmitterSample& out) const {
    const double u0 = random.next(), u1 = random.next(), u2 = random.next();
    ChoicePoint here;
    choice->prepare(p, ns, here);
    return (*emitterList)[i].sample(choice->chance(here, i), p, ns, u0, u1, u2, out);
}

double PhysicalTracer::lightPdf(const Point3& p, const Vector3& ns, const Vector3& wi) const {
    ChoicePoint here;
    choice->prepare(p, ns, here);
    const SceneHit h = nearestSceneHit(traced, p, wi);
    double pdf = 0;
    if (!h.isHit()) {
        for (int i : emitterList->atInfinity())
            pdf += (*emitterList)[i].pdf(choice->chance(here, i), p, ns, wi, {});
        return pdf;
    }
    const int i = emitterList->indexOf(h.node);
    return i < 0 ? 0 : (*emitterList)[i].pdf(choice->chance(here, i), p, ns, wi, emitterHit(h));
}

Color3 PhysicalTracer::sample(int x, int y, std::uint64_t pixelSeed, int index) const {
    PathSamples samples(pixelSeed, index);
    double jx = 0, jy = 0;
    samples.get2D(0, jx, jy);
    const double fx = x + jx - 0.5;
    const double fy = y + jy - 0.5;
    const Point3 film(2 * fx / (width - 1) - 1, 2 * fy / (height - 1) - 1, -1);
    return radiance(eye, (filmToWorld * film - eye).normalised(), samples);
}

Color3 PhysicalTracer::radiance(const Point3& origin, const Vector3& direction, PathSamples& samples) const {
    const LightStrategy strategy = settings.strategy;
    const EmitterList& emitters = *emitterList;
    Color3 L;
    Color3 beta(1, 1, 1);
    Point3 o = origin;
    Vector3 d = direction;
    // The last scattering event: whether it was a delta lobe (or the camera),
    // its density, the normal light sampling there was about, and the light
    // choice there, which MIS needs to weigh an emitter the BSDF's ray meets.
    bool specular = true;
    double lastPdf = 0;
    Vector3 lastNormal;
    ChoicePoint lastChoice;
    // The weight of emission a ray met from emitter i, whose density under
    // light sampling at the last scattering event is lightPdf(its pick). With
    // the lights alone, what light sampling cannot give (a rough dielectric's
    // way through) still comes from the BSDF's rays.
    const auto metWeight = [&](int i, const auto& lightPdf) {
        if (specular || strategy == LightStrategy::bsdfOnly) return 1.0;
        if (strategy == LightStrategy::lightsOnly) return lightPdf(1.0) > 0 ? 0.0 : 1.0;
        return powerHeuristic(lastPdf, lightPdf(choice->chance(lastChoice, i)));
    };

    for (int bounce = 0;; ++bounce) {
        // Emission met: the sky where the ray leaves the scene, else the surface's own.
        const SceneHit h = nearestSceneHit(traced, o, d);
        if (!h.isHit()) {
            for (int i : emitters.atInfinity()) {
                const Emitter& sky = emitters[i];
                const double w =
                    metWeight(i, [&](double pick) { return sky.pdf(pick, o, lastNormal, d, {}); });
                L += beta * sky.radianceAlong(d) * static_cast<float>(w);
            }
            break;
        }
        const SceneObject& m = *h.node->object;
        const Vector3 n = h.normal.normalised();
        const Point3 P = h.point;
        if (!isBlack(m.emit)) {
            const int i = emitters.indexOf(h.node);
            const double w = i < 0 ? 1.0 : metWeight(i, [&](double pick) {
                return emitters[i].pdf(pick, o, lastNormal, d, emitterHit(h));
            });
            L += beta * m.emit * static_cast<float>(w);
        }
        if (bounce >= settings.maxDepth) break;

        const Bsdf bsdf(m, h.u, h.v, n, -d);
        if (!bsdf.scatters()) break;
        const Vector3& ns = bsdf.facingNormal();
        const Point3 above = P + ns * kOffset;

        // Light sampling: one emitter picked by the choice at this point.
        if (bsdf.hasSmooth() && !emitters.empty()) {
            double u0 = 0, u1 = 0, u2 = 0;
            const double u = samples.get1D(PathSamples::slot(bounce, PathSamples::lightPick));
            choice->prepare(above, ns, lastChoice);
            const int chosen = choice->pick(lastChoice, u, u0);
            const double pick = choice->chance(lastChoice, chosen);
            samples.get2D(PathSamples::slot(bounce, PathSamples::lightPoint), u1, u2);
            const Emitter& emitter = emitters[chosen];
            EmitterSample ls;
            const bool wanted = strategy != LightStrategy::bsdfOnly || emitter.isDelta();
            if (pick > 0 && wanted && emitter.sample(pick, above, ns, u0, u1, u2, ls) && ls.pdf > 0) {
                const Color3 f = bsdf.evaluate(ls.wi);
                const double cosI = ls.wi.dot(ns);
                // A light behind the surface, seen through a rough dielectric: the
                // shadow ray starts below it, towards the same point of the light.
                Point3 from = above;
                Vector3 toward = ls.wi;
                double reach = ls.dist >= kFarAway ? kFarAway : ls.dist * (1 - 1e-6);
                if (cosI < 0) {
                    from = P - ns * kOffset;
                    if (ls.dist < kFarAway) {
                        const Vector3 gap = above + ls.wi * ls.dist - from;
                        reach = gap.length() * (1 - 1e-6);
                        toward = gap.normalised();
                    }
                }
                if (cosI != 0 && !isBlack(f) && !sceneBlocked(traced, from, toward, reach)) {
                    double w = 1;
                    if (!ls.delta && strategy == LightStrategy::combined)
                        w = powerHeuristic(ls.pdf, bsdf.pdf(ls.wi));
                    L += beta * f * ls.radiance * static_cast<float>(std::fabs(cosI) * w / ls.pdf);
                }
            }
        }

        // BSDF sampling: the next direction of the path.
        BsdfSample bs;
        const double lobe = samples.get1D(PathSamples::slot(bounce, PathSamples::lobePick));
        double u1 = 0, u2 = 0;
        samples.get2D(PathSamples::slot(bounce, PathSamples::direction), u1, u2);
        if (!bsdf.sample(lobe, u1, u2, bs)) break;
        beta = beta * bs.weight;
        if (isBlack(beta)) break;
        specular = bs.delta;
        lastPdf = bs.pdf;
        lastNormal = ns;
        o = P + n * (bs.wi.dot(n) > 0 ? kOffset : -kOffset);
        d = bs.wi;

        // Russian roulette.
        if (bounce + 1 >= settings.rouletteAfter) {
            const double strongest = maxComponent(beta);
            if (strongest < 1) {
                const double survive = std::min(0.95, strongest);
                if (samples.independent() >= survive) break;
                beta = beta * static_cast<float>(1 / survive);
            }
        }
    }
    return L;
}
