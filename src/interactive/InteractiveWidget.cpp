/*
 * Turns mouse positions into hovering, picking and incremental transforms of a manipulator with
 * handles. Pixels become NDC points that are compared with the projected handle points; press
 * fixes the handle and the turning axis, drag returns the change since the previous event, and
 * release folds the accumulated drag into the placement. Until then drag leaves the placement
 * matrices alone and keeps its progress in three separate drag matrices. The calls therefore need
 * the order press, drag, release, and a hover in between would replace the handle and axis that
 * turning reads.
 */
#include "interactive/InteractiveWidget.h"

#include <cmath>

#include "camera/Camera.h"
#include "math/Transforms.h"

namespace {

// The widget's axes, for the turning rods' tangent points.
const Vector3 kAxes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};

double length2d(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// v needs a length above zero: a zero vector divides 0 by 0, and comparisons with the resulting
// NaN are false.
Vector3 normalized2d(const Vector3& v) {
    const double length = length2d(v);
    return Vector3(v.x / length, v.y / length, 0);
}

double dot2d(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y; }

Vector3 translationOf(const Matrix4& m) { return Vector3(m(0, 3), m(1, 3), m(2, 3)); }

bool isTurningRod(int part) { return part >= 4 && part <= 6; }

}  // namespace

InteractiveWidget::InteractiveWidget() = default;
InteractiveWidget::~InteractiveWidget() = default;

void InteractiveWidget::setPosition(const Point3& p) { translationMatrix = translation(p); }

// x follows a, y is what b has left once its part along x is removed, and z completes a
// right-handed frame. For a = (2, 0, 0) and b = (2, 3, 0) this gives x = (1, 0, 0) and y = (0, 1,
// 0). a and b must not be parallel, or nothing is left for y.
void InteractiveWidget::setOrientation(const Vector3& a, const Vector3& b) {
    Vector3 x = a;
    x.normalize();
    Vector3 y = b - x * b.dot(x);
    y.normalize();
    const Vector3 z = x.cross(y);
    rotationMatrix.identity();
    for (int r = 0; r < 3; ++r) {
        rotationMatrix(r, 0) = x[r];
        rotationMatrix(r, 1) = y[r];
        rotationMatrix(r, 2) = z[r];
    }
}

// A size within 1e-6 of zero is ignored and the former scale stays; a zero scale would put the
// handle points on top of each other.
void InteractiveWidget::setSize(double s) {
    if (std::fabs(s) > 1e-6) scaleMatrix = scaling(s);
}

// Includes the move in progress, unlike placement(), so drag measures from where the widget now
// stands.
Point3 InteractiveWidget::getCenter() const {
    return Point3(0, 0, 0) + translationOf(translationMatrix) + translationOf(dragTranslationMatrix);
}

// part must be 0..10: kNoPart would index past the table.
Point3 InteractiveWidget::partPoint(int part) {
    static const Point3 points[11] = {
        Point3(0, 0, 0),   Point3(1, 0, 0),   Point3(0, 1, 0),   Point3(0, 0, 1),
        Point3(1.5, 0, 0), Point3(0, 1.5, 0), Point3(0, 0, 1.5), Point3(-0.5, 0, -0.5),
        Point3(0.5, 0, 0), Point3(0, 0.5, 0), Point3(0, 0, 0.5),
    };
    return points[part];
}

Point3 InteractiveWidget::toScreen(const Camera& camera, const Point3& world) {
    const Point3 p = (camera.getProjection() * camera.getWorldToCamera()) * world;
    return Point3(p.x, p.y, 0);
}

// On a 400 x 400 canvas, pixel (200, 399) becomes (0, -1) and (200, 0) becomes (0, 0.995).
Point3 InteractiveWidget::toNdc(const Camera& camera, int px, int py) {
    const double width = camera.getWidth();
    const double height = camera.getHeight();
    return Point3(2.0 * px / width - 1.0, 2.0 * (height - 1.0 - py) / height - 1.0, 0);
}

Matrix4 InteractiveWidget::placement() const { return translationMatrix * rotationMatrix * scaleMatrix; }

int InteractiveWidget::pickPart(const Camera& camera, const Point3& m) const {
    const Matrix4 M = placement();
    int best = 0;
    double bestDistance = 0;
    for (int part = 0; part < kNoPart; ++part) {
        const double d = length2d(m - toScreen(camera, M * partPoint(part)));
        // Strictly smaller, so the lower part number wins a tie.
        if (part == 0 || d < bestDistance) {
            best = part;
            bestDistance = d;
        }
    }
    // NDC spans 2 across the canvas, so 0.1 is 20 pixels of a 400-pixel width. Only the nearest
    // handle is held against the limits: with the ball at 0.15 and a rod at 0.18, the answer is
    // kNoPart.
    if (bestDistance < 0.1) return best;
    // The turning rods are thin: they get a wider catch.
    if (bestDistance < 0.2 && isTurningRod(best)) return best;
    return kNoPart;
}

