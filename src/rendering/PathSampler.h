#pragma once

#include "rendering/PixelSampler.h"
#include "rendering/Tracing.h"

// The path tracer's pixel: its samples are those of the primary hit, drawn
// from the pixel's Random15 stream; encoded with gamma 1/2.2.
class PathSampler final : public PixelSampler {
public:
    explicit PathSampler(const TracedScene& traced);
    void addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const override;
    void encode(const Color3& average, unsigned char* rgb) const override;

private:
    const TracedScene& traced;
    const PrimaryRays rays;
};
