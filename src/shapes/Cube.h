#pragma once

#include "shapes/AnalyticPrimitive.h"

// The cube from -0.5 to 0.5 on every axis; each face split into n x n quads.
class Cube : public AnalyticPrimitive<PrimitiveKind::cube> {
public:
    explicit Cube(int n);
};
