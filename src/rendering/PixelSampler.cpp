#include "rendering/PixelSampler.h"

#include "rendering/Random15.h"
#include "rendering/RenderDriver.h"
#include "rendering/Tracing.h"

std::uint64_t PixelSampler::firstState(std::uint64_t seed, int x, int y, int width) const {
    return pixelStreamSeed(seed, x, y, width);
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

}  // namespace

const PixelSampler& pathSampler() {
    static const PathSampler sampler;
    return sampler;
}
