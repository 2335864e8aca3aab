#pragma once

// Numbers every tracer and both acceleration structures share; the pictures depend on them.

#include "rendering/RenderDefaults.h"

// How far along the normal a secondary ray starts off its surface, so it does not hit it again.
constexpr double rayOffset = 0.01;
// Hits at or nearer than this along a ray are not counted.
constexpr double hitEpsilon = 1e-5;
