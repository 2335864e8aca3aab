#pragma once

#include <algorithm>

#include "math/Point3.h"

// An axis-aligned box. The empty box is inside out, so the first point it is
// extended by replaces both corners.
struct BoundingBox {
    Point3 min{1e20, 1e20, 1e20};
    Point3 max{-1e20, -1e20, -1e20};

    void extend(const Point3& p) {
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], p[i]);
            max[i] = std::max(max[i], p[i]);
        }
    }
    void extend(const BoundingBox& b) {
        extend(b.min);
        extend(b.max);
    }
};
