#include "rendering/RaySampler.h"

#include "rendering/Sampling.h"

namespace {

// Clamped to 0 .. 1, NaN to 0, as colorByte reads a component.
float unitClamp(float c) { return c > 0 ? (c < 1 ? c : 1.0f) : 0.0f; }

}  // namespace

RaySampler::RaySampler(const TracedScene& traced, int aa) : traced(traced), rays(traced.camera), aa(aa) {}

void RaySampler::addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const {
    if (first > 0 || last < 1) return;
    // Assigned, not added: a colour of -0 or NaN reaches the linear output as traced.
    if (aa == 1) {
        sum = shadeRay(traced, rays.origin(), rays.direction(x, y), 0);
        return;
    }
    // Stratified: one jittered ray in each of aa x aa cells of the pixel.
    Random15 random(state);
    const double cell = 1.0 / aa;
    Color3 clamped;
    for (int j = 0; j < aa; ++j) {
        for (int i = 0; i < aa; ++i) {
            const double fx = x - 0.5 + (i + random.next()) * cell;
            const double fy = y - 0.5 + (j + random.next()) * cell;
            const Color3 c = shadeRay(traced, rays.origin(), rays.direction(fx, fy), 0);
            clamped += Color3(unitClamp(c.r), unitClamp(c.g), unitClamp(c.b));
        }
    }
    state = random.state;
    sum = sampleAverage(clamped, aa * aa);
}

void RaySampler::encode(const Color3& average, unsigned char* rgb) const {
    rgb[0] = colorByte(average.r);
    rgb[1] = colorByte(average.g);
    rgb[2] = colorByte(average.b);
}
