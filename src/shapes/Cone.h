#pragma once

#include "shapes/AnalyticPrimitive.h"

// Apex (0, 0.5, 0), base of radius 0.5 at y = -0.5 with its cap.
// slices is raised to at least 3; stacks below 1 builds one band.
class Cone : public AnalyticPrimitive<PrimitiveKind::cone> {
public:
    Cone(int slices, int stacks);
};
