#pragma once

#include "math/Vector3.h"

// The GGX (Trowbridge-Reitz) distribution of microfacet normals with its
// Smith masking, in a local frame whose +z is the surface normal. alpha is the
// width (roughness squared); every function takes it above 0.
namespace ggx {

// Density of microfacet normals h (h.z > 0) per projected area.
double normals(const Vector3& h, double alpha);
// The Smith masking of direction w on its side of the surface: 1 / (1 + Lambda).
double masking(const Vector3& w, double alpha);
// A microfacet normal seen from w (w.z > 0), drawn from (u1, u2) with the
// density of the visible normals: masking(w) * max(0, w.h) * normals(h) / w.z.
Vector3 sampleVisible(const Vector3& w, double alpha, double u1, double u2);

}  // namespace ggx
