/*
 * Turns mouse drags on an I-shaped figure into camera changes. Press stores a copy of the camera,
 * picks the nearest handle and maps it to a drag mode; drag settles an axis, restores the copy and
 * applies the whole motion since the press; release applies it a last time and clears the state.
 * The figure is built in world space around a pivot ahead of the eye and projected for picking.
 * Mouse points are in screen units from -1 to 1, y upward.
 */
#include "camera/IBar.h"

#include <algorithm>
#include <cmath>

// Camera and focus distance at the last press. It is shared by every IBar, and constructing or
// pressing one overwrites it, so one drag has to end before another begins.
IBarSnapshot dragSnapshot;

namespace {
const double kPi = 3.141592653589793;

Point3 lerp(const Point3& a, const Point3& b, double f) { return a + (b - a) * f; }

Point3 flat(const Point3& p) { return Point3(p.x, p.y, 0); }

double length2d(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double dot2d(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y; }

bool samePoint2d(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) <= 1e-12 && std::fabs(a.y - b.y) <= 1e-12;
}

// The drag each handle starts, and whether it moves the camera's own frame.
struct HandleAction {
    // Selects the case in applyDrag: 1 pans, 2 changes the view angle, 3 rolls, 4, 6 and 8 shift
    // the center of projection, 5, 7 and 9 turn about the pivot, 10 scales the aspect ratio, 11
    // skews, 12 zooms or dollies, 0 does nothing.
    int dragMode;
    // When true, getDrawCamera keeps showing the pressed camera during the drag, and release
    // applies the motion reversed.
    bool cameraCentric;
};

HandleAction actionFor(int handle, bool shift) {
    switch (handle) {
        case 0:
        case 10:
            return {4, false};
        case 1:
            return {6, false};
        case 11:
            return {8, false};
        case 2:
        case 4:
        case 12:
        case 14:
            return {12, false};
        case 5:
            return {7, false};
        case 15:
            return {9, false};
        case 6:
        case 16:
            return {5, false};
        case 3:
            return {3, false};
        case 13:
            return {3, true};
        case 7:
            return {2, true};
        case 9:
            return {2, false};
        case 8:
            return {1, false};
        case 18:
            return {1, true};
        case 17:
            return {shift ? 11 : 1, false};
        default:
            return {0, false};
    }
}

// The first five segments are cut into thirds: t = 0.5 on segment 0 gives trunc(1.5) = 1, and on
// segment 4 it gives 7 + 1 = 8. The stem is cut relative to the horizon. With horizon 0.5, handle
// 3 reaches to 0.2, 17 to 0.3, 8 to 0.5, 18 to 0.75 and 13 takes the rest.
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
            if (t < horizon / 2 - 0.05) return 3;
            if (t < horizon / 2 + 0.05) return 17;
            if (t < horizon) return 8;
            if (t < (horizon + 1) / 2) return 18;
            return 13;
    }
}

Matrix4 screenMatrix(const Camera& camera) { return camera.getProjection() * camera.getWorldToCamera(); }

// Limits of the view angle a zoom drag may reach.
const double kMinZoomRadians = 0.0001;
const double kMaxZoomRadians = kPi - 0.0001;

// Staying off 0 and pi keeps the tangent of the half angle, by which the projection divides,
// positive and finite. The result is converted because setZoom takes degrees.
void setClampedViewAngle(Camera& camera, double radians) {
    camera.setZoom(std::clamp(radians, kMinZoomRadians, kMaxZoomRadians) * 180.0 / kPi);
}
}  // namespace

// The camera is held by pointer, so it must outlive this object.
IBar::IBar(Camera& bound) : camera(&bound) {
    dragSnapshot.camera.copyFrom(*camera);
    dragSnapshot.focusDistance = focusDistance;
}

const Camera& IBar::getDrawCamera() const {
    if (dragMode != 0 && cameraCentric) return dragSnapshot.camera;
    return *camera;
}

// Keeps just the distance; the focus is then taken along the look direction, even if p lies off
// it.
void IBar::setFocusPoint(const Point3& p) { focusDistance = p.distance(camera->getEye()); }

// Has to match the offset in Camera::rotateAroundFocus, or turns would pivot about a point other
// than the drawn one. At 90 degrees and distance 6, h is 6, so a center of projection of (0.5, 0)
// with aspect ratio 1 moves the pivot 3 to the right.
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

// Mouse rows count downward, hence the flip: on an 800 x 600 canvas pixel (400, 299) becomes (0,
// 0) and (0, 599) becomes (-1, -1).
Point3 IBar::toNdc(int x, int y) const {
    const double w = camera->getWidth();
    const double h = camera->getHeight();
    return Point3(2.0 * x / w - 1.0, 2.0 * (h - 1.0 - y) / h - 1.0, 0.0);
}

