#pragma once

#include <memory>

#include "shapes/Shape.h"

// Shape types as the Shapes mode numbers them: indices into shapeCatalogue().
enum ShapeType { sphereType = 0, coneType, cylinderType, cubeType, moebiusType, cowType };

// The largest mesh the tessellation inputs' own range (0 to 100) can ask for: a cube of 100.
constexpr double maxTessellatedTriangles = 120000;
constexpr int maxTessellationInput = 100;

// A widget value truncated towards zero, saturated to the int range (NaN gives 0).
int truncateToInt(double value);

// Triangles the builder would make for these parameters, after its own bounds; 0 for the cow and unknown
// types.
double requestedTriangles(int type, int first, int second);

// Keeps parameters whose mesh stays within maxTessellatedTriangles; otherwise clamps both into
// 0..maxTessellationInput. Returns true when it changed something.
bool limitTessellation(int type, int& first, int& second);

// A new shape of the given type (its catalogue entry's make), null for an unknown type.
std::unique_ptr<Shape> makeShape(int type, int first, int second);
