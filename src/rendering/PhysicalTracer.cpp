#include "rendering/PhysicalTracer.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "rendering/Bsdf.h"
#include "rendering/Sampling.h"
#include "rendering/Tracing.h"
#include "scene/Scene.h"
#include "shapes/MeshShape.h"
#include "shapes/SurfaceSampling.h"

namespace {

// How far a new ray starts off the surface, along its normal.
constexpr double kOffset = 1e-4;
constexpr double kFar = 1e40;

double average(const Color3& c) { return (static_cast<double>(c.r) + c.g + c.b) / 3; }
bool isBlack(const Color3& c) { return !(c.r > 0 || c.g > 0 || c.b > 0); }
double maxComponent(const Color3& c) { return std::max({c.r, c.g, c.b}); }

double powerHeuristic(double a, double b) {
    const double a2 = a * a, b2 = b * b;
    return a2 + b2 > 0 ? a2 / (a2 + b2) : 0;
}

// M's upper 3x3 transposed, applied to v.
Vector3 transposedTimes(const Matrix4& M, const Vector3& v) {
    return Vector3(M(0, 0) * v.x + M(1, 0) * v.y + M(2, 0) * v.z,
                   M(0, 1) * v.x + M(1, 1) * v.y + M(2, 1) * v.z,
                   M(0, 2) * v.x + M(1, 2) * v.y + M(2, 2) * v.z);
}

Vector3 column(const Matrix4& M, int k) { return Vector3(M(0, k), M(1, k), M(2, k)); }

// A unit vector about axis at polar cosine cosTheta and azimuth phi.
Vector3 aroundAxis(const Vector3& axis, double cosTheta, double phi) {
    const double sign = axis.z >= 0 ? 1.0 : -1.0;
    const double p = -1 / (sign + axis.z);
    const double q = axis.x * axis.y * p;
    const Vector3 a(1 + sign * axis.x * axis.x * p, sign * q, -sign * axis.x);
    const Vector3 b(q, sign + axis.y * axis.y * p, -axis.y);
    const double sinTheta = std::sqrt(std::max(0.0, 1 - cosTheta * cosTheta));
    return a * (sinTheta * std::cos(phi)) + b * (sinTheta * std::sin(phi)) + axis * cosTheta;
}

// The ray tracer's distance attenuation: 1 / (c + l d + q d^2), at most 1.
double attenuationAt(const double k[3], double dist) {
    const double F = 1 / (k[0] + k[1] * dist + k[2] * dist * dist);
    return F > 1 || !(F >= 0) ? (F > 1 ? 1 : 0) : F;
}

// 1 - cos of the half-angle a sphere of radius r fills seen from distance dc > r.
double coneSize(double r, double dc) {
    const double sin2 = std::min(1.0, r * r / (dc * dc));
    const double cosMax = std::sqrt(1 - sin2);
    return sin2 / (1 + cosMax);
}

}  // namespace

