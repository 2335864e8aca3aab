/*
 * Holds a view as eye, look and up and derives matrices from them on request. rotationToCamera
 * builds the orthonormal frame behind the world matrices and direction getters, while moves and
 * turns write back into eye, look and up. Look and up must be set and not parallel before the
 * frame is used, or u has no direction.
 */
#include "camera/Camera.h"

#include <cmath>

#include "math/Constants.h"
#include "math/Transforms.h"

// The fields the constructor does not need to set get the Camera mode's start
// view on an 800 x 600 canvas, so an unconfigured camera still has a finite
// frustum once it is aimed.
Camera::Camera()
    : eye(0, 0, 0),
      up(0, 0, 0),
      look(0, 0, 0),
      nearPlane(0.1),
      farPlane(30.0),
      viewAngle(kPi / 2),
      imageAspect(800.0 / 600.0),
      skew(0.0),
      aspectRatio(1.0),
      centerOfProjection(0, 0, 0),
      width(800),
      height(600) {}

void Camera::copyFrom(const Camera& other) { *this = other; }

void Camera::setEye(const Point3& p) { eye = p; }
void Camera::setLook(const Vector3& d) { look = d.normalised(); }
void Camera::setLookAt(const Point3& focus) { look = (focus - eye).normalised(); }
void Camera::setUp(const Vector3& d) { up = d.normalised(); }
void Camera::setZoom(double degrees) { viewAngle = degrees * kPi / 180.0; }

void Camera::setNearFar(double nearDistance, double farDistance) {
    nearPlane = nearDistance;
    farPlane = farDistance;
}

// Both must be positive: imageAspect divides by the height, and getProjection divides by
// imageAspect.
void Camera::setWidthHeight(int w, int h) {
    width = w;
    height = h;
    imageAspect = static_cast<double>(w) / static_cast<double>(h);
}

void Camera::setSkew(double s) { skew = s; }
void Camera::setAspectRatio(double a) { aspectRatio = a; }
void Camera::setCenterOfProjection(const Point3& p) { centerOfProjection = p; }

// Rows u, v, w: world directions into camera directions.
Matrix4 Camera::rotationToCamera() const {
    const Vector3 w = (-look).normalised();
    const Vector3 u = up.cross(w).normalised();
    // w and u are perpendicular unit vectors, so this product already has length 1.
    const Vector3 v = w.cross(u);
    return Matrix4(u, v, w);
}

Vector3 Camera::getRight() const { return getCameraRotation() * Vector3(1, 0, 0); }
Vector3 Camera::getUpVector() const { return getCameraRotation() * Vector3(0, 1, 0); }
Vector3 Camera::getLookVector() const { return getCameraRotation() * Vector3(0, 0, -1); }

Matrix4 Camera::getWorldToCamera() const {
    return rotationToCamera() * translation(Vector3(-eye.x, -eye.y, -eye.z));
}

// The rows are orthonormal, so the transpose is the inverse: camera directions into world
// directions.
Matrix4 Camera::getCameraRotation() const { return rotationToCamera().transpose(); }

// The scaling puts the far plane at z = -1; q then maps depth to 0 at the near plane and 1 at the
// far one. With near 0.1 and far 30, k is 1/300, and z = -k gives (-k + k) / (k - 1) = 0. Dividing
// by -z makes the center of projection shift the image by its negative.
Matrix4 Camera::getProjection() const {
    const double t = std::tan(viewAngle / 2);
    const double f = farPlane;
    const double k = nearPlane / farPlane;
    const Matrix4 s = scaling(1.0 / (imageAspect * t * f), 1.0 / (t * f), 1.0 / f);
    Matrix4 q;
    q(0, 0) = aspectRatio;
    q(0, 1) = skew;
    q(0, 2) = centerOfProjection.x;
    q(1, 2) = centerOfProjection.y;
    q(2, 2) = 1.0 / (k - 1.0);
    q(2, 3) = k / (k - 1.0);
    q(3, 2) = -1.0;
    q(3, 3) = 0.0;
    return q * s;
}

// Takes a film point (x, y, -1), x and y from -1 to 1, to the plane one unit ahead of the eye: (0,
// 0, -1) becomes eye + look. Skew, aspectRatio and center of projection play no part.
Matrix4 Camera::getFilmToWorld() const {
    const double t = std::tan(viewAngle / 2);
    return translation(Vector3(eye.x, eye.y, eye.z)) * getCameraRotation() * scaling(imageAspect * t, t, 1.0);
}

void Camera::moveForward(double d) { eye += look * d; }
void Camera::moveRight(double d) { eye += look.cross(up).normalised() * d; }
// Follows the stored up, which differs from the image's up once the view is tilted.
void Camera::moveUp(double d) { eye += up * d; }

void Camera::rotateYaw(double angle) { look = rotation(up, angle) * look; }

void Camera::rotatePitch(double angle) { look = rotation(look.cross(up).normalised(), angle) * look; }

// The step serves as a distance and as radians. Opposite keys cancel, and moves come first, so
// they use the direction held before this step's turn.
void Camera::handleKeys(const HeldKeys& keys) {
    const double step = 0.05;
    if (keys.forward) moveForward(step);
    if (keys.back) moveForward(-step);
    if (keys.left) moveRight(-step);
    if (keys.right) moveRight(step);
    if (keys.up) moveUp(step);
    if (keys.down) moveUp(-step);
    if (keys.turnLeft) rotateYaw(step);
    if (keys.turnRight) rotateYaw(-step);
    if (keys.tiltUp) rotatePitch(step);
    if (keys.tiltDown) rotatePitch(-step);
}

void Camera::rotateAroundFocus(int axis, double angle, double focusDistance) {
    Matrix4 rot;
    if (axis == 0) rot = rotationX(angle);
    if (axis == 1) rot = rotationY(angle);
    if (axis == 2) rot = rotationZ(angle);

    const Matrix4 toCamera = rotationToCamera();
    const Vector3 u = getRight();
    const Vector3 v = getUpVector();
    const Point3 focus = eye + getLookVector() * focusDistance;
    // Into camera axes, turn there, and back to world axes.
    const Matrix4 turn = toCamera.transpose() * rot * toCamera;

    const double h = focusDistance * std::tan(viewAngle / 2);
    // The skew term is deliberately not scaled by h: the IBar places its pivot the same way.
    const double xOffset = centerOfProjection.x * h / aspectRatio - skew * centerOfProjection.y;
    const double yOffset = centerOfProjection.y * h;
    const Point3 pivot = focus + u * xOffset + v * yOffset;

    const Vector3 newUp = (turn * v).normalised();
    const Vector3 newRight = (turn * u).normalised();
    const Vector3 turnedOffset = newRight * xOffset + newUp * yOffset;

    // The eye keeps its turned offset from the focus, so the focus distance is unchanged.
    const Point3 newEye = pivot + turn * (eye - focus) - turnedOffset;
    const Point3 newFocus = pivot - turnedOffset;
    setEye(newEye);
    setLookAt(newFocus);
    setUp(newUp);
}
