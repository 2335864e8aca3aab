/*
 * Turns mouse presses and drags on the IBar into camera changes. A press saves the camera, picks a
 * handle and maps it to a drag mode; drag settles the axis and calls applyDrag, which restores the
 * saved camera and applies the whole motion since the press in one go. Release applies the motion
 * a last time, reversed for handles marked camera-centric, and then clears the handle, mode and
 * axis. So the calls must come as press, drag, release, sharing pressPoint, currentPoint and
 * dragSnapshot.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "camera/IBar.h"
#include "camera/IBarScreen.h"

using namespace ibar_detail;

namespace {
// The drag each handle starts, and whether it moves the camera's own frame.
struct HandleAction {
    int dragMode;
    bool cameraCentric;
};

// Handle -1, a press that hit nothing, falls to the default and gets mode 0, which applyDrag
// ignores. Shift counts here for handle 17 alone, as it stood at the press.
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

// Limits of the view angle a zoom drag may reach.
const double kMinZoomRadians = 0.0001;
// At half a turn the tangent of the half angle runs off to infinity, so the limit stops just
// short, at about 179.994 degrees.
const double kMaxZoomRadians = kPi - 0.0001;

// Takes radians, while setZoom is given degrees. A ratio below zero, from a mouse dragged past the
// centre, yields a negative angle and ends at the lower limit.
void setClampedViewAngle(Camera& camera, double radians) {
    camera.setZoom(std::clamp(radians, kMinZoomRadians, kMaxZoomRadians) * 180.0 / kPi);
}
}  // namespace

// The snapshot is taken before anything can move the camera, even when the pick then misses. The
// return value tells whether a handle was hit; a distance equal to pickTolerance still counts.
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
        // One direction already leads by more than 0.009, so this only tells which. With dx 0.012
        // and dy 0.001, 0.003 is below 0.012 and the axis is 1, horizontal. It then stays fixed
        // until the release or the next press.
        dragAxis = dy + 0.002 < dx ? 1 : 2;
        // Without shift these two modes use both directions at once. While the axis is still 0
        // they leave the camera as pressed.
        if (!shift && (dragMode == 12 || dragMode == 1)) dragAxis = 3;
    }
    // Shift-dragging the tick starts as skew and turns into an aspect ratio change once the motion
    // proves vertical.
    if (dragAxis != 0 && shift && dragMode == 11) dragMode = dragAxis == 2 ? 10 : 11;
    applyDrag();
}

// The reset must follow applyDrag, which does nothing without a handle and a mode. Shift is
// ignored here, so the mode and axis of the last drag hold.
void IBar::release(int x, int y, bool) {
    currentPoint = toNdc(x, y);
    if (cameraCentric) {
        // Applying the drag in reverse moves the camera the other way.
        if (dragMode == 1 || dragMode == 2) std::swap(currentPoint, pressPoint);
        // Mirroring x reverses the roll. With the mouse at angle 0 the turn is -90 degrees;
        // mirrored, the angle is 180 and the turn -270, the same as +90.
        if (dragMode == 3) currentPoint.x = -currentPoint.x;
    }
    applyDrag();
    handle = -1;
    dragMode = 0;
    dragAxis = 0;
}

void IBar::applyDrag() {
    // A handle left by hover alone has no snapshot of its own to start from.
    if (handle == -1 || dragMode == 0) return;
    const Vector3 delta = currentPoint - pressPoint;
    // s is the drag's length with the sign of its larger component, y winning a tie. A delta of
    // (-0.3, 0.1) gives about -0.316.
    double s = length2d(delta);
    if ((std::fabs(delta.y) >= std::fabs(delta.x) ? delta.y : delta.x) < 0) s = -s;

    // Every step starts again from the press, so the result depends only on the
    // press and current positions, not on the path.
    camera->copyFrom(dragSnapshot.camera);
    const IBarGeometry geometry = buildGeometry();
    const Point3* p = geometry.p;
    // Taken from the camera just restored, so the handles are projected as they stood at the
    // press, not where the last step left them.
    const Matrix4 m = screenMatrix(*camera);
    auto screen = [&m](const Point3& q) { return flat(m * q); };

    Vector3 g;
    Point3 c;
    // g is the screen direction along which the handle is pulled and c the point that pull is
    // measured from. They feed the ratio, which modes 2, 10 and 12 read.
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
    // Pressing 0.2 from c along g and dragging to 0.4 gives 0.5: pulling away from c narrows the
    // view in mode 2, pushing towards c widens it.
    const double ratio = dot2d(g, pressPoint - c) / dot2d(g, currentPoint - c);
    // The mouse on the line through c across g gives no ratio; the camera then stays as pressed.
    const bool ratioUsable = std::isfinite(ratio);

    const double t = std::tan(camera->getViewAngle() / 2);
    const double d = focusDistance;
    switch (dragMode) {
        case 1: {
            // Half the extent of the view at the focus distance. With t 0.5 and d 10, a delta of
            // 0.2 moves the camera 1 unit, against the mouse.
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
            // The roll is zero with the mouse straight above the screen's origin for handle 3, and
            // straight below it for handle 13.
            const double offset = handle == 3 ? -kPi / 2 : kPi / 2;
            camera->rotateAroundFocus(2, -(a + offset), d);
            break;
        }
        case 4: {
            // The sideways move and the shift of the projection centre share s and must change
            // together. With t 0.5, d 10 and s 0.2 the camera moves 1 unit and the centre goes
            // down by 0.2.
            camera->moveRight(t * d * s);
            const Point3 cop = camera->getCenterOfProjection();
            camera->setCenterOfProjection(Point3(cop.x - s, cop.y, cop.z));
            break;
        }
        case 5:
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
            // Pressed at y 0 with d 10, a drag up to 0.5 gives e 1 and a new distance of 30; a
            // drag down to -0.5 gives 5.
            const double e = 2 * std::fabs(pressPoint.y - currentPoint.y);
            // Moving down shortens the distance towards (but never to) the eye; up lengthens it.
            const double newDistance =
                currentPoint.y < pressPoint.y ? d * std::max(1 - e / 2, 0.01 * d) : (2 * e + 1) * d;
            if (dragAxis == 1) {
                if (ratioUsable) {
                    const double angle = camera->getViewAngle() * ratio;
                    if (angle < kMinZoomRadians) {
                        // The same 0.0001 radians as kMinZoomRadians, in degrees. The upper stop
                        // below is pi - 0.001 radians, a little tighter than kMaxZoomRadians.
                        camera->setZoom(0.005729577951308233);
                    } else if (angle > kPi - 0.001) {
                        camera->setZoom(179.94270422048695);
                    } else {
                        camera->setZoom(angle * 180.0 / kPi);
                    }
                }
            } else if (dragAxis == 2) {
                camera->moveForward(newDistance - d);
            } else if (dragAxis == 3) {
                // Dolly zoom: the focus plane keeps its size on screen.
                camera->setZoom(2 * std::atan(t * d / newDistance) * 180.0 / kPi);
                // Undoes the zoom's effect at the focus plane: with t 0.5, d 10 and a new distance
                // of 30 the half angle's tangent becomes 1/6, and 30 / 6 is again 5.
                camera->moveForward(-(newDistance - d));
            }
            break;
        }
        default:
            break;
    }
}
