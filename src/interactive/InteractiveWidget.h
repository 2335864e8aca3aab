#pragma once

#include "math/Matrix4.h"
#include "math/Point3.h"
#include "math/Vector3.h"

class Camera;

// The 3-D manipulator drawn at the picked object: a centre ball (move in the
// view plane), three arrows (move along an axis), three long rods (turn), three
// short rods (scale along an axis) and a diagonal rod (scale uniformly).
// Part numbers 0..10 name the handles; 11 means none.
class InteractiveWidget {
public:
    static constexpr int kNoPart = 11;

    InteractiveWidget();
    virtual ~InteractiveWidget();

    void setPosition(const Point3& p);
    void setOrientation(const Vector3& a, const Vector3& b);
    void setSize(double s);
    Point3 getCenter() const;

    // Mouse positions are canvas pixels, y growing downwards.
    int press(const Camera& camera, int px, int py);
    bool hover(const Camera& camera, int px, int py);
    // The world-space change this event made (an increment since the last event).
    Matrix4 drag(const Camera& camera, int px, int py);
    void release(const Camera& camera, int px, int py);
    void draw() const;

    // The handle nearest the NDC point m, or kNoPart.
    int pickPart(const Camera& camera, const Point3& m) const;
    // Which of the two circles through the hovered rod's end the mouse points along.
    int chooseRotationAxis(const Camera& camera, const Point3& m) const;
    // +1 or -1: whether the mouse motion since the last event runs with the rod's turn.
    int rotationSign(const Camera& camera, const Point3& m) const;

    const Matrix4& getRotation() const { return rotationMatrix; }
    const Matrix4& getTranslation() const { return translationMatrix; }
    const Matrix4& getScale() const { return scaleMatrix; }
    const Matrix4& getDragRotation() const { return dragRotationMatrix; }
    const Matrix4& getDragTranslation() const { return dragTranslationMatrix; }
    const Matrix4& getDragScale() const { return dragScaleMatrix; }
    int getRotationAxis() const { return rotationAxis; }
    int getDragPart() const { return dragPart; }
    int getHoverPart() const { return hoverPart; }

    // A handle's pick point in the widget's local frame.
    static Point3 partPoint(int part);
    // A world point projected to NDC (x, y; z is 0).
    static Point3 toScreen(const Camera& camera, const Point3& world);
    // A canvas pixel as NDC, as the camera manipulator reads it.
    static Point3 toNdc(const Camera& camera, int px, int py);

private:
    Matrix4 placement() const;  // T * R * S, without the drag in progress
    void drawPart(int part) const;
    void drawRings() const;

    Matrix4 rotationMatrix;
    Matrix4 translationMatrix;
    Matrix4 scaleMatrix;
    Matrix4 dragRotationMatrix;
    Matrix4 dragTranslationMatrix;
    Matrix4 dragScaleMatrix;
    Point3 pressPoint;
    Point3 lastPoint;
    int rotationAxis = -1;
    int dragPart = kNoPart;
    int hoverPart = kNoPart;
};
