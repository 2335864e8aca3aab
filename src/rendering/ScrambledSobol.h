#pragma once

#include <cstdint>

// Points of the first two Sobol dimensions, Owen-scrambled by hashing and with
// their index shuffled the same way (hash-based nested uniform scrambling).
// Scrambling keeps the points' stratification: the first 2^k indices of any
// seed fill every one of 2^k strata in 1D, and every elementary box of area
// 2^-k in 2D. Each seed gives an independent scramble and shuffle, so the
// dimensions a path draws with different seeds are not correlated. Extensible:
// a point depends on its index and seed only, however many are drawn.
double scrambledSobol1D(std::uint32_t index, std::uint32_t seed);
void scrambledSobol2D(std::uint32_t index, std::uint32_t seed, double& u, double& v);
