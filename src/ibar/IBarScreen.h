#pragma once

#include <cmath>

#include "math/Constants.h"
#include "camera/Camera.h"
#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"

// Screen-space helpers shared by the IBar's files: points in NDC with z ignored.
namespace ibar_detail {

inline Point3 lerp(const Point3& a, const Point3& b, double f) { return a + (b - a) * f; }

inline Point3 flat(const Point3& p) { return Point3(p.x, p.y, 0); }

inline double length2d(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline double dot2d(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y; }

inline Matrix4 screenMatrix(const Camera& camera) {
    return camera.getProjection() * camera.getWorldToCamera();
}

}  // namespace ibar_detail
