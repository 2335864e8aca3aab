#pragma once

#include <cstdint>
#include <memory>

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"
#include "rendering/Emitter.h"
#include "rendering/LightChoice.h"
#include "rendering/RenderDefaults.h"
#include "rendering/Sampling.h"
#include "scene/Color3.h"

class TracedScene;

// How the light reaching a surface is estimated: both ways combined with
// multiple importance sampling, or one alone (for tests: all three converge to
// the same picture).
enum class LightStrategy { combined, lightsOnly, bsdfOnly };

struct PhysicalSettings {
    int maxDepth = defaultMaxDepth;  // scattering events after the camera's hit, at most
    LightStrategy strategy = LightStrategy::combined;
    int rouletteAfter = 3;  // Russian roulette from this many scattering events on
};

// The physically based path tracer: next-event estimation at every hit with a
// smooth lobe (one emitter picked by the light choice at that point), combined
// with the BSDF's own direction by the power heuristic, Russian roulette, and
// a bounded number of scattering events. Built once per render over a traced
// scene; then only read, so many threads may sample at once.
class PhysicalTracer {
public:
    // Up to this many lights are picked by their estimates at each point.
    static constexpr int maxPerPointLights = ChoicePoint::maxWeighed;

    // The emitters of the traced scene's own lights, or those given.
    PhysicalTracer(const TracedScene& traced, const PhysicalSettings& settings = {});
    PhysicalTracer(const TracedScene& traced, const PhysicalSettings& settings, EmitterList emitters);
    PhysicalTracer(const PhysicalTracer&) = delete;
    PhysicalTracer& operator=(const PhysicalTracer&) = delete;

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

    const EmitterList& emitters() const { return *emitterList; }
    // A direction towards emitter i as next-event estimation at p, facing ns,
    // draws it, its pick there included.
    bool sampleLight(int i, const Point3& p, const Vector3& ns, SampleStream& random,
                     EmitterSample& out) const;
    // The density sampleLight gives direction wi from p for the emitter met
    // first along it, as multiple importance sampling weighs a BSDF
    // direction: 0 for none or one no ray meets.
    double lightPdf(const Point3& p, const Vector3& ns, const Vector3& wi) const;

private:
    const TracedScene& traced;
    PhysicalSettings settings;
    std::unique_ptr<const EmitterList> emitterList;
    std::unique_ptr<const LightChoice> choice;
    Matrix4 filmToWorld;
    Point3 eye;
    double width = 2, height = 2;
};
