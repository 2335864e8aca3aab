#include "shapes/ShapeRequest.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shapes/Cone.h"
#include "shapes/Cow.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/MoebiusStrip.h"
#include "shapes/Sphere.h"

int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

double requestedTriangles(int type, int first, int second) {
    // Doubles, so that products of large ints cannot overflow.
    const double slices = std::max(first, 3);
    switch (type) {
        case sphereType: {
            const int level = std::min(first, 5);
            return level <= 1 ? 20 : 20 * std::pow(4.0, level - 1);
        }
        case coneType:
            return 2 * slices * std::max(second, 1);
        case cylinderType:
            return second > 0 ? 2 * slices + 2 * slices * second : 2 * slices;
        case cubeType:
            return first <= 0 ? 0 : 12.0 * first * first;
        case moebiusType:
            return second <= 0 ? 0 : 4 * slices * second;
        default:
            return 0;
    }
}

bool limitTessellation(int type, int& first, int& second) {
    if (requestedTriangles(type, first, second) <= maxTessellatedTriangles) return false;
    first = std::clamp(first, 0, maxTessellationInput);
    second = std::clamp(second, 0, maxTessellationInput);
    return true;
}

std::unique_ptr<Shape> makeShape(int type, int first, int second) {
    switch (type) {
        case sphereType:
            return std::make_unique<Sphere>(first);
        case coneType:
            return std::make_unique<Cone>(first, second);
        case cylinderType:
            return std::make_unique<Cylinder>(first, second);
        case cubeType:
            return std::make_unique<Cube>(first);
        case moebiusType:
            return std::make_unique<MoebiusStrip>(first, second);
        case cowType:
            return std::make_unique<Cow>();
        default:
            return nullptr;
    }
}
