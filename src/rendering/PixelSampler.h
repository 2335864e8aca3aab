#pragma once

#include <cstdint>

#include "scene/Color3.h"

// How a traced render type estimates one pixel: samples taken in order from a
// per-pixel state, summed as linear floats, and the bytes of their average.
// A sampler is made for one render (makePixelSampler) over its traced scene.
// The render driver may ask for a pixel's samples in several calls
// (progressive passes), keeping its sum and state in between; the sum and
// state after samples [0, a) then [a, b) must equal those after [0, b) in one
// call, so the picture does not depend on how the samples were split.
// Samplers are only read while they trace, so every worker shares one.
class PixelSampler {
public:
    virtual ~PixelSampler() = default;
    // Pixel (x, y)'s state before its first sample, x and y counted in the
    // whole image: its stream seed (pixelStreamSeed).
    virtual std::uint64_t firstState(std::uint64_t seed, int x, int y, int width) const;
    // Adds samples [first, last) of pixel (x, y) to sum, resuming from state and
    // leaving it where sample last starts.
    virtual void addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const = 0;
    // The RGB bytes of a pixel whose samples average to linear colour average.
    virtual void encode(const Color3& average, unsigned char* rgb) const = 0;
};

// The average of count samples summing to sum, divided the one way every
// sampled picture is: times the float 1 / count.
inline Color3 sampleAverage(const Color3& sum, int count) { return sum * (1.0f / static_cast<float>(count)); }
