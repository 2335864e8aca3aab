#include "rendering/Sampling.h"

#include <algorithm>
#include <cmath>

std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width) {
    const std::uint64_t pixel =
        static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width) + static_cast<std::uint64_t>(x);
    return mix(mix(seed) ^ pixel);
}

Vector3 directionAround(const Vector3& axis, double cosTheta, double phi) {
    const double sign = axis.z >= 0 ? 1.0 : -1.0;
    const double p = -1 / (sign + axis.z);
    const double q = axis.x * axis.y * p;
    const Vector3 a(1 + sign * axis.x * axis.x * p, sign * q, -sign * axis.x);
    const Vector3 b(q, sign + axis.y * axis.y * p, -axis.y);
    const double sinTheta = std::sqrt(std::max(0.0, 1 - cosTheta * cosTheta));
    return a * (sinTheta * std::cos(phi)) + b * (sinTheta * std::sin(phi)) + axis * cosTheta;
}

SampleStream SampleStream::forSample(std::uint64_t pixelSeed, int index) {
    return SampleStream(mix(pixelSeed ^ mix(static_cast<std::uint64_t>(index) + 0x632BE59BD9B4E019ULL)));
}

double SampleStream::next() {
    // The counter's next value through the finaliser.
    const std::uint64_t z = mix(state);
    state += 0x9E3779B97F4A7C15ULL;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

std::uint32_t reverseBits(std::uint32_t x) {
    x = ((x >> 1) & 0x55555555U) | ((x & 0x55555555U) << 1);
    x = ((x >> 2) & 0x33333333U) | ((x & 0x33333333U) << 2);
    x = ((x >> 4) & 0x0F0F0F0FU) | ((x & 0x0F0F0F0FU) << 4);
    return __builtin_bswap32(x);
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

// The second Sobol dimension with its bits reversed. Its reversed direction
// numbers are the rows of Pascal's triangle mod 2, so bit r is the parity of
// the index's bits c that contain r's bits (Lucas): summed over supersets in
// five steps, whatever the index.
std::uint32_t reversedSobolSecond(std::uint32_t x) {
    x ^= (x & 0xAAAAAAAAU) >> 1;
    x ^= (x & 0xCCCCCCCCU) >> 2;
    x ^= (x & 0xF0F0F0F0U) >> 4;
    x ^= (x & 0xFF00FF00U) >> 8;
    x ^= (x & 0xFFFF0000U) >> 16;
    return x;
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

// The scrambles of the coordinates take seeds of their own, made from the
// hashed seed by odd multipliers.
double scrambledSobol1D(std::uint32_t index, std::uint32_t seed) {
    const std::uint32_t h = hashSeed(seed);
    const std::uint32_t shuffled = shuffledIndex(index, h);
    return toUnit(reverseBits(laineKarras(shuffled, h * 0x9e3779b9U + 0x7f4a7c15U)));
}

void scrambledSobol2D(std::uint32_t index, std::uint32_t seed, double& u, double& v) {
    const std::uint32_t h = hashSeed(seed);
    const std::uint32_t shuffled = shuffledIndex(index, h);
    u = toUnit(reverseBits(laineKarras(shuffled, h * 0x9e3779b9U + 0x7f4a7c15U)));
    v = toUnit(reverseBits(laineKarras(reversedSobolSecond(shuffled), h * 0x85ebca6bU + 0x2c1b3c6dU)));
}

PathSamples::PathSamples(std::uint64_t pixelSeed, int index_)
    : own(SampleStream::forSample(pixelSeed, index_)),
      random(&own),
      seed(static_cast<std::uint32_t>(mix(pixelSeed ^ 0xD1B54A32D192ED03ULL))),
      index(static_cast<std::uint32_t>(index_)),
      sequence(true) {}

namespace {
// The slots that come from the scrambled points: the camera's and the first
// bounce's. Later bounces gain little from them for what they cost.
constexpr int kSequenceSlots = 1 + PathSamples::perBounce;
// A slot's scramble seed: the pixel's, moved by the slot (the points hash it).
std::uint32_t slotSeed(std::uint32_t seed, int slot) {
    return seed + 0x9E3779B9U * static_cast<std::uint32_t>(slot + 1);
}
}  // namespace

double PathSamples::get1D(int slot) {
    if (!sequence || slot >= kSequenceSlots) return random->next();
    return scrambledSobol1D(index, slotSeed(seed, slot));
}

void PathSamples::get2D(int slot, double& u, double& v) {
    if (!sequence || slot >= kSequenceSlots) {
        u = random->next();
        v = random->next();
        return;
    }
    scrambledSobol2D(index, slotSeed(seed, slot), u, v);
}