int InteractiveWidget::chooseRotationAxis(const Camera& camera, const Point3& m) const {
    if (!isTurningRod(hoverPart)) return -1;
    const int rodAxis = hoverPart - 4;
    const Matrix4 M = placement();
    const Point3 end = partPoint(hoverPart);
    const Point3 e = toScreen(camera, M * end);
    const Vector3 dir = normalized2d(m - e);
    // How well the mouse direction lines up with the screen direction of a
    // step of 0.1 along each of the other two axes, both ways.
    auto alignment = [&](int axis, double sign) {
        const Point3 tangent = end + kAxes[axis] * (0.1 * sign);
        return std::fabs(dot2d(normalized2d(toScreen(camera, M * tangent) - e), dir));
    };
    const int first = rodAxis == 0 ? 1 : 0;   // y for the x rod, x otherwise
    const int second = rodAxis == 2 ? 1 : 2;  // y for the z rod, z otherwise
    const double f0 = alignment(first, 1), f1 = alignment(first, -1);
    const double s0 = alignment(second, 1), s1 = alignment(second, -1);
    // One way along the first axis has to beat both ways along the second. For the x rod with f0 =
    // 0.9 and both s values 0.2, the mouse runs along y and the result is 2, a turn about z. A tie
    // returns first.
    const bool firstWins = (f0 > s0 && f0 > s1) || (f1 > s0 && f1 > s1);
    // Moving along the first axis turns about the second, and the other way round.
    return firstWins ? second : first;
}

int InteractiveWidget::rotationSign(const Camera& camera, const Point3& m) const {
    if (!isTurningRod(hoverPart)) return 1;
    const Vector3 delta = m - lastPoint;
    const Matrix4 M = placement();
    const Point3 end = partPoint(hoverPart);
    const Point3 e = toScreen(camera, M * end);
    Point3 tangent;
    // A right-handed turn about z carries the x rod's end towards +y, but one about y carries it
    // towards -z. The tangents below all point along a positive axis, so the sign test has to flip
    // between the two circles of each rod.
    bool negativeWhenBelow;  // -1 when the dot product is < 0 (else when > 0)
    switch (hoverPart) {
        case 4:
            negativeWhenBelow = rotationAxis != 2;
            tangent = negativeWhenBelow ? Point3(1.5, 0, 0.1) : Point3(1.5, 0.1, 0);
            break;
        case 5:
            negativeWhenBelow = rotationAxis == 2;
            tangent = negativeWhenBelow ? Point3(0.1, 1.5, 0) : Point3(0, 1.5, 0.1);
            break;
        default:
            negativeWhenBelow = rotationAxis == 0;
            tangent = negativeWhenBelow ? Point3(0, 0.1, 1.5) : Point3(0.1, 0, 1.5);
            break;
    }
    const double d = dot2d(toScreen(camera, M * tangent) - e, delta);
    if (negativeWhenBelow) return d < 0 ? -1 : 1;
    return d > 0 ? -1 : 1;
}

int InteractiveWidget::press(const Camera& camera, int px, int py) {
    const Point3 m = toNdc(camera, px, py);
    const int part = pickPart(camera, m);
    // hoverPart must be set before chooseRotationAxis, which reads it. A press that misses stores
    // kNoPart, and drag then changes none of its matrices.
    dragPart = hoverPart = part;
    pressPoint = lastPoint = m;
    rotationAxis = chooseRotationAxis(camera, m);
    return rotationAxis;
}

bool InteractiveWidget::hover(const Camera& camera, int px, int py) {
    const Point3 m = toNdc(camera, px, py);
    const int part = pickPart(camera, m);
    // Asked of the previous hover part: the first move onto a rod only shows its
    // rings, the next one chooses the circle.
    const int axis = chooseRotationAxis(camera, m);
    // True tells the caller to redraw, so motion that changes neither handle nor axis costs no
    // repaint.
    if (part == hoverPart && axis == rotationAxis) return false;
    hoverPart = part;
    rotationAxis = axis;
    return true;
}

