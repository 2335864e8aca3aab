#pragma once

// The circle constant, to the last digit a double holds.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kInvPi = 1 / kPi;
