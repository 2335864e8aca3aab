#pragma once

#include <cstdint>

// Uniform numbers k / 32768 with k in 0..32767: 15 bits, never 1. A 64-bit
// linear congruential step whose top bits are taken, since its low bits repeat
// with short periods. Copyable, so a batch renderer can give each pixel its own stream.
class Random15 {
public:
    explicit Random15(std::uint64_t seed = 0) : state(seed) {}

    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 49) / 32768.0;
    }

    std::uint64_t state;
};