PhysicalTracer::PhysicalTracer(const TracedScene& traced_, const PhysicalSettings& settings_)
    : traced(traced_), settings(settings_) {
    const Scene& scene = traced.scene;
    const Camera& camera = traced.camera;
    filmToWorld = camera.getFilmToWorld();
    eye = camera.getEye();
    width = camera.getWidth();
    height = camera.getHeight();
    background = scene.getBackground();

    BoundingBox bounds;
    std::vector<double> power;
    const Subgraph* root = scene.findSubgraph("root");
    for (std::size_t i = 0; root && i < root->size(); ++i) {
        const TransNode* node = root->node(i);
        if (!node->object) continue;
        bounds.extend(node->worldBounds());
        const SceneObject& m = *node->object;
        if (!m.shape || isBlack(m.emit) || !(average(m.emit) > 0)) continue;
        // What every emitting object's light holds: its radiance, node, box and transforms.
        auto placedLight = [&](PhysicalLight::Kind kind) {
            PhysicalLight light;
            light.kind = kind;
            light.radiance = m.emit;
            light.node = node;
            light.bounds = node->worldBounds();
            light.M = node->transform.matrix();
            light.Minv = node->transform.inverse();
            return light;
        };
        if (const auto* meshShape = dynamic_cast<const MeshShape*>(m.shape)) {
            PhysicalLight light = placedLight(PhysicalLight::mesh);
            light.meshShape = meshShape;
            light.meshSampler = std::make_shared<MeshAreaSampler>(meshShape->data(), light.M);
            light.worldArea = light.meshSampler->area();
            if (!(light.worldArea > 0) || !std::isfinite(light.worldArea)) continue;
            emitterOf[node] = static_cast<int>(lightList.size());
            lightList.push_back(light);
            power.push_back(average(m.emit) * kPi * light.worldArea);
            continue;
        }
        const SurfaceSampler* sampler = surfaceSamplerFor(*m.shape);
        if (!sampler) continue;
        PhysicalLight light = placedLight(PhysicalLight::area);
        light.sampler = sampler;
        light.N = node->transform.normalMatrix();
        const Vector3 c0 = column(light.M, 0), c1 = column(light.M, 1), c2 = column(light.M, 2);
        light.absDet = std::fabs(c0.dot(c1.cross(c2)));
        if (!(light.absDet > 0) || !std::isfinite(light.absDet)) continue;
        // Each piece weighted by its world area, averaged over a few points on curved ones.
        light.pieces = sampler->pieces();
        double total = 0;
        for (int k = 0; k < light.pieces; ++k) {
            double jacobian = 0;
            constexpr int grid = 4;
            for (int a = 0; a < grid; ++a)
                for (int b = 0; b < grid; ++b) {
                    const SurfacePoint sp = sampler->samplePiece(k, (a + 0.5) / grid, (b + 0.5) / grid);
                    jacobian += light.absDet * (light.N * sp.normal).length();
                }
            light.pieceProbability[k] = sampler->pieceArea(k) * jacobian / (grid * grid);
            total += light.pieceProbability[k];
            light.pieceCdf[k] = total;
        }
        if (!(total > 0)) continue;
        for (int k = 0; k < light.pieces; ++k) {
            light.pieceProbability[k] /= total;
            light.pieceCdf[k] /= total;
        }
        light.worldArea = total;
        // A sphere under rotation and uniform scale stays a sphere: sampled by solid angle.
        const double l0 = c0.length(), l1 = c1.length(), l2 = c2.length();
        const double tolerance = 1e-9 * l0;
        if (sampler->pieces() == 1 && std::fabs(l0 - l1) < tolerance && std::fabs(l0 - l2) < tolerance &&
            std::fabs(c0.dot(c1)) < tolerance * l0 && std::fabs(c0.dot(c2)) < tolerance * l0 &&
            std::fabs(c1.dot(c2)) < tolerance * l0) {
            light.kind = PhysicalLight::sphere;
            light.centre = light.M * Point3(0, 0, 0);
            light.radius = 0.5 * l0;
        }
        emitterOf[node] = static_cast<int>(lightList.size());
        lightList.push_back(light);
        power.push_back(average(m.emit) * kPi * light.worldArea);
    }

    // Lamps and the environment light whatever they face; their share of the
    // picks is guessed from the scene's surface: the box's area, and its half
    // diagonal as the distance of a point lamp's attenuation.
    const bool empty = bounds.min.x > bounds.max.x;
    const Vector3 size = empty ? Vector3(1, 1, 1) : bounds.max - bounds.min;
    const double surface = std::max(1e-6, 2 * (size.x * size.y + size.y * size.z + size.z * size.x));
    const double reach = size.length() / 2;
    for (const Light& lamp : scene.getLights()) {
        if (!(average(lamp.color) > 0)) continue;
        PhysicalLight light;
        light.radiance = lamp.color;
        light.position = Point3(lamp.position[0], lamp.position[1], lamp.position[2]);
        light.direction = Vector3(lamp.direction[0], lamp.direction[1], lamp.direction[2]);
        if (!(light.direction.lengthSquared() > 0)) continue;
        light.direction = light.direction.normalised();
        for (int k = 0; k < 3; ++k) light.attenuation[k] = lamp.attenuation[k];
        double share = surface;
        if (lamp.type == DIRECTIONAL_LIGHT) {
            light.kind = PhysicalLight::directional;
        } else {
            light.kind = lamp.type == SPOT_LIGHT ? PhysicalLight::spot : PhysicalLight::point;
            share *= attenuationAt(light.attenuation, reach);
            if (light.kind == PhysicalLight::spot && lamp.aperture != 180.0f) {
                light.beamShaped = true;
                light.cosCutoff = std::cos(lamp.aperture * kPi / 180);
                light.exponent = lamp.exponent;
                share *= std::max(0.01, (1 - light.cosCutoff) / 2);
            }
        }
        if (!(share > 0)) continue;
        lightList.push_back(light);
        power.push_back(average(lamp.color) * kPi * share);
    }
    if (average(background) > 0) {
        PhysicalLight light;
        light.kind = PhysicalLight::environment;
        light.radiance = background;
        environmentIndex = static_cast<int>(lightList.size());
        lightList.push_back(light);
        power.push_back(average(background) * kPi * surface);
    }

    choicePerPoint = lightList.size() <= static_cast<std::size_t>(maxPerPointLights);
    double total = 0;
    for (double p : power) total += p;
    double running = 0;
    for (std::size_t i = 0; i < lightList.size(); ++i) {
        const Color3& c = lightList[i].radiance;
        lightList[i].luminance = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        lightList[i].selectProbability = power[i] / total;
        running += power[i] / total;
        lightCdf.push_back(i + 1 == lightList.size() ? 1.0 : running);
    }
}

