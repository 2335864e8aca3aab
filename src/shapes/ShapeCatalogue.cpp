/*
 * Keeps one table with a row per kind of shape: how to build it, how many triangles that takes,
 * and where it is offered. The lookups by keyword and by Intersection mode scan this table and
 * hand out pointers into it, while other code indexes it by type number.
 */
#include "shapes/ShapeCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shapes/Cone.h"
#include "shapes/Cow.h"
#include "shapes/Cube.h"
#include "shapes/Cylinder.h"
#include "shapes/MoebiusStrip.h"
#include "shapes/Sphere.h"

namespace {

// Doubles, so that products of large ints cannot overflow.
double slicesOf(int first) { return std::max(first, 3); }

}  // namespace

// Built on the first call and constant afterwards, so pointers to its entries stay valid and
// callers don't own them. The row order must match the ShapeType enumerators (sphere 0 to cow 5),
// which are used as indices; moving a row changes what a type number builds.
const std::vector<ShapeKind>& shapeCatalogue() {
    static const std::vector<ShapeKind> catalogue = {
        {"Sphere",
         "sphere",
         [](int level, int) -> std::unique_ptr<Shape> { return std::make_unique<Sphere>(level); },
         [](int first, int) {
             // Mirrors the cap in the Sphere constructor. Each level above 1 multiplies the 20
             // triangles by four: level 3 gives 20 * 16 = 320, and level 5 or more gives 5120.
             const int level = std::min(first, 5);
             return level <= 1 ? 20.0 : 20 * std::pow(4.0, level - 1);
         },
         {3, 0},
         true,
         {5, 0}},
        {"Cone",
         "cone",
         [](int slices, int stacks) -> std::unique_ptr<Shape> {
             return std::make_unique<Cone>(slices, stacks);
         },
         [](int first, int second) { return 2 * slicesOf(first) * std::max(second, 1); },
         {32, 1},
         true,
         {20, 1}},
        {"Cylinder",
         "cylinder",
         [](int slices, int stacks) -> std::unique_ptr<Shape> {
             return std::make_unique<Cylinder>(slices, stacks);
         },
         [](int first, int second) {
             // The stacks add to a fixed 2 * slices: 32 slices and 1 stack give 64 + 64 = 128,
             // while 0 stacks leave 64.
             const double slices = slicesOf(first);
             return second > 0 ? 2 * slices + 2 * slices * second : 2 * slices;
         },
         {32, 1},
         true,
         {20, 1}},
        {"Cube",
         "cube",
         [](int n, int) -> std::unique_ptr<Shape> { return std::make_unique<Cube>(n); },
         [](int first, int) { return first <= 0 ? 0 : 12.0 * first * first; },
         {1, 0},
         true,
         {1, 0}},
        {"Moebius Strip",
         nullptr,
         [](int slices, int bands) -> std::unique_ptr<Shape> {
             return std::make_unique<MoebiusStrip>(slices, bands);
         },
         [](int first, int second) { return second <= 0 ? 0 : 4 * slicesOf(first) * second; },
         {},
         false,
         {}},
        {"Cow",
         "cow",
         [](int, int) -> std::unique_ptr<Shape> { return std::make_unique<Cow>(); },
         [](int, int) { return 0.0; },
         {},
         false,
         {}},
    };
    return catalogue;
}

const ShapeKind* shapeForKeyword(const std::string& keyword) {
    // The null test must come first: the Moebius strip has no keyword, and a std::string can't be
    // compared with a null pointer.
    for (const ShapeKind& kind : shapeCatalogue())
        if (kind.keyword && keyword == kind.keyword) return &kind;
    return nullptr;
}

std::vector<const ShapeKind*> intersectionShapes() {
    std::vector<const ShapeKind*> kinds;
    for (const ShapeKind& kind : shapeCatalogue())
        if (kind.inIntersection) kinds.push_back(&kind);
    return kinds;
}
