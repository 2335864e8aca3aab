#include "rendering/PhysicalSampler.h"

#include <cmath>

#include "rendering/Bsdf.h"

PhysicalSampler::PhysicalSampler(const TracedScene& traced, const PhysicalSettings& settings)
    : tracer(traced, settings) {}

void PhysicalSampler::addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const {
    // A sample that came out infinite or NaN counts as black rather than
    // spoiling the pixel's whole average.
    for (int i = first; i < last; ++i) {
        const Color3 c = tracer.sample(x, y, state, i);
        sum += Color3(std::isfinite(c.r) ? c.r : 0.0f, std::isfinite(c.g) ? c.g : 0.0f,
                      std::isfinite(c.b) ? c.b : 0.0f);
    }
}

void PhysicalSampler::encode(const Color3& average, unsigned char* rgb) const {
    rgb[0] = srgbByte(average.r);
    rgb[1] = srgbByte(average.g);
    rgb[2] = srgbByte(average.b);
}
