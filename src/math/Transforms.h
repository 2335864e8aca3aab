#pragma once

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"

// Builders of the usual 4x4 transforms. Angles are in radians; rotations turn
// counter-clockwise looking from the positive axis towards the origin.

Matrix4 translation(const Vector3& t);
Matrix4 translation(const Point3& t);
Matrix4 scaling(const Vector3& f);
Matrix4 scaling(double fx, double fy, double fz);
Matrix4 scaling(double f);
Matrix4 rotationX(double angle);
Matrix4 rotationY(double angle);
Matrix4 rotationZ(double angle);
// About an arbitrary axis through the origin; the axis need not be unit length,
// but a zero axis gives non-finite elements.
Matrix4 rotation(const Vector3& axis, double angle);
// The rows are u, v, w: maps world directions into the (u, v, w) frame.
Matrix4 basisMatrix(const Vector3& u, const Vector3& v, const Vector3& w);
