#pragma once

#include "rendering/PixelSampler.h"
#include "rendering/Tracing.h"

// The ray tracer's pixel: one sample, either the central ray's colour as it
// is (aa 1) or the mean of aa x aa stratified jittered rays' clamped colours,
// the jitter drawn from the pixel's own stream.
class RaySampler final : public PixelSampler {
public:
    RaySampler(const TracedScene& traced, int aa);
    // Sample 0 only: the sum becomes the pixel's colour.
    void addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const override;
    void encode(const Color3& average, unsigned char* rgb) const override;

private:
    const TracedScene& traced;
    const PrimaryRays rays;
    const int aa;
};
