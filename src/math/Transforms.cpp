/*
 * Builds the matrices either by overwriting entries of a default Matrix4 or by passing three rows
 * to its constructor. Offsets go in column 3, so points are transformed as column vectors, and the
 * shorter overloads forward to the ones that do the work.
 */
#include "math/Transforms.h"

#include <cmath>

Matrix4 translation(const Vector3& t) {
    // Relies on a default Matrix4 being the identity, since only the offsets are written.
    Matrix4 m;
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

Matrix4 translation(const Point3& t) { return translation(Vector3(t.x, t.y, t.z)); }

Matrix4 scaling(double fx, double fy, double fz) {
    Matrix4 m;
    m(0, 0) = fx;
    m(1, 1) = fy;
    m(2, 2) = fz;
    return m;
}

Matrix4 scaling(const Vector3& f) { return scaling(f.x, f.y, f.z); }

Matrix4 scaling(double f) { return scaling(f, f, f); }

Matrix4 rotationX(double angle) {
    const double co = std::cos(angle), si = std::sin(angle);
    return Matrix4(Vector3(1, 0, 0), Vector3(0, co, -si), Vector3(0, si, co));
}

Matrix4 rotationY(double angle) {
    const double co = std::cos(angle), si = std::sin(angle);
    return Matrix4(Vector3(co, 0, si), Vector3(0, 1, 0), Vector3(-si, 0, co));
}

Matrix4 rotationZ(double angle) {
    const double co = std::cos(angle), si = std::sin(angle);
    return Matrix4(Vector3(co, -si, 0), Vector3(si, co, 0), Vector3(0, 0, 1));
}

// Rodrigues' formula on a normalized copy of the axis. Axis (0, 0, 2) with a quarter turn gives a
// = (0, 0, 1) and rows (0, -1, 0), (1, 0, 0), (0, 0, 1) up to rounding, as rotationZ does.
Matrix4 rotation(const Vector3& axis, double angle) {
    Vector3 a = axis;
    a.normalize();
    const double x = a.x, y = a.y, z = a.z;
    const double co = std::cos(angle), si = std::sin(angle), t = 1.0 - co;
    return Matrix4(Vector3(x * x * t + co, x * y * t - si * z, x * z * t + si * y),
                   Vector3(x * y * t + si * z, y * y * t + co, y * z * t - si * x),
                   Vector3(x * z * t - si * y, y * z * t + si * x, z * z * t + co));
}

Matrix4 basisMatrix(const Vector3& u, const Vector3& v, const Vector3& w) { return Matrix4(u, v, w); }
