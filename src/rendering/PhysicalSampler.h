#pragma once

#include "rendering/PhysicalTracer.h"
#include "rendering/PixelSampler.h"

// The physical path tracer's pixel: independent samples by index, so the
// state is the pixel's stream seed throughout; encoded with the sRGB curve.
class PhysicalSampler final : public PixelSampler {
public:
    PhysicalSampler(const TracedScene& traced, const PhysicalSettings& settings);
    void addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const override;
    void encode(const Color3& average, unsigned char* rgb) const override;

private:
    const PhysicalTracer tracer;
};
