#pragma once

#include "camera/HeldKeys.h"
#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"

// A perspective camera held by value. Every matrix and direction is recomputed
// from the fields at each call; nothing is cached.
//
// The camera frame: w = -look, u = up x w (right), v = w x u (up in the image).
class Camera {
public:
    Camera();

    void copyFrom(const Camera& other);

    void setEye(const Point3& p);
    void setLook(const Vector3& d);
    // Uses the eye that is current at the call.
    void setLookAt(const Point3& focus);
    void setUp(const Vector3& d);
    // Degrees in, radians stored.
    void setZoom(double degrees);
    void setNearFar(double nearDistance, double farDistance);
    void setWidthHeight(int w, int h);
    void setSkew(double s);
    void setAspectRatio(double a);
    void setCenterOfProjection(const Point3& p);

    Point3 getEye() const { return eye; }
    // Radians, although setZoom takes degrees.
    double getViewAngle() const { return viewAngle; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    double getSkew() const { return skew; }
    double getAspectRatio() const { return aspectRatio; }
    Point3 getCenterOfProjection() const { return centerOfProjection; }
    // The stored values, as set.
    Vector3 getLook() const { return look; }
    Vector3 getUp() const { return up; }
    double getNearPlane() const { return nearPlane; }
    double getFarPlane() const { return farPlane; }
    double getImageAspect() const { return imageAspect; }

    // Unit directions of the camera frame in world space.
    Vector3 getRight() const;
    Vector3 getUpVector() const;
    Vector3 getLookVector() const;

    Matrix4 getWorldToCamera() const;
    Matrix4 getCameraRotation() const;
    Matrix4 getProjection() const;
    Matrix4 getFilmToWorld() const;

    void moveForward(double d);
    void moveRight(double d);
    void moveUp(double d);
    // Positive angles turn the view to the left.
    void rotateYaw(double angle);
    // Positive angles tilt the view upward; up is left as it is.
    void rotatePitch(double angle);

    // One step of keyboard flying for the keys held.
    void handleKeys(const HeldKeys& keys);

    // Turns the camera about its own u (0), v (1) or w (2) axis through the
    // pivot focusDistance ahead of the eye, shifted by the center of projection.
    void rotateAroundFocus(int axis, double angle, double focusDistance);

private:
    Matrix4 rotationToCamera() const;

    Point3 eye;
    Vector3 up;
    Vector3 look;
    double nearPlane;
    double farPlane;
    double viewAngle;
    double imageAspect;
    double skew;
    double aspectRatio;
    Point3 centerOfProjection;
    int width;
    int height;
};
