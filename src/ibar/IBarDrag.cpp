#include <algorithm>
#include <cmath>
#include <utility>

#include "ibar/IBar.h"
#include "ibar/IBarScreen.h"

using namespace ibar_detail;

namespace {
// The drag each handle starts, and whether it moves the camera's own frame.
struct HandleAction {
    int dragMode;
    bool cameraCentric;
};

HandleAction actionFor(int handle, bool shift) {
    switch (handle) {
        case TopLeftOuter:
        case BottomLeftOuter:
            return {DragShiftCentreX, false};
        case TopLeftMiddle:
            return {DragShiftCentreYTop, false};
        case BottomLeftMiddle:
            return {DragShiftCentreYBottom, false};
        case TopLeftInner:
        case TopRightInner:
        case BottomLeftInner:
        case BottomRightInner:
            return {DragDistance, false};
        case TopRightMiddle:
            return {DragOrbitUpDownTop, false};
        case BottomRightMiddle:
            return {DragOrbitUpDownBottom, false};
        case TopRightOuter:
        case BottomRightOuter:
            return {DragOrbitSideways, false};
        case TopStem:
            return {DragSpin, false};
        case BottomStem:
            return {DragSpin, true};
        case MiddleLeft:
            return {DragZoom, true};
        case MiddleRight:
            return {DragZoom, false};
        case Pivot:
            return {DragPan, false};
        case StemBelowMiddle:
            return {DragPan, true};
        case StemTick:
            return {shift ? DragSkew : DragPan, false};
        default:
            return {NoDrag, false};
    }
}

// Limits of the view angle a zoom drag may reach.
const double kMinZoomRadians = 0.0001;
const double kMaxZoomRadians = kPi - 0.0001;

void setClampedViewAngle(Camera& camera, double radians) {
    camera.setZoom(std::clamp(radians, kMinZoomRadians, kMaxZoomRadians) * 180.0 / kPi);
}

// On screen, the line a handle's drag ratio is measured across: its direction and anchor.
struct Guide {
    Vector3 direction;
    Point3 anchor;
};

Guide guideFor(int handle, const Point3* p, const Matrix4& m) {
    auto screen = [&m](const Point3& q) { return flat(m * q); };
    switch (handle) {
        case TopLeftOuter:
        case TopLeftMiddle:
        case TopLeftInner:
            return {screen(p[3]) - screen(p[0]), screen(p[3])};
        case TopRightInner:
        case TopRightMiddle:
        case TopRightOuter:
            return {screen(p[6]) - screen(p[3]), screen(p[3])};
        case TopStem:
        case BottomStem:
            return {screen(p[3]) - screen(p[13]), screen(p[handle])};
        case MiddleLeft:
        case Pivot:
        case MiddleRight:
        case StemBelowMiddle:
            return {screen(p[9]) - screen(p[7]),
                    handle == StemBelowMiddle ? screen(p[8]) : screen(lerp(p[7], p[9], 0.5))};
        case BottomLeftOuter:
        case BottomLeftMiddle:
        case BottomLeftInner:
            return {screen(p[13]) - screen(p[10]), screen(p[13])};
        case BottomRightInner:
        case BottomRightMiddle:
        case BottomRightOuter:
            return {screen(p[16]) - screen(p[13]), screen(p[13])};
        default:  // the tick
            return {screen(p[3]) - screen(p[8]), screen(p[8])};
    }
}

// What one step of a drag reads: the press and current mouse positions, their
// difference and its signed length, the guide's ratio (when the mouse is not on
// the guide's anchor line), tan of half the view angle, and the focus distance.
struct DragStep {
    Point3 press;
    Point3 current;
    Vector3 delta;
    double s;
    double ratio;
    bool ratioUsable;
    double t;
    double d;
    int axis;  // an IBarDragAxis
    int handle;
};

void pan(Camera& camera, const DragStep& step) {
    const double k = step.t * step.d;
    if (step.axis == AxisHorizontal || step.axis == AxisBoth) camera.moveRight(-step.delta.x * k);
    if (step.axis == AxisVertical || step.axis == AxisBoth) camera.moveUp(-step.delta.y * k);
}

void zoom(Camera& camera, const DragStep& step) {
    if (step.ratioUsable) setClampedViewAngle(camera, 2 * std::atan(step.ratio * step.t));
}

void spin(Camera& camera, const DragStep& step) {
    const double a = std::atan2(step.current.y, step.current.x);
    const double offset = step.handle == TopStem ? -kPi / 2 : kPi / 2;
    camera.rotateAroundFocus(2, -(a + offset), step.d);
}

void shiftCentreX(Camera& camera, const DragStep& step) {
    camera.moveRight(step.t * step.d * step.s);
    const Point3 cop = camera.getCenterOfProjection();
    camera.setCenterOfProjection(Point3(cop.x - step.s, cop.y, cop.z));
}

void orbitSideways(Camera& camera, const DragStep& step) {
    camera.rotateAroundFocus(1, step.s * kPi / 2, step.d);
}

void shiftCentreY(Camera& camera, const DragStep& step) {
    camera.moveUp(camera.getAspectRatio() * step.s * step.d * step.t);
    const Point3 cop = camera.getCenterOfProjection();
    camera.setCenterOfProjection(Point3(cop.x, cop.y - step.s, cop.z));
}

void orbitUpDown(Camera& camera, const DragStep& step) {
    camera.rotateAroundFocus(0, -step.s * kPi / 2, step.d);
}

void stretchAspect(Camera& camera, const DragStep& step) {
    if (step.ratioUsable) camera.setAspectRatio(camera.getAspectRatio() * step.ratio);
}

void skew(Camera& camera, const DragStep& step) { camera.setSkew(camera.getSkew() + step.delta.x); }

// Sideways zooms, up and down moves along the view, both together is a dolly zoom.
void changeDistance(Camera& camera, const DragStep& step) {
    const double d = step.d;
    const double e = 2 * std::fabs(step.press.y - step.current.y);
    // Moving down shortens the distance towards (but never to) the eye; up lengthens it.
    const double newDistance =
        step.current.y < step.press.y ? d * std::max(1 - e / 2, 0.01 * d) : (2 * e + 1) * d;
    if (step.axis == AxisHorizontal) {
        if (step.ratioUsable) {
            const double angle = camera.getViewAngle() * step.ratio;
            if (angle < kMinZoomRadians) {
                camera.setZoom(0.005729577951308233);
            } else if (angle > kPi - 0.001) {
                camera.setZoom(179.94270422048695);
            } else {
                camera.setZoom(angle * 180.0 / kPi);
            }
        }
    } else if (step.axis == AxisVertical) {
        camera.moveForward(newDistance - d);
    } else if (step.axis == AxisBoth) {
        // Dolly zoom: the focus plane keeps its size on screen.
        camera.setZoom(2 * std::atan(step.t * d / newDistance) * 180.0 / kPi);
        camera.moveForward(-(newDistance - d));
    }
}
}  // namespace