int PhysicalTracer::pickLight(double u, double& remainder) const {
    const auto it = std::upper_bound(lightCdf.begin(), lightCdf.end(), u);
    const int i = static_cast<int>(
        std::min<std::ptrdiff_t>(it - lightCdf.begin(), static_cast<std::ptrdiff_t>(lightCdf.size()) - 1));
    const double below = i > 0 ? lightCdf[i - 1] : 0.0;
    const double share = lightCdf[i] - below;
    remainder = share > 0 ? std::min(std::max((u - below) / share, 0.0), 1 - 1e-16) : 0.0;
    return i;
}

int PhysicalTracer::pickLight(double u, const double* weights, int count, double total, double& remainder) {
    const double target = u * total;
    double below = 0;
    int i = 0;
    for (; i + 1 < count; ++i) {
        if (weights[i] > 0 && target < below + weights[i]) break;
        below += weights[i];
    }
    while (i > 0 && !(weights[i] > 0)) --i;  // rounding ran past the last light with a weight
    remainder = weights[i] > 0 ? std::min(std::max((target - below) / weights[i], 0.0), 1 - 1e-16) : 0.0;
    return i;
}

double PhysicalTracer::lightWeight(const PhysicalLight& light, const Point3& p, const Vector3& ns) const {
    switch (light.kind) {
        case PhysicalLight::point:
        case PhysicalLight::spot: {
            const Vector3 toLight = light.position - p;
            const double dist = toLight.length();
            if (!(dist > 0)) return 0;
            const Vector3 wi = toLight * (1 / dist);
            const double cosI = wi.dot(ns);
            if (!(cosI > 0)) return 0;
            double beam = 1;
            if (light.beamShaped) {
                const double cosA = -wi.dot(light.direction);
                if (cosA < light.cosCutoff || cosA <= 0) return 0;
                beam = std::pow(cosA, light.exponent);
            }
            return light.luminance * attenuationAt(light.attenuation, dist) * beam * cosI;
        }
        case PhysicalLight::directional:
            return light.luminance * std::max(0.0, light.direction.dot(ns));
        case PhysicalLight::environment:
            return light.luminance;
        default: {
            // As if a quarter of its area faced p from the nearest point of its
            // box, and no more than the whole sky of its radiance.
            double d2 = 0;
            for (int k = 0; k < 3; ++k) {
                const double gap = std::max({light.bounds.min[k] - p[k], p[k] - light.bounds.max[k], 0.0});
                d2 += gap * gap;
            }
            const double share = 0.25 * light.worldArea * kInvPi / std::max(d2, 1e-12);
            return light.luminance * std::min(1.0, share);
        }
    }
}

