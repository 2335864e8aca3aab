#include "rendering/Microfacet.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

namespace ggx {

double normals(const Vector3& h, double alpha) {
    if (!(h.z > 0)) return 0;
    const double a2 = alpha * alpha;
    const double k = (h.x * h.x + h.y * h.y) / a2 + h.z * h.z;
    return 1 / (kPi * a2 * k * k);
}

double masking(const Vector3& w, double alpha) {
    const double z2 = w.z * w.z;
    if (!(z2 > 0)) return 0;
    const double tan2 = std::max(0.0, 1 - z2) / z2;
    const double lambda = (std::sqrt(1 + alpha * alpha * tan2) - 1) / 2;
    return 1 / (1 + lambda);
}

// Heitz, "Sampling the GGX distribution of visible normals" (2018): the view
// is stretched to the unit-width distribution, where the visible normals are
// a disc's points projected onto the hemisphere.
Vector3 sampleVisible(const Vector3& w, double alpha, double u1, double u2) {
    const Vector3 v = Vector3(alpha * w.x, alpha * w.y, w.z).normalised();
    const double lensq = v.x * v.x + v.y * v.y;
    const Vector3 t1 = lensq > 0 ? Vector3(-v.y, v.x, 0) * (1 / std::sqrt(lensq)) : Vector3(1, 0, 0);
    const Vector3 t2 = v.cross(t1);
    const double r = std::sqrt(u1);
    const double phi = 2 * kPi * u2;
    const double p1 = r * std::cos(phi);
    const double s = 0.5 * (1 + v.z);
    const double p2 = (1 - s) * std::sqrt(std::max(0.0, 1 - p1 * p1)) + s * r * std::sin(phi);
    const Vector3 nh = t1 * p1 + t2 * p2 + v * std::sqrt(std::max(0.0, 1 - p1 * p1 - p2 * p2));
    return Vector3(alpha * nh.x, alpha * nh.y, std::max(1e-12, nh.z)).normalised();
}

}  // namespace ggx
