/*
 * Lays a grid of quads along a band with a half twist, by angle about the z axis and signed offset
 * across the width; without bands there are no faces.
 */
#include "shapes/MoebiusStrip.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"

namespace {

Point3 stripPoint(double theta, double w) {
    // The offset direction turns by only theta / 2, so a full turn maps w to -w and the ends join
    // mirrored.
    const double c = std::cos(theta), s = std::sin(theta), half = std::cos(theta / 2);
    return Point3(c + w * half * c, s + w * half * s, w * std::sin(theta / 2));
}
}  // namespace

MoebiusStrip::MoebiusStrip(int slices, int bands) {
    slices = std::max(slices, 3);
    if (bands <= 0) return;
    for (int i = 0; i < slices; ++i) {
        const double theta0 = kTwoPi * i / slices;
        const double theta1 = kTwoPi * (i + 1) / slices;
        for (int j = 0; j < bands; ++j) {
            const double w0 = j * 0.8 / bands - 0.4;
            const double w1 = (j + 1) * 0.8 / bands - 0.4;
            addQuad(stripPoint(theta0, w0), stripPoint(theta1, w0), stripPoint(theta1, w1),
                    stripPoint(theta0, w1));
            // The same cell wound the other way, so both sides of the strip are front faces.
            addQuad(stripPoint(theta1, w0), stripPoint(theta0, w0), stripPoint(theta0, w1),
                    stripPoint(theta1, w1));
        }
    }
    // 1 + 0.4, the widest reach, becomes 0.98.
    for (Point3& v : vertices) v *= 0.7;
    addFaceNormals();
}
