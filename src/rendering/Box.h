#pragma once

#include "math/Point3.h"

// An axis-aligned box. The empty box is inside out, so the first extension replaces it.
struct Box {
    Point3 min{1e20, 1e20, 1e20};
    Point3 max{-1e20, -1e20, -1e20};

    void extend(const Point3& p) {
        for (int a = 0; a < 3; ++a) {
            if (p[a] < min[a]) min[a] = p[a];
            if (p[a] > max[a]) max[a] = p[a];
        }
    }
    void extend(const Box& b) {
        extend(b.min);
        extend(b.max);
    }
};