bool IBar::press(int x, int y, bool shift) {
    dragSnapshot.camera.copyFrom(*camera);
    dragSnapshot.focusDistance = focusDistance;
    pressPoint = toNdc(x, y);
    dragAxis = AxisUndecided;
    cameraCentric = false;
    handle = NoHandle;
    dragMode = NoDrag;
    const Pick found = pick(pressPoint);
    if (found.distance <= pickTolerance) handle = found.handle;
    const HandleAction action = actionFor(handle, shift);
    dragMode = action.dragMode;
    cameraCentric = action.cameraCentric;
    return handle != NoHandle;
}

void IBar::drag(int x, int y, bool shift) {
    currentPoint = toNdc(x, y);
    if (handle == NoHandle) return;
    const double dx = std::fabs(currentPoint.x - pressPoint.x);
    const double dy = std::fabs(currentPoint.y - pressPoint.y);
    if (shift && dragMode >= DragShiftCentreX && dragMode <= DragOrbitUpDownBottom) dragAxis = AxisBoth;
    // The axis is decided once the motion clearly favours one direction.
    if (dragAxis == AxisUndecided && (dy + 0.009 < dx || dx + 0.009 < dy)) {
        dragAxis = dy + 0.002 < dx ? AxisHorizontal : AxisVertical;
        if (!shift && (dragMode == DragDistance || dragMode == DragPan)) dragAxis = AxisBoth;
    }
    if (dragAxis != AxisUndecided && shift && dragMode == DragSkew)
        dragMode = dragAxis == AxisVertical ? DragAspect : DragSkew;
    applyDrag();
}

void IBar::release(int x, int y, bool) {
    currentPoint = toNdc(x, y);
    if (cameraCentric) {
        // Applying the drag in reverse moves the camera the other way.
        if (dragMode == DragPan || dragMode == DragZoom) std::swap(currentPoint, pressPoint);
        if (dragMode == DragSpin) currentPoint.x = -currentPoint.x;
    }
    applyDrag();
    handle = NoHandle;
    dragMode = NoDrag;
    dragAxis = AxisUndecided;
}

void IBar::applyDrag() {
    // A handle left by hover alone has no snapshot of its own to start from.
    if (handle == NoHandle || dragMode == NoDrag) return;
    const Vector3 delta = currentPoint - pressPoint;
    double s = length2d(delta);
    if ((std::fabs(delta.y) >= std::fabs(delta.x) ? delta.y : delta.x) < 0) s = -s;

    // Every step starts again from the press, so the result depends only on the
    // press and current positions, not on the path.
    camera->copyFrom(dragSnapshot.camera);
    const IBarGeometry geometry = buildGeometry();
    Guide guide = guideFor(handle, geometry.p, screenMatrix(*camera));
    guide.direction.normalize();
    const double ratio = dot2d(guide.direction, pressPoint - guide.anchor) /
                         dot2d(guide.direction, currentPoint - guide.anchor);
    // The mouse on the line through the anchor across the guide gives no ratio; the camera then stays as
    // pressed.
    const DragStep step{pressPoint,
                        currentPoint,
                        delta,
                        s,
                        ratio,
                        std::isfinite(ratio),
                        std::tan(camera->getViewAngle() / 2),
                        focusDistance,
                        dragAxis,
                        handle};
    switch (dragMode) {
        case DragPan:
            pan(*camera, step);
            break;
        case DragZoom:
            zoom(*camera, step);
            break;
        case DragSpin:
            spin(*camera, step);
            break;
        case DragShiftCentreX:
            shiftCentreX(*camera, step);
            break;
        case DragOrbitSideways:
            orbitSideways(*camera, step);
            break;
        case DragShiftCentreYTop:
        case DragShiftCentreYBottom:
            shiftCentreY(*camera, step);
            break;
        case DragOrbitUpDownTop:
        case DragOrbitUpDownBottom:
            orbitUpDown(*camera, step);
            break;
        case DragAspect:
            stretchAspect(*camera, step);
            break;
        case DragSkew:
            skew(*camera, step);
            break;
        case DragDistance:
            changeDistance(*camera, step);
            break;
        default:
            break;
    }
}