double PhysicalTracer::choices(const Point3& p, const Vector3& ns, double* chances) const {
    double total = 0;
    for (std::size_t i = 0; i < lightList.size(); ++i) {
        chances[i] = lightWeight(lightList[i], p, ns);
        total += chances[i];
    }
    for (std::size_t i = 0; i < lightList.size(); ++i) chances[i] = choice(lightList[i], chances[i], total);
    return total;
}

double PhysicalTracer::choice(const PhysicalLight& light, double weight, double total) {
    // Half by the weights, half by power: the weights know no shadows, and
    // power keeps every light a fair chance where they guess wrong.
    return total > 0 ? 0.5 * weight / total + 0.5 * light.selectProbability : light.selectProbability;
}

double PhysicalTracer::choiceAt(const PhysicalLight& light, const Point3& p, const Vector3& ns) const {
    if (!choicePerPoint) return light.selectProbability;
    double chances[maxPerPointLights];
    choices(p, ns, chances);
    return chances[&light - lightList.data()];
}

bool PhysicalTracer::sampleLight(const PhysicalLight& light, double pick, const Point3& p, const Vector3& ns,
                                 double u0, double u1, double u2, LightSample& out) const {
    switch (light.kind) {
        case PhysicalLight::point:
        case PhysicalLight::spot: {
            Vector3 toLight = light.position - p;
            out.dist = toLight.length();
            if (!(out.dist > 0)) return false;
            out.wi = toLight * (1 / out.dist);
            double beam = 1;
            if (light.beamShaped) {
                const double cosA = -out.wi.dot(light.direction);
                if (cosA < light.cosCutoff || cosA <= 0) return false;
                beam = std::pow(cosA, light.exponent);
            }
            // Irradiance pi * colour * F facing the lamp: a white diffuse surface
            // shows the ray tracer's diffuse term, colour * F.
            out.radiance =
                light.radiance * static_cast<float>(kPi * attenuationAt(light.attenuation, out.dist) * beam);
            out.pdf = pick;
            out.delta = true;
            return true;
        }
        case PhysicalLight::directional:
            out.wi = light.direction;
            out.dist = kFar;
            out.radiance = light.radiance * static_cast<float>(kPi);
            out.pdf = pick;
            out.delta = true;
            return true;
        case PhysicalLight::environment: {
            const double cosTheta = std::sqrt(1 - u1);
            if (!(cosTheta > 0)) return false;
            out.wi = aroundAxis(ns, cosTheta, kTwoPi * u2);
            out.dist = kFar;
            out.radiance = light.radiance;
            out.pdf = pick * cosTheta * kInvPi;
            out.delta = false;
            return true;
        }
        case PhysicalLight::sphere: {
            const Vector3 toCentre = light.centre - p;
            const double dc = toCentre.length();
            if (dc > light.radius * (1 + 1e-9)) {
                const double size = coneSize(light.radius, dc);
                const double cosTheta = 1 - u1 * size;
                out.wi = aroundAxis(toCentre * (1 / dc), cosTheta, kTwoPi * u2);
                const double sin2 = std::max(0.0, 1 - cosTheta * cosTheta);
                out.dist =
                    dc * cosTheta - std::sqrt(std::max(0.0, light.radius * light.radius - dc * dc * sin2));
                out.radiance = light.radiance;
                out.pdf = pick / (kTwoPi * size);
                out.delta = false;
                return out.dist > 0;
            }
            break;  // inside: by area below
        }
        case PhysicalLight::mesh: {
            const SurfacePoint sp = light.meshSampler->sample(u0, u1, u2);
            const Vector3 toLight = sp.point - p;
            out.dist = toLight.length();
            if (!(out.dist > 0)) return false;
            out.wi = toLight * (1 / out.dist);
            const double cosLight = std::fabs(sp.normal.dot(out.wi));
            if (!(cosLight > 1e-12)) return false;
            out.radiance = light.radiance;
            out.pdf = pick * out.dist * out.dist / (cosLight * light.worldArea);
            out.delta = false;
            return true;
        }
        case PhysicalLight::area:
            break;
    }
    int piece = 0;
    while (piece + 1 < light.pieces && u0 >= light.pieceCdf[piece]) ++piece;
    const SurfacePoint sp = light.sampler->samplePiece(piece, u1, u2);
    const Point3 x = light.M * sp.point;
    const Vector3 normal = light.N * sp.normal;
    const double normalLength = normal.length();
    const Vector3 toLight = x - p;
    out.dist = toLight.length();
    if (!(out.dist > 0) || !(normalLength > 0)) return false;
    out.wi = toLight * (1 / out.dist);
    const double cosLight = std::fabs(normal.dot(out.wi)) / normalLength;
    if (!(cosLight > 1e-12)) return false;
    const double areaPdf =
        light.pieceProbability[piece] / (light.sampler->pieceArea(piece) * light.absDet * normalLength);
    out.radiance = light.radiance;
    out.pdf = pick * areaPdf * out.dist * out.dist / cosLight;
    out.delta = false;
    return true;
}

