/*
 * Adds path-traced samples to a pixel's running sum and encodes its average as bytes.
 */
#include "rendering/PathSampler.h"

#include "rendering/Sampling.h"

PathSampler::PathSampler(const TracedScene& traced) : traced(traced), rays(traced.camera) {}

void PathSampler::addSamples(int x, int y, int first, int last, Color3& sum, std::uint64_t& state) const {
    Random15 random(state);
    addPrimarySamples(traced, rays.origin(), rays.direction(x, y), random, first, last, sum);
    // Handed back so that the next batch continues the stream instead of repeating its draws.
    state = random.state;
}

void PathSampler::encode(const Color3& average, unsigned char* rgb) const {
    rgb[0] = gammaByte(average.r);
    rgb[1] = gammaByte(average.g);
    rgb[2] = gammaByte(average.b);
}
