/*
 * Starts a pixel at its stream seed unless a sampler overrides it.
 */
#include "rendering/PixelSampler.h"

#include "rendering/Sampling.h"

std::uint64_t PixelSampler::firstState(std::uint64_t seed, int x, int y, int width) const {
    return pixelStreamSeed(seed, x, y, width);
}
