#pragma once

#include <cstdint>

#include "math/Vector3.h"

// Every random number a tracer draws comes from here: the streams, the seed
// of each pixel's stream, and the scrambled Sobol points.

// splitmix64's finaliser: neighbouring inputs give unrelated outputs, so the
// streams of neighbouring pixels or samples do not start in step.
std::uint64_t mix(std::uint64_t z);

// The seed of pixel (x, y)'s random stream, x and y counted in the whole image.
std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width);

// Uniform numbers k / 32768 with k in 0..32767: 15 bits, never 1. A 64-bit
// linear congruential step whose top bits are taken, since its low bits repeat
// with short periods. Copyable, so a batch renderer can give each pixel its own
// stream. The specified tracers draw from it.
class Random15 {
public:
    explicit Random15(std::uint64_t seed = 0) : state(seed) {}

    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 49) / 32768.0;
    }

    std::uint64_t state;
};

// Independent uniform numbers in [0, 1) with 53 bits: a counter through
// splitmix64's finaliser. One stream per sample of a pixel, so a sample's
// value depends on the seed, the pixel and its index only.
class SampleStream {
public:
    explicit SampleStream(std::uint64_t seed) : state(seed) {}
    // The stream of sample index of the pixel whose stream seed is pixelSeed.
    static SampleStream forSample(std::uint64_t pixelSeed, int index);
    double next();

private:
    std::uint64_t state;
};

// A unit vector about the unit axis at polar cosine cosTheta and azimuth phi,
// in a frame that turns continuously with the axis.
Vector3 directionAround(const Vector3& axis, double cosTheta, double phi);

// Points of the first two Sobol dimensions, Owen-scrambled by hashing and with
// their index shuffled the same way (hash-based nested uniform scrambling).
// Scrambling keeps the points' stratification: the first 2^k indices of any
// seed fill every one of 2^k strata in 1D, and every elementary box of area
// 2^-k in 2D. Each seed gives an independent scramble and shuffle, so the
// dimensions a path draws with different seeds are not correlated. Extensible:
// a point depends on its index and seed only, however many are drawn.
double scrambledSobol1D(std::uint32_t index, std::uint32_t seed);
void scrambledSobol2D(std::uint32_t index, std::uint32_t seed, double& u, double& v);

// The numbers one path draws, each for its own purpose (a slot: the camera's
// jitter, or at some bounce the light's pick, the point on it, the lobe, the
// direction). A pixel's samples draw the slots of the camera and the first
// bounce from scrambled Sobol points over the sample index, so each slot is
// stratified across the pixel's samples however many there are; the rest from
// the sample's own stream. Built from a stream alone, every slot is independent.
class PathSamples {
public:
    explicit PathSamples(SampleStream& stream) : own(0), random(&stream) {}
    PathSamples(std::uint64_t pixelSeed, int index);
    PathSamples(const PathSamples&) = delete;
    PathSamples& operator=(const PathSamples&) = delete;

    // Slots: 0 the camera's jitter (2D); then per bounce b, from 1 + 4 b.
    enum Slot { lightPick, lightPoint, lobePick, direction, perBounce };
    static int slot(int bounce, Slot s) { return 1 + perBounce * bounce + s; }
    double get1D(int slot);
    void get2D(int slot, double& u, double& v);
    // A number of no slot, such as roulette's, from the stream.
    double independent() { return random->next(); }

private:
    SampleStream own;
    SampleStream* random;
    std::uint32_t seed = 0;
    std::uint32_t index = 0;
    bool sequence = false;
};
