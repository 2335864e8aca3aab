#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shapes/Shape.h"

// Two tessellation inputs, as the Shapes mode's sliders give them.
struct ShapeSize {
    int first = 0;
    int second = 0;
};

// One kind of shape: everything the parser, the modes and the scene know of it.
// Its local bounds come from the shape itself (Shape::localBounds).
struct ShapeKind {
    const char* label;    // the Shapes mode's menu item
    const char* keyword;  // the object type in scene files; null when scenes cannot name it
    std::unique_ptr<Shape> (*make)(int first, int second);
    // Triangles make() builds for these inputs, after its own bounds (0 when the inputs play no part).
    double (*triangles)(int first, int second);
    ShapeSize inScene;           // the scene's shared instance
    bool inIntersection;         // offered by the Intersection mode, built with intersectionSize
    ShapeSize intersectionSize;  // unused when not offered
};

// Every shape, in the Shapes mode's menu order.
const std::vector<ShapeKind>& shapeCatalogue();

// The kind a scene file names with `keyword`, null for none.
const ShapeKind* shapeForKeyword(const std::string& keyword);

// The kinds the Intersection mode offers, in its menu order.
std::vector<const ShapeKind*> intersectionShapes();
