#pragma once

#include "shapes/AnalyticPrimitive.h"

// Radius 0.5 about the origin: an icosahedron subdivided level - 1 times (level capped at 5).
class Sphere : public AnalyticPrimitive<PrimitiveKind::sphere> {
public:
    explicit Sphere(int level);
};