double PhysicalTracer::emitterPdf(const PhysicalLight& light, double pick, const Point3& p, const Vector3& wi,
                                  double dist, const Point3& hitPoint, const Vector3& hitNormal) const {
    if (light.kind == PhysicalLight::sphere) {
        const double dc = (light.centre - p).length();
        if (dc > light.radius * (1 + 1e-9)) return pick / (kTwoPi * coneSize(light.radius, dc));
    }
    if (light.kind == PhysicalLight::mesh) {
        // The density depends on the face's own normal, not the smoothed one of
        // the hit: the triangle is found again in the mesh's coordinates.
        double t = 0;
        int triangle = 0;
        if (!light.meshShape->nearestCandidate(light.Minv * p, light.Minv * wi, t, triangle)) return 0;
        const double cosLight =
            std::fabs(light.meshSampler->faceNormal(static_cast<std::size_t>(triangle)).dot(wi));
        if (!(cosLight > 1e-12)) return 0;
        return pick * dist * dist / (cosLight * light.worldArea);
    }
    const double normalLength = hitNormal.length();
    if (!(normalLength > 0)) return 0;
    const double cosLight = std::fabs(hitNormal.dot(wi)) / normalLength;
    if (!(cosLight > 1e-12)) return 0;
    const Point3 objectPoint = light.Minv * hitPoint;
    const Vector3 objectNormal = transposedTimes(light.M, hitNormal).normalised();
    const int piece = light.sampler->pieceAt(objectPoint, objectNormal);
    const double areaPdf =
        light.pieceProbability[piece] / (light.sampler->pieceArea(piece) * light.absDet * normalLength);
    return pick * areaPdf * dist * dist / cosLight;
}

double PhysicalTracer::lightPdf(const Point3& p, const Vector3& ns, const Vector3& wi) const {
    const SceneHit h = nearestSceneHit(traced, p, wi);
    if (!h.isHit())
        return environmentIndex < 0 ? 0
                                    : environmentPdf(choiceAt(lightList[environmentIndex], p, ns), ns, wi);
    const auto emitter = emitterOf.find(h.node);
    if (emitter == emitterOf.end()) return 0;
    const PhysicalLight& light = lightList[emitter->second];
    return emitterPdf(light, choiceAt(light, p, ns), p, wi, h.t, h.point, h.normal);
}

