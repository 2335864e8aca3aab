#pragma once

#include <algorithm>
#include <cmath>

namespace accel {

// An axis-aligned box, in float where a mesh's corners are floats and in double
// for the scene's world boxes. The empty box is inside out, so the first box or
// point it is extended by replaces both corners.
template <typename T>
struct Box {
    static constexpr T kInf = static_cast<T>(HUGE_VAL);
    T lo[3] = {kInf, kInf, kInf};
    T hi[3] = {-kInf, -kInf, -kInf};

    void extend(const T* low, const T* high) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], low[a]);
            hi[a] = std::max(hi[a], high[a]);
        }
    }
    void extend(const Box& b) { extend(b.lo, b.hi); }
    bool empty() const { return !(lo[0] <= hi[0]); }
    bool finite() const {
        for (int a = 0; a < 3; ++a)
            if (!std::isfinite(lo[a]) || !std::isfinite(hi[a])) return false;
        return true;
    }
    // Half the surface area, in double whatever T is; 0 for the empty box.
    double halfArea() const {
        if (empty()) return 0;
        const double x = double{hi[0]} - lo[0], y = double{hi[1]} - lo[1], z = double{hi[2]} - lo[2];
        return x * y + y * z + z * x;
    }
    // Where the builder sorts a box: halfway, as both halves are rounded alike.
    T centre(int axis) const { return lo[axis] * T(0.5) + hi[axis] * T(0.5); }
};

}  // namespace accel