Matrix4 InteractiveWidget::drag(const Camera& camera, int px, int py) {
    const Point3 m = toNdc(camera, px, py);
    const Point3 c = getCenter();
    const Point3 cs = toScreen(camera, c);
    // World units per NDC unit at the widget's distance: a 90 degree view angle and a distance of
    // 4 give k = 4, so a delta of 0.5 moves 2 units.
    const double k = std::tan(camera.getViewAngle() / 2) * (c - camera.getEye()).length();

    const Vector3 delta = m - lastPoint;
    const Vector3 t = (camera.getRight() * delta.x + camera.getUpVector() * delta.y) * k;

    // The ratio compares with the press point, not the last event, so it is the total scale of
    // this drag. A press right on the centre has no distance to compare with and gives 1.
    const double pressDistance = length2d(pressPoint - cs);
    const double ratio = pressDistance < 1e-12 ? 1.0 : length2d(m - cs) / pressDistance;

    const Vector3 diagonal = scaleMatrix * (camera.getRight() + camera.getUpVector());
    const double size = length2d(cs - toScreen(camera, c + diagonal));
    // A widget with no measurable size on screen cannot be turned: a non-finite
    // angle would wreck the picked object's matrices.
    const double amount = size > 1e-12 ? rotationSign(camera, m) * length2d(delta) / size : 0.0;

    // The transpose serves as the inverse because setOrientation builds the rotation from unit
    // axes at right angles.
    const Matrix4 Rt = rotationMatrix.transpose();
    Matrix4 w;
    switch (dragPart) {
        case 0:
            dragTranslationMatrix(0, 3) += t.x;
            dragTranslationMatrix(1, 3) += t.y;
            dragTranslationMatrix(2, 3) += t.z;
            w = translation(Rt * t);
            break;
        case 1:
        case 2:
        case 3: {
            const int axis = dragPart - 1;
            Vector3 a;
            // Only the part of the motion along the arrow's own axis is kept, so sideways mouse
            // motion does not shift the widget.
            a[axis] = (Rt * t)[axis];
            dragTranslationMatrix = dragTranslationMatrix * translation(rotationMatrix * a);
            w = translation(a);
            break;
        }
        case 4:
        case 5:
        case 6:
            // The axis stays fixed through a drag, and turns about one axis add up, so w can be
            // applied about the undragged axes each time.
            if (rotationAxis == 0) w = rotationX(-amount);
            if (rotationAxis == 1) w = rotationY(-amount);
            if (rotationAxis == 2) w = rotationZ(-amount);
            dragRotationMatrix = dragRotationMatrix * w;
            break;
        case 7:
            // Dividing by the scale reached so far leaves this event's share: totals of 1.5 and
            // then 1.8 give steps of 1.5 and 1.2. A ratio near zero is skipped, as it would
            // flatten the object and become the next divisor.
            if (std::fabs(ratio) > 0.001) {
                w = scaling(ratio / dragScaleMatrix(0, 0), ratio / dragScaleMatrix(1, 1),
                            ratio / dragScaleMatrix(2, 2));
                dragScaleMatrix = scaling(ratio);
            }
            break;
        case 8:
        case 9:
        case 10:
            if (std::fabs(ratio) > 0.001) {
                const int axis = dragPart - 8;
                w(axis, axis) = ratio / dragScaleMatrix(axis, axis);
                dragScaleMatrix(axis, axis) = ratio;
            }
            break;
        default:
            break;
    }
    // Updated last, because delta and rotationSign both measure from the previous event's point.
    lastPoint = m;

    // The local change, about the widget's centre and along its axes, in world space.
    return translationMatrix * rotationMatrix * w * Rt * translation(-translationOf(translationMatrix));
}

void InteractiveWidget::release(const Camera&, int, int) {
    translationMatrix = translationMatrix * dragTranslationMatrix;
    rotationMatrix = rotationMatrix * dragRotationMatrix;
    // The widget stays uniform: a drag along one axis ends as the average scale.
    const double s = (dragScaleMatrix(0, 0) * scaleMatrix(0, 0) + dragScaleMatrix(1, 1) * scaleMatrix(1, 1) +
                      dragScaleMatrix(2, 2) * scaleMatrix(2, 2)) /
                     3.0;
    // With size 0.5 and one axis stretched by 1.6, the new size is (0.8 + 0.5 + 0.5) / 3 = 0.6.
    scaleMatrix = scaling(s);
    // The drag is now part of the placement; left in place, it would be applied a second time by
    // draw.
    dragTranslationMatrix.identity();
    dragRotationMatrix.identity();
    dragScaleMatrix.identity();
    dragPart = kNoPart;
    rotationAxis = -1;
}
