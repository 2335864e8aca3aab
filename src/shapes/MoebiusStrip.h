#pragma once

#include "shapes/Shape.h"

// A one-sided strip about the z axis, reaching 0.98 from it; both sides have front faces.
class MoebiusStrip : public Shape {
public:
    MoebiusStrip(int slices, int bands);
};
