#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "rendering/RenderDefaults.h"
#include "rendering/Sampling.h"
#include "scene/Color3.h"
#include "shapes/BoundingBox.h"

class TracedScene;
class TransNode;
class SurfaceSampler;
class MeshAreaSampler;
class MeshShape;

// How the light reaching a surface is estimated: both ways combined with
// multiple importance sampling, or one alone (for tests: all three converge to
// the same picture).
enum class LightStrategy { combined, lightsOnly, bsdfOnly };

struct PhysicalSettings {
    int maxDepth = defaultMaxDepth;  // scattering events after the camera's hit, at most
    LightStrategy strategy = LightStrategy::combined;
    int rouletteAfter = 3;  // Russian roulette from this many scattering events on
};

// One light source of a physically based render: an emitting shape, a lamp
// of the scene (point, spot, directional) or the background seen as a uniform
// environment all around.
struct PhysicalLight {
    enum Kind { area, sphere, mesh, point, spot, directional, environment };
    Kind kind = area;
    Color3 radiance;               // emitted radiance, or the lamp's colour
    double selectProbability = 0;  // by power, where the choice is not made per point
    double luminance = 0;          // of radiance

    // Shapes: placement and sampling. Spheres under a uniform scale are also
    // sampled by the solid angle they fill (centre, radius).
    const TransNode* node = nullptr;
    const SurfaceSampler* sampler = nullptr;
    BoundingBox bounds;  // in world space
    Matrix4 M, Minv, N;
    double absDet = 1;
    double pieceCdf[6] = {0, 0, 0, 0, 0, 0};
    double pieceProbability[6] = {0, 0, 0, 0, 0, 0};
    int pieces = 0;
    double worldArea = 0;  // estimated on curved pieces
    Point3 centre;
    double radius = 0;
    // Triangle meshes: sampled uniformly by world area over all their triangles.
    const MeshShape* meshShape = nullptr;
    std::shared_ptr<const MeshAreaSampler> meshSampler;

    // Lamps: position, unit direction (towards the light for a directional
    // one, along the beam for a spot), attenuation and beam.
    Point3 position;
    Vector3 direction;
    double attenuation[3] = {1, 0, 0};
    double cosCutoff = -1;
    double exponent = 0;
    bool beamShaped = false;
};

// The physically based path tracer: next-event estimation at every hit with a
// smooth lobe (one light picked by what it might give that point, or by power
// when there are many), combined with the BSDF's own
// direction by the power heuristic, Russian roulette, and a bounded number of
// scattering events. Built once per render over a traced scene; then only read,
// so many threads may sample at once.
class PhysicalTracer {
public:
    // Up to this many lights are picked by their weights at each point.
    static constexpr int maxPerPointLights = 16;

    PhysicalTracer(const TracedScene& traced, const PhysicalSettings& settings = {});

    // Linear radiance of sample index of pixel (x, y) (row 0 at the bottom),
    // through a point jittered within the pixel. pixelSeed is the pixel's
    // stream seed (pixelStreamSeed of the render's seed).
    Color3 sample(int x, int y, std::uint64_t pixelSeed, int index) const;
    // Linear radiance arriving at origin from the direction -direction (unit).
    Color3 radiance(const Point3& origin, const Vector3& direction, SampleStream& random) const {
        PathSamples samples(random);
        return radiance(origin, direction, samples);
    }
    Color3 radiance(const Point3& origin, const Vector3& direction, PathSamples& samples) const;

    const std::vector<PhysicalLight>& lights() const { return lightList; }

    // A direction towards a point of a light, as next-event estimation draws
    // it from p (ns: the surface normal there, for the environment).
    struct LightSample {
        Vector3 wi;
        double dist = 0;
        Color3 radiance;  // arriving radiance; for a lamp what stands in for it
        double pdf = 0;   // solid angle, the light's pick included; a lamp's pick alone
        bool delta = false;
    };
    bool sampleLight(const PhysicalLight& light, const Point3& p, const Vector3& ns, SampleStream& random,
                     LightSample& out) const {
        const double u0 = random.next(), u1 = random.next(), u2 = random.next();
        return sampleLight(light, choiceAt(light, p, ns), p, ns, u0, u1, u2, out);
    }
    // The same for a light picked with probability pick, from given numbers:
    // u0 picks a piece, (u1, u2) a point on it.
    bool sampleLight(const PhysicalLight& light, double pick, const Point3& p, const Vector3& ns, double u0,
                     double u1, double u2, LightSample& out) const;
    // The probability next-event estimation at p, facing ns, picks light.
    double choiceAt(const PhysicalLight& light, const Point3& p, const Vector3& ns) const;
    // The density sampleLight gives direction wi from p for the light met first
    // along it, as multiple importance sampling weighs a BSDF direction: 0 for
    // no light or a lamp.
    double lightPdf(const Point3& p, const Vector3& ns, const Vector3& wi) const;

private:
    // Solid-angle density of light sampling reaching an emitting surface point
    // seen from p along unit wi at distance dist (selection included).
    double emitterPdf(const PhysicalLight& light, double pick, const Point3& p, const Vector3& wi,
                      double dist, const Point3& hitPoint, const Vector3& hitNormal) const;
    double environmentPdf(double pick, const Vector3& ns, const Vector3& wi) const;
    // What a light might give a white diffuse surface at p facing ns, shadows
    // aside: the weight of its pick there. Never 0 where it can give anything.
    double lightWeight(const PhysicalLight& light, const Point3& p, const Vector3& ns) const;
    // The chance of each light's pick at p into chances (they sum to 1); the
    // sum of the weights there.
    double choices(const Point3& p, const Vector3& ns, double* chances) const;
    // The chance of a light's pick where its weight is weight of total.
    static double choice(const PhysicalLight& light, double weight, double total);
    // The light u picks by power; remainder is where u fell within its share,
    // again uniform in [0, 1), for the light's own choice of piece.
    int pickLight(double u, double& remainder) const;
    // The same by the chances at a point, which sum to total (above 0).
    static int pickLight(double u, const double* weights, int count, double total, double& remainder);

    const TracedScene& traced;
    PhysicalSettings settings;
    std::vector<PhysicalLight> lightList;
    std::vector<double> lightCdf;
    // Few lights are picked by their weights at each point; many by power.
    bool choicePerPoint = false;
    std::unordered_map<const TransNode*, int> emitterOf;
    int environmentIndex = -1;
    Color3 background;
    Matrix4 filmToWorld;
    Point3 eye;
    double width = 2, height = 2;
};