double PhysicalTracer::environmentPdf(double pick, const Vector3& ns, const Vector3& wi) const {
    const double cosTheta = ns.dot(wi);
    return cosTheta > 0 ? pick * cosTheta * kInvPi : 0;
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
    Color3 L;
    Color3 beta(1, 1, 1);
    Point3 o = origin;
    Vector3 d = direction;
    // The last scattering event: whether it was a delta lobe (or the camera),
    // its density, and the normal light sampling there was about.
    bool specular = true;
    double lastPdf = 0;
    Vector3 lastNormal;
    // Where next-event estimation last picked a light, and the sum of the
    // weights there: what MIS needs to weigh a light the BSDF's ray meets.
    Point3 lastAbove;
    double lastTotal = 0;
    double chances[maxPerPointLights];
    const auto lastChoice = [&](const PhysicalLight& light) {
        if (!choicePerPoint) return light.selectProbability;
        return choice(light, lightWeight(light, lastAbove, lastNormal), lastTotal);
    };

    for (int bounce = 0;; ++bounce) {
        const SceneHit h = nearestSceneHit(traced, o, d);
        if (!h.isHit()) {
            if (environmentIndex >= 0) {
                double w = 1;
                // With the lights alone, what light sampling cannot give (a rough
                // dielectric's way through) still comes from the BSDF's rays.
                if (!specular && strategy == LightStrategy::lightsOnly)
                    w = environmentPdf(1, lastNormal, d) > 0 ? 0 : 1;
                else if (!specular && strategy == LightStrategy::combined)
                    w = powerHeuristic(
                        lastPdf, environmentPdf(lastChoice(lightList[environmentIndex]), lastNormal, d));
                L += beta * background * static_cast<float>(w);
            }
            break;
        }
        const SceneObject& m = *h.node->object;
        const Vector3 n = h.normal.normalised();
        const Point3 P = h.point;

        if (!isBlack(m.emit)) {
            double w = 1;
            const auto emitter = emitterOf.find(h.node);
            if (!specular && emitter != emitterOf.end()) {
                if (strategy == LightStrategy::lightsOnly)
                    w = 0;
                else if (strategy == LightStrategy::combined) {
                    const PhysicalLight& light = lightList[emitter->second];
                    w = powerHeuristic(lastPdf, emitterPdf(light, lastChoice(light), o, d, h.t, P, h.normal));
                }
            }
            L += beta * m.emit * static_cast<float>(w);
        }
        if (bounce >= settings.maxDepth) break;

        const Bsdf bsdf(m, h.u, h.v, n, -d);
        if (!bsdf.scatters()) break;
        const Vector3& ns = bsdf.facingNormal();
        const Point3 above = P + ns * kOffset;

        if (bsdf.hasSmooth() && !lightList.empty()) {
            double u0 = 0, u1 = 0, u2 = 0;
            const double u = samples.get1D(PathSamples::slot(bounce, PathSamples::lightPick));
            int chosen = 0;
            if (choicePerPoint) {
                lastAbove = above;
                lastTotal = choices(above, ns, chances);
                chosen = pickLight(u, chances, static_cast<int>(lightList.size()), 1, u0);
            } else {
                chosen = pickLight(u, u0);
            }
            const double pick = choicePerPoint ? chances[chosen] : lightList[chosen].selectProbability;
            samples.get2D(PathSamples::slot(bounce, PathSamples::lightPoint), u1, u2);
            const PhysicalLight& light = lightList[chosen];
            LightSample ls;
            const bool wanted = strategy != LightStrategy::bsdfOnly || light.kind == PhysicalLight::point ||
                                light.kind == PhysicalLight::spot || light.kind == PhysicalLight::directional;
            if (pick > 0 && wanted && sampleLight(light, pick, above, ns, u0, u1, u2, ls) && ls.pdf > 0) {
                const Color3 f = bsdf.evaluate(ls.wi);
                const double cosI = ls.wi.dot(ns);
                // A light behind the surface, seen through a rough dielectric: the
                // shadow ray starts below it, towards the same point of the light.
                Point3 from = above;
                Vector3 toward = ls.wi;
                double reach = ls.dist >= kFar ? kFar : ls.dist * (1 - 1e-6);
                if (cosI < 0) {
                    from = P - ns * kOffset;
                    if (ls.dist < kFar) {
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

        BsdfSample bs;
        const double pick = samples.get1D(PathSamples::slot(bounce, PathSamples::lobePick));
        double u1 = 0, u2 = 0;
        samples.get2D(PathSamples::slot(bounce, PathSamples::direction), u1, u2);
        if (!bsdf.sample(pick, u1, u2, bs)) break;
        beta = beta * bs.weight;
        if (isBlack(beta)) break;
        specular = bs.delta;
        lastPdf = bs.pdf;
        lastNormal = ns;
        o = P + n * (bs.wi.dot(n) > 0 ? kOffset : -kOffset);
        d = bs.wi;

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
