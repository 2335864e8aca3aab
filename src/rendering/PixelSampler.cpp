#include "rendering/PixelSampler.h"

#include <cmath>

#include "rendering/Bsdf.h"
#include "rendering/PhysicalTracer.h"
#include "rendering/Sampling.h"
#include "rendering/RenderDriver.h"
#include "rendering/Tracing.h"

std::uint64_t PixelSampler::firstState(std::uint64_t seed, int x, int y, int width) const {
    return pixelStreamSeed(seed, x, y, width);
}

std::unique_ptr<PixelSampler> PixelSampler::forRender(const TracedScene&, const RenderJob&) const {
    return nullptr;
}

namespace {

class PathSampler final : public PixelSampler {
public:
    void addSamples(const TracedScene& traced, const PrimaryRays& rays, int x, int y, int first, int last,
                    Color3& sum, std::uint64_t& state) const override {
        Random15 random(state);
        addPrimarySamples(traced, rays.origin(), rays.direction(x, y), random, first, last, sum);
        state = random.state;
    }
    void encode(const Color3& average, unsigned char* rgb) const override {
        rgb[0] = gammaByte(average.r);
        rgb[1] = gammaByte(average.g);
        rgb[2] = gammaByte(average.b);
    }
};

// Over a tracer built for one render; without one (the shared instance, used
// where only the type's sampling matters) it builds a tracer for each call.
class PhysicalSampler final : public PixelSampler {
public:
    PhysicalSampler() = default;
    PhysicalSampler(const TracedScene& traced, const PhysicalSettings& settings)
        : tracer(std::make_unique<PhysicalTracer>(traced, settings)) {}

    void addSamples(const TracedScene& traced, const PrimaryRays&, int x, int y, int first, int last,
                    Color3& sum, std::uint64_t& state) const override {
        if (tracer)
            addFrom(*tracer, x, y, first, last, sum, state);
        else
            addFrom(PhysicalTracer(traced), x, y, first, last, sum, state);
    }
    void encode(const Color3& average, unsigned char* rgb) const override {
        rgb[0] = srgbByte(average.r);
        rgb[1] = srgbByte(average.g);
        rgb[2] = srgbByte(average.b);
    }
    std::unique_ptr<PixelSampler> forRender(const TracedScene& traced, const RenderJob& job) const override {
        PhysicalSettings settings;
        settings.maxDepth = job.maxDepth;
        return std::make_unique<PhysicalSampler>(traced, settings);
    }

private:
    // A sample that came out infinite or NaN counts as black rather than
    // spoiling the pixel's whole average.
    static void addFrom(const PhysicalTracer& physical, int x, int y, int first, int last, Color3& sum,
                        std::uint64_t pixelSeed) {
        for (int i = first; i < last; ++i) {
            const Color3 c = physical.sample(x, y, pixelSeed, i);
            sum += Color3(std::isfinite(c.r) ? c.r : 0.0f, std::isfinite(c.g) ? c.g : 0.0f,
                          std::isfinite(c.b) ? c.b : 0.0f);
        }
    }

    std::unique_ptr<PhysicalTracer> tracer;
};

}  // namespace

// Never destroyed: a render still running when the program exits is stopped by a
// handler that runs after statics made later than it are gone, and its workers
// use the sampler until then.
const PixelSampler& pathSampler() {
    static const PixelSampler* const sampler = new PathSampler();
    return *sampler;
}

const PixelSampler& physicalSampler() {
    static const PixelSampler* const sampler = new PhysicalSampler();
    return *sampler;
}
