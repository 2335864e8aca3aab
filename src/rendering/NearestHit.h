#pragma once

#include "intersection/HitRecord.h"
#include "math/Point3.h"
#include "math/Vector3.h"

class Shape;

// The first record of shape.intersect(origin, direction), computed without
// building the list: same arithmetic, same tie order. Returns false on a miss.
// The tracers call this for every ray, so it must not allocate.
bool nearestHit(const Shape& shape, const Point3& origin, const Vector3& direction, HitRecord& hit);
