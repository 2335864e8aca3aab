/*
 * Builds the geometry of an I-shaped camera widget and finds which of its parts lies under the
 * mouse. geometryFor places 17 points around a pivot in front of the eye, and project takes them
 * to the screen, where intersectLines finds the horizon and pick measures distances. hover turns a
 * pixel into a handle through toNdc and pick. While dragMode is nonzero, buildGeometry and
 * getPivotOffset work from dragSnapshot instead of the live camera.
 */
#include "ibar/IBar.h"

#include <algorithm>
#include <cmath>

#include "ibar/IBarScreen.h"

using namespace ibar_detail;

// A single global, so all IBar objects share it, and constructing one overwrites it.
IBarSnapshot dragSnapshot;

namespace {
bool samePoint2d(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

// Turns a position t along a segment of pick's table into a handle number. On segment 0, which
// runs from point 3 to point 0, t = 0.5 gives trunc(1.5) = 1, the middle third; on segment 1 it
// gives trunc(4.5) + 1 = 5.
int handleOnSegment(int segment, double t, double horizon) {
    switch (segment) {
        case 0:
            return static_cast<int>(std::trunc(3 - 3 * t));
        case 1:
            return static_cast<int>(std::trunc(3 + 3 * t)) + 1;
        case 2:
            return static_cast<int>(std::trunc(13 - 3 * t));
        case 3:
            return static_cast<int>(std::trunc(13 + 3 * t)) + 1;
        case 4:
            return 7 - static_cast<int>(std::trunc(-3 * t));
        default:
            // The stem is cut relative to the horizon: at 0.5 the limits are 0.2, 0.3, 0.5 and
            // 0.75, counted from the top.
            if (t < horizon / 2 - 0.05) return TopStem;
            if (t < horizon / 2 + 0.05) return StemTick;
            if (t < horizon) return Pivot;
            if (t < (horizon + 1) / 2) return StemBelowMiddle;
            return BottomStem;
    }
}

}  // namespace

// Keeps a pointer to the camera, which must therefore outlive this object.
IBar::IBar(Camera& bound) : camera(&bound) {
    dragSnapshot.camera.copyFrom(*camera);
    dragSnapshot.focusDistance = focusDistance;
}

const Camera& IBar::getDrawCamera() const {
    if (dragMode != 0 && cameraCentric) return dragSnapshot.camera;
    return *camera;
}

// This is the straight distance to the eye, which geometryFor then lays off along the look vector.
void IBar::setFocusPoint(const Point3& p) { focusDistance = p.distance(camera->getEye()); }

// Shifts the pivot sideways and up to follow an off-centre projection. With a view angle of 90
// degrees and distance 2, h is 2; a centre of (0.5, 0), aspect ratio 2 and no skew then move it
// 0.5 to the right.
Vector3 IBar::pivotOffset(const Camera& cam, double distance) const {
    const double h = distance * std::tan(cam.getViewAngle() / 2);
    const Point3 cop = cam.getCenterOfProjection();
    const double xOffset = cop.x * h / cam.getAspectRatio() - cam.getSkew() * cop.y;
    const double yOffset = cop.y * h;
    return cam.getRight() * xOffset + cam.getUpVector() * yOffset;
}

Vector3 IBar::getPivotOffset() const {
    if (dragMode != 0) return pivotOffset(dragSnapshot.camera, dragSnapshot.focusDistance);
    return pivotOffset(*camera, focusDistance);
}

// Pixel rows count down from the top while the result counts up. In a 200 by 100 image, pixel (0,
// 99) maps to (-1, -1) and (0, 0) to (-1, 0.98).
Point3 IBar::toNdc(int x, int y) const {
    const double w = camera->getWidth();
    const double h = camera->getHeight();
    return Point3(2.0 * x / w - 1.0, 2.0 * (h - 1.0 - y) / h - 1.0, 0.0);
}

Point3 IBar::project(const Point3& p) const { return flat(screenMatrix(*camera) * p); }

// Treats both pairs as endless lines, so x may lie outside either segment. Lines (0,0)-(2,2) and
// (0,2)-(2,0) have slopes 1 and -1 and intercepts 0 and 2, giving x = 2/2 = 1, y = 1 and fraction
// 0.5.
bool IBar::intersectLines(const Point3& a1, const Point3& a2, const Point3& b1, const Point3& b2, Point3& x,
                          double& fraction) {
    x = Point3(0, 0, 0);
    fraction = 1e30;
    if (samePoint2d(a1, a2) || samePoint2d(b1, b2)) return false;
    const Vector3 da = flat(a2) - flat(a1);
    const Vector3 db = flat(b2) - flat(b1);
    // The absolute cosine of the angle between the lines; 1 means parallel, whichever way they
    // point.
    const double alignment = std::fabs(dot2d(da, db)) / (length2d(da) * length2d(db));
    if (std::fabs(1.0 - alignment) <= 1e-16) return false;
    // A vertical line has no finite slope, so its own x is taken and y comes from the other line.
    if (std::fabs(da.x) < 1e-16) {
        x.x = a1.x;
        x.y = b1.y + (db.y / db.x) * (x.x - b1.x);
    } else if (std::fabs(db.x) < 1e-16) {
        x.x = b1.x;
        x.y = a1.y + (da.y / da.x) * (x.x - a1.x);
        return std::isfinite(x.y);
    } else {
        const double m1 = da.y / da.x, m2 = db.y / db.x;
        const double c1 = a1.y - m1 * a1.x, c2 = b1.y - m2 * b1.x;
        x.x = (c2 - c1) / (m1 - m2);
        x.y = m1 * x.x + c1;
    }
    // Lines parallel up to rounding slip past the test above and meet at infinity.
    if (!std::isfinite(x.x) || !std::isfinite(x.y)) {
        x = Point3(0, 0, 0);
        return false;
    }
    // A ratio of lengths, so it has no sign: a crossing before a1 also gives a positive value.
    fraction = length2d(x - flat(a1)) / length2d(da);
    return true;
}

IBarGeometry IBar::buildGeometry() const {
    if (dragMode != 0) return geometryFor(dragSnapshot.camera, dragSnapshot.focusDistance);
    return geometryFor(*camera, focusDistance);
}

IBarGeometry IBar::geometryFor(const Camera& cam, double distance) const {
    IBarGeometry g;
    Point3* p = g.p;
    const Vector3 u = cam.getRight(), v = cam.getUpVector(), l = cam.getLookVector();
    // Growing with both distance and the tangent of the half angle keeps the widget's size on
    // screen steady as the camera moves or zooms.
    const double size = std::tan(cam.getViewAngle() / 2) * (sizeFactor * distance);
    const Point3 pivot = cam.getEye() + l * distance + pivotOffset(cam, distance);
    const Point3 top = pivot + v * size, bottom = pivot - v * size;
    p[3] = top;
    p[8] = pivot;
    p[13] = bottom;
    // Bar ends lie further from the eye than their middles, so the bars converge in perspective.
    p[0] = top - u * size + l * size;
    p[6] = top + u * size + l * size;
    p[10] = bottom - u * size + l * size;
    p[16] = bottom + u * size + l * size;
    p[1] = lerp(top, p[0], 2.0 / 3);
    p[2] = lerp(top, p[0], 1.0 / 3);
    p[4] = lerp(top, p[6], 1.0 / 3);
    p[5] = lerp(top, p[6], 2.0 / 3);
    p[11] = lerp(bottom, p[10], 2.0 / 3);
    p[12] = lerp(bottom, p[10], 1.0 / 3);
    p[14] = lerp(bottom, p[16], 1.0 / 3);
    p[15] = lerp(bottom, p[16], 2.0 / 3);

    // The middle of the stem, kept whenever no usable horizon is found below.
    g.horizon = 0.5;
    if (!samePoint2d(top, p[0]) || std::fabs(top.z - p[0].z) > 1e-12) {
        // The bars are parallel in space: their vanishing points span the horizon,
        // which crosses the stem at the horizon fraction.
        const Point3 t = project(top), b = project(bottom);
        Point3 vl, vr, x;
        double ignored = 0, fraction = 0;
        // The left arms of the two bars give one vanishing point and the right arms the other.
        // Where the line through both cuts the stem, measured from its top, is the horizon. The
        // 1e30 test rejects the value intersectLines starts fraction with.
        if (intersectLines(t, project(p[0]), b, project(p[10]), vl, ignored) &&
            intersectLines(t, project(p[6]), b, project(p[16]), vr, ignored) &&
            intersectLines(t, b, vl, vr, x, fraction) && std::isfinite(fraction) && fraction < 1e30) {
            g.horizon = fraction;
        }
    }
    const Point3 mark = lerp(top, bottom, g.horizon);
    p[7] = mark - u * (size / 2);
    p[9] = mark + u * (size / 2);
    return g;
}

// Uses the live camera even during a drag, unlike buildGeometry.
IBar::Pick IBar::pick(const Point3& mouse) const {
    const IBarGeometry g = geometryFor(*camera, focusDistance);
    const Matrix4 m = screenMatrix(*camera);
    // The row order must match the cases in handleOnSegment, and each row's direction sets which
    // end has t = 0.
    const int ends[6][2] = {{3, 0}, {3, 6}, {13, 10}, {13, 16}, {7, 9}, {3, 13}};
    Pick best;
    for (int segment = 0; segment < 6; ++segment) {
        const Point3 start = flat(m * g.p[ends[segment][0]]);
        const Point3 end = flat(m * g.p[ends[segment][1]]);
        const Vector3 d = end - start;
        const double lengthSquared = dot2d(d, d);
        double t = 0, distance = 0;
        if (lengthSquared < 1e-16) {
            distance = length2d(mouse - start);
        } else {
            // Projects the mouse onto the segment: from (0,0) to (2,0), a mouse at (0.5, 1) gives
            // t = 1/4 and distance 1.
            t = dot2d(mouse - start, d) / lengthSquared;
            if (t < 0) {
                t = 0;
                distance = length2d(mouse - start);
            } else if (t > 1) {
                t = 1;
                distance = length2d(mouse - end);
            } else {
                distance = length2d(mouse - lerp(start, end, t));
            }
        }
        // Keeps t off the exact ends so the thirds never round into a neighbour's handle.
        t = std::clamp(t, 1e-16, 1 - 1e-16);
        // The strict comparison lets the earlier row win a tie, so where the arms meet the stem an
        // arm is picked.
        if (distance < best.distance) {
            best.distance = distance;
            best.handle = handleOnSegment(segment, t, g.horizon);
        }
    }
    return best;
}

bool IBar::hover(int x, int y, bool& changed) {
    const int before = handle;
    const Pick found = pick(toNdc(x, y));
    const bool within = found.distance < pickTolerance;
    // Outside the tolerance the handle becomes -1, so leaving the widget also counts as a change.
    handle = within ? found.handle : -1;
    changed = handle != before;
    return within;
}
