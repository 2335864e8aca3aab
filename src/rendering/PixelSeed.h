#pragma once

#include <cstdint>

// The seed of pixel (x, y)'s random stream, x and y counted in the whole image.
std::uint64_t pixelStreamSeed(std::uint64_t seed, int x, int y, int width);
