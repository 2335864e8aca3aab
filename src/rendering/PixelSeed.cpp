#include "rendering/PixelSeed.h"

namespace {

// splitmix64's finaliser: neighbouring inputs give unrelated outputs, so the
// streams of neighbouring pixels do not start in step.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width) {
    const std::uint64_t pixel =
        static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x);
    return mix(mix(seed) ^ pixel);
}