Point3 IBar::project(const Point3& p) const { return flat(screenMatrix(*camera) * p); }

// Intersects the infinite lines, not the segments. fraction is the distance of x from a1 in
// lengths of a1-a2, without a sign, so a point behind a1 also gives a positive value.
bool IBar::intersectLines(const Point3& a1, const Point3& a2, const Point3& b1, const Point3& b2, Point3& x,
                          double& fraction) {
    x = Point3(0, 0, 0);
    fraction = 1e30;
    if (samePoint2d(a1, a2) || samePoint2d(b1, b2)) return false;
    const Vector3 da = flat(a2) - flat(a1);
    const Vector3 db = flat(b2) - flat(b1);
    // The absolute cosine between the lines, 1 when they are parallel. The test for coinciding end
    // points above keeps the lengths from being zero.
    const double alignment = std::fabs(dot2d(da, db)) / (length2d(da) * length2d(db));
    if (std::fabs(1.0 - alignment) <= 1e-16) return false;
    if (std::fabs(da.x) < 1e-16) {
        x.x = a1.x;
        x.y = b1.y + (db.y / db.x) * (x.x - b1.x);
    } else if (std::fabs(db.x) < 1e-16) {
        // Returns with fraction still at 1e30. geometryFor rejects that value and keeps its
        // default horizon.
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
    fraction = length2d(x - flat(a1)) / length2d(da);
    return true;
}

// During a drag the figure is built from the pressed camera, so its shape and place in the world
// hold still while the live camera changes.
IBarGeometry IBar::buildGeometry() const {
    if (dragMode != 0) return geometryFor(dragSnapshot.camera, dragSnapshot.focusDistance);
    return geometryFor(*camera, focusDistance);
}

IBarGeometry IBar::geometryFor(const Camera& cam, double distance) const {
    IBarGeometry g;
    Point3* p = g.p;
    const Vector3 u = cam.getRight(), v = cam.getUpVector(), l = cam.getLookVector();
    // Growing with both distance and view angle cancels the perspective, so the stem reaches
    // sizeFactor screen units above and below the pivot at any zoom.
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

    // Used when the bars have no length or the intersections fail. It is also the computed value
    // when the center of projection has y = 0.
    g.horizon = 0.5;
    if (!samePoint2d(top, p[0]) || std::fabs(top.z - p[0].z) > 1e-12) {
        // The bars are parallel in space: their vanishing points span the horizon,
        // which crosses the stem at the horizon fraction.
        const Point3 t = project(top), b = project(bottom);
        Point3 vl, vr, x;
        double ignored = 0, fraction = 0;
        if (intersectLines(t, project(p[0]), b, project(p[10]), vl, ignored) &&
            intersectLines(t, project(p[6]), b, project(p[16]), vr, ignored) &&
            intersectLines(t, b, vl, vr, x, fraction) && std::isfinite(fraction) && fraction < 1e30) {
            g.horizon = fraction;
        }
    }
    // Top and bottom are equally deep, so a fraction measured along the stem on the screen is the
    // same fraction in space.
    const Point3 mark = lerp(top, bottom, g.horizon);
    p[7] = mark - u * (size / 2);
    p[9] = mark + u * (size / 2);
    return g;
}

IBar::Pick IBar::pick(const Point3& mouse) const {
    const IBarGeometry g = geometryFor(*camera, focusDistance);
    const Matrix4 m = screenMatrix(*camera);
    // Pairs of indices into g.p. Their order is the segment numbering handleOnSegment relies on,
    // so the two must change together.
    const int ends[6][2] = {{3, 0}, {3, 6}, {13, 10}, {13, 16}, {7, 9}, {3, 13}};
    Pick best;
    for (int segment = 0; segment < 6; ++segment) {
        const Point3 start = flat(m * g.p[ends[segment][0]]);
        const Point3 end = flat(m * g.p[ends[segment][1]]);
        const Vector3 d = end - start;
        const double lengthSquared = dot2d(d, d);
        double t = 0, distance = 0;
        // A segment seen end on shrinks to a point; dividing by its length would give no usable t.
        if (lengthSquared < 1e-16) {
            distance = length2d(mouse - start);
        } else {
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
        // The strict comparison keeps the earlier segment on a tie, so a bar wins over the stem
        // where they meet.
        if (distance < best.distance) {
            best.distance = distance;
            best.handle = handleOnSegment(segment, t, g.horizon);
        }
    }
    return best;
}

// Sets the handle but starts no drag mode. changed tells the caller whether the hovered handle
// differs from the one before.
bool IBar::hover(int x, int y, bool& changed) {
    const int before = handle;
    const Pick found = pick(toNdc(x, y));
    const bool within = found.distance < pickTolerance;
    handle = within ? found.handle : -1;
    changed = handle != before;
    return within;
}

// Takes the snapshot even when no handle is hit. Shift matters here for handle 17 alone, choosing
// skew instead of a pan.
bool IBar::press(int x, int y, bool shift) {
    dragSnapshot.camera.copyFrom(*camera);
    dragSnapshot.focusDistance = focusDistance;
    pressPoint = toNdc(x, y);
    dragAxis = 0;
    cameraCentric = false;
    handle = -1;
    dragMode = 0;
    const Pick found = pick(pressPoint);
    if (found.distance <= pickTolerance) handle = found.handle;
    const HandleAction action = actionFor(handle, shift);
    dragMode = action.dragMode;
    cameraCentric = action.cameraCentric;
    return handle != -1;
}

void IBar::drag(int x, int y, bool shift) {
    currentPoint = toNdc(x, y);
    if (handle == -1) return;
    const double dx = std::fabs(currentPoint.x - pressPoint.x);
    const double dy = std::fabs(currentPoint.y - pressPoint.y);
    if (shift && dragMode >= 4 && dragMode <= 9) dragAxis = 3;
    // The axis is decided once the motion clearly favours one direction.
    if (dragAxis == 0 && (dy + 0.009 < dx || dx + 0.009 < dy)) {
        // 1 is horizontal, 2 vertical, 3 both. A motion of (0.02, 0.005) passes the threshold, as
        // 0.014 < 0.02, and locks 1. Without shift, modes 1 and 12 take both axes. Until an axis
        // is set these two modes change nothing, and the choice lasts until release.
        dragAxis = dy + 0.002 < dx ? 1 : 2;
        if (!shift && (dragMode == 12 || dragMode == 1)) dragAxis = 3;
    }
    // A shift drag on handle 17 begins as skew; a vertical motion turns it into the aspect ratio
    // drag.
    if (dragAxis != 0 && shift && dragMode == 11) dragMode = dragAxis == 2 ? 10 : 11;
    applyDrag();
}

void IBar::release(int x, int y, bool) {
    currentPoint = toNdc(x, y);
    if (cameraCentric) {
        // Applying the drag in reverse moves the camera the other way.
        if (dragMode == 1 || dragMode == 2) std::swap(currentPoint, pressPoint);
        // Mirroring turns the mouse angle a into pi - a, so the roll -(a + pi / 2) becomes a + pi
        // / 2, up to a full turn.
        if (dragMode == 3) currentPoint.x = -currentPoint.x;
    }
    // Has to come before the resets, since applyDrag reads the handle, mode and axis.
    applyDrag();
    handle = -1;
    dragMode = 0;
    dragAxis = 0;
}

void IBar::applyDrag() {
    // A handle left by hover alone has no snapshot of its own to start from.
    if (handle == -1 || dragMode == 0) return;
    const Vector3 delta = currentPoint - pressPoint;
    double s = length2d(delta);
    // The larger component gives the sign: delta (0.3, -0.4) yields s = -0.5. Equal sizes go by y.
    if ((std::fabs(delta.y) >= std::fabs(delta.x) ? delta.y : delta.x) < 0) s = -s;

    // Every step starts again from the press, so the result depends only on the
    // press and current positions, not on the path.
    camera->copyFrom(dragSnapshot.camera);
    const IBarGeometry geometry = buildGeometry();
    const Point3* p = geometry.p;
    const Matrix4 m = screenMatrix(*camera);
    auto screen = [&m](const Point3& q) { return flat(m * q); };

    // g becomes the screen direction of the dragged bar or stem and c the point on it that
    // distances are measured from. ratio is the press distance over the current one: pressed at
    // 0.2 and dragged out to 0.4 it is 0.5, which in mode 2 halves the tangent of the half angle
    // and so zooms in.
    Vector3 g;
    Point3 c;
    switch (handle) {
        case 0:
        case 1:
        case 2:
            g = screen(p[3]) - screen(p[0]);
            c = screen(p[3]);
            break;
        case 4:
        case 5:
        case 6:
            g = screen(p[6]) - screen(p[3]);
            c = screen(p[3]);
            break;
        case 3:
        case 13:
            g = screen(p[3]) - screen(p[13]);
            c = screen(p[handle]);
            break;
        case 7:
        case 8:
        case 9:
        case 18:
            g = screen(p[9]) - screen(p[7]);
            c = handle == 18 ? screen(p[8]) : screen(lerp(p[7], p[9], 0.5));
            break;
        case 10:
        case 11:
        case 12:
            g = screen(p[13]) - screen(p[10]);
            c = screen(p[13]);
            break;
        case 14:
        case 15:
        case 16:
            g = screen(p[16]) - screen(p[13]);
            c = screen(p[13]);
            break;
        default:  // 17, the tick
            g = screen(p[3]) - screen(p[8]);
            c = screen(p[8]);
            break;
    }
    g.normalize();
    const double ratio = dot2d(g, pressPoint - c) / dot2d(g, currentPoint - c);
    // The mouse on the line through c across g gives no ratio; the camera then stays as pressed.
    const bool ratioUsable = std::isfinite(ratio);

    const double t = std::tan(camera->getViewAngle() / 2);
    const double d = focusDistance;
    switch (dragMode) {
        case 1: {
            // World length of one vertical screen unit at the focus distance: at 90 degrees and d
            // = 6, a drag of 0.1 pans by 0.6. The minus signs move the camera against the mouse,
            // so the scene follows it.
            const double k = t * d;
            if (dragAxis == 1 || dragAxis == 3) camera->moveRight(-delta.x * k);
            if (dragAxis == 2 || dragAxis == 3) camera->moveUp(-delta.y * k);
            break;
        }
        case 2:
            if (ratioUsable) setClampedViewAngle(*camera, 2 * std::atan(ratio * t));
            break;
        case 3: {
            const double a = std::atan2(currentPoint.y, currentPoint.x);
            // The roll follows the mouse's angle about the screen center, not its motion since the
            // press. Handle 3 rests straight above, at pi / 2, and 13 straight below, so there the
            // turn is 0.
            const double offset = handle == 3 ? -kPi / 2 : kPi / 2;
            camera->rotateAroundFocus(2, -(a + offset), d);
            break;
        }
        case 4: {
            // The sideways move and the shift of the center of projection push the focus plane in
            // opposite screen directions, so the drag mainly alters the perspective. Modes 6 and 8
            // do the same vertically.
            camera->moveRight(t * d * s);
            const Point3 cop = camera->getCenterOfProjection();
            camera->setCenterOfProjection(Point3(cop.x - s, cop.y, cop.z));
            break;
        }
        case 5:
            // A drag of one screen unit is a quarter turn.
            camera->rotateAroundFocus(1, s * kPi / 2, d);
            break;
        case 6:
        case 8: {
            camera->moveUp(camera->getAspectRatio() * s * d * t);
            const Point3 cop = camera->getCenterOfProjection();
            camera->setCenterOfProjection(Point3(cop.x, cop.y - s, cop.z));
            break;
        }
        case 7:
        case 9:
            camera->rotateAroundFocus(0, -s * kPi / 2, d);
            break;
        case 10:
            if (ratioUsable) camera->setAspectRatio(camera->getAspectRatio() * ratio);
            break;
        case 11:
            camera->setSkew(camera->getSkew() + delta.x);
            break;
        case 12: {
            // With d = 6, moving 0.25 down gives a newDistance of 6 * 0.75 = 4.5, and 0.25 up
            // gives 6 * 2 = 12.
            const double e = 2 * std::fabs(pressPoint.y - currentPoint.y);
            // Moving down shortens the distance towards (but never to) the eye; up lengthens it.
            const double newDistance =
                currentPoint.y < pressPoint.y ? d * std::max(1 - e / 2, 0.01 * d) : (2 * e + 1) * d;
            if (dragAxis == 1) {
                if (ratioUsable) {
                    const double angle = camera->getViewAngle() * ratio;
                    // A negative ratio, with the mouse dragged past c, also ends here at the
                    // narrowest view. The literals are 0.0001 and pi - 0.001 radians in degrees.
                    if (angle < kMinZoomRadians) {
                        camera->setZoom(0.005729577951308233);
                    } else if (angle > kPi - 0.001) {
                        camera->setZoom(179.94270422048695);
                    } else {
                        camera->setZoom(angle * 180.0 / kPi);
                    }
                }
            } else if (dragAxis == 2) {
                // Dragging up advances the camera, while the dolly zoom below backs off by the
                // same step.
                camera->moveForward(newDistance - d);
            } else if (dragAxis == 3) {
                // Dolly zoom: the focus plane keeps its size on screen.
                camera->setZoom(2 * std::atan(t * d / newDistance) * 180.0 / kPi);
                camera->moveForward(-(newDistance - d));
            }
            break;
        }
        default:
            break;
    }
}
