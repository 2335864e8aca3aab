#pragma once

#include "shapes/AnalyticPrimitive.h"

// Radius 0.5 about the y axis from y = -0.5 to 0.5, with both caps.
// slices is raised to at least 3; stacks below 1 builds the caps only.
class Cylinder : public AnalyticPrimitive<PrimitiveKind::cylinder> {
public:
    Cylinder(int slices, int stacks);
};
