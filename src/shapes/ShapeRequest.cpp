/*
 * Turns raw type numbers and tessellation inputs into shapes. Estimating goes through the
 * catalogue's triangle formulas, so an oversized mesh can be limited before makeShape() allocates
 * it.
 */
#include "shapes/ShapeRequest.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shapes/ShapeCatalogue.h"

// The range tests come before the cast because converting an out-of-range double to int is
// undefined.
int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

double requestedTriangles(int type, int first, int second) {
    const std::vector<ShapeKind>& catalogue = shapeCatalogue();
    if (type < 0 || type >= static_cast<int>(catalogue.size())) return 0;
    return catalogue[type].triangles(first, second);
}

// A cube of 101 would need 122412 triangles and drops to 100; a cone of 1000 by 10 needs 20000 and
// is left alone.
bool limitTessellation(int type, int& first, int& second) {
    if (requestedTriangles(type, first, second) <= maxTessellatedTriangles) return false;
    first = std::clamp(first, 0, maxTessellationInput);
    second = std::clamp(second, 0, maxTessellationInput);
    return true;
}

std::unique_ptr<Shape> makeShape(int type, int first, int second) {
    const std::vector<ShapeKind>& catalogue = shapeCatalogue();
    if (type < 0 || type >= static_cast<int>(catalogue.size())) return nullptr;
    return catalogue[type].make(first, second);
}
