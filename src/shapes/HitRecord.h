#pragma once

#include <list>

#include "math/Point3.h"
#include "math/Vector3.h"

// One ray-surface hit in the shape's object space.
struct HitRecord {
    double t = 0;  // hit point = origin + t * direction
    double u = 0;
    double v = 0;
    Point3 point;
    Vector3 normal;  // outward, unit length

    HitRecord() = default;
    HitRecord(double t_, double u_, double v_, const Point3& point_, const Vector3& normal_)
        : t(t_), u(u_), v(v_), point(point_), normal(normal_) {}

    // Records order by distance alone, so a stable sort keeps equal-t hits in the order found.
    bool operator<(const HitRecord& other) const { return t < other.t; }
};

// Hits with t > 0, nearest first.
using HitList = std::list<HitRecord>;
