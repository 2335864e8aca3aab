#include "rendering/ScrambledSobol.h"

namespace {

std::uint32_t reverseBits(std::uint32_t x) {
    x = ((x >> 1) & 0x55555555U) | ((x & 0x55555555U) << 1);
    x = ((x >> 2) & 0x33333333U) | ((x & 0x33333333U) << 2);
    x = ((x >> 4) & 0x0F0F0F0FU) | ((x & 0x0F0F0F0FU) << 4);
    x = ((x >> 8) & 0x00FF00FFU) | ((x & 0x00FF00FFU) << 8);
    return (x >> 16) | (x << 16);
}

// Flips each bit depending only on the bits below it: on bit-reversed values,
// an Owen scramble, which maps every dyadic interval onto one of the same size.
std::uint32_t laineKarras(std::uint32_t x, std::uint32_t seed) {
    x += seed;
    x ^= x * 0x6c50b47cU;
    x ^= x * 0xb82f1e52U;
    x ^= x * 0xc7afe638U;
    x ^= x * 0x8d22f6e6U;
    return x;
}

std::uint32_t hashSeed(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The second Sobol dimension with its bits reversed: the reversed direction
// numbers are 1, then v ^= v << 1.
std::uint32_t reversedSobolSecond(std::uint32_t index) {
    std::uint32_t result = 0;
    for (std::uint32_t v = 1; index != 0; index >>= 1, v ^= v << 1)
        if (index & 1U) result ^= v;
    return result;
}

double toUnit(std::uint32_t x) { return static_cast<double>(x) * (1.0 / 4294967296.0); }

// Owen scrambling acts on the bits from the most significant down, so it
// works on reversed values: a Sobol coordinate reversed is the index for the
// first dimension, and the reversed second one comes straight from its
// reversed direction numbers. The index is shuffled by the same scramble.
std::uint32_t shuffledIndex(std::uint32_t index, std::uint32_t seed) {
    return reverseBits(laineKarras(reverseBits(index), seed));
}

}  // namespace

double scrambledSobol1D(std::uint32_t index, std::uint32_t seed) {
    const std::uint32_t shuffled = shuffledIndex(index, seed);
    return toUnit(reverseBits(laineKarras(shuffled, hashSeed(seed ^ 0x9e3779b9U))));
}

void scrambledSobol2D(std::uint32_t index, std::uint32_t seed, double& u, double& v) {
    const std::uint32_t shuffled = shuffledIndex(index, seed);
    u = toUnit(reverseBits(laineKarras(shuffled, hashSeed(seed ^ 0x9e3779b9U))));
    v = toUnit(reverseBits(laineKarras(reversedSobolSecond(shuffled), hashSeed(seed ^ 0x85ebca6bU))));
}
