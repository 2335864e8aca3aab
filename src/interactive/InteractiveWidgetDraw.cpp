#include <cmath>

#include <FL/gl.h>

#include "math/Constants.h"
#include "interactive/InteractiveWidget.h"
#include "shapes/Cone.h"
#include "shapes/Cylinder.h"
#include "shapes/Sphere.h"
#include "gldraw/ShapeDraw.h"

namespace {

// Handle meshes, built on first use and shared by every widget for the life of the program.
const Sphere& ballMesh() {
    static const Sphere* mesh = new Sphere(2);
    return *mesh;
}
const Cylinder& shaftMesh() {
    static const Cylinder* mesh = new Cylinder(20, 1);
    return *mesh;
}
const Cone& coneMesh() {
    static const Cone* mesh = new Cone(20, 1);
    return *mesh;
}

struct PartColor {
    GLfloat r, g, b;
};

const PartColor kColors[11] = {
    {0.5f, 0.5f, 0.5f}, {1, 0, 0},       {0, 1, 0},       {0, 0, 1},
    {1, 0.3f, 0.3f},    {0.3f, 1, 0.3f}, {0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f},
    {1, 0.5f, 0.5f},    {0.5f, 1, 0.5f}, {0.5f, 0.5f, 1},
};
const PartColor kYellow = {1, 1, 0};

void setMaterial(const PartColor& c) {
    const GLfloat color[4] = {c.r, c.g, c.b, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
}

// A unit mesh (-0.5..0.5 along y, radius 0.5) stretched along y from `from` to `to`.
void drawAlongY(const Shape& mesh, double radius, double from, double to) {
    glPushMatrix();
    glTranslated(0, (from + to) / 2, 0);
    glScaled(2 * radius, to - from, 2 * radius);
    drawShape(mesh);
    glPopMatrix();
}

void drawBall(double diameter, double y) {
    glPushMatrix();
    glTranslated(0, y, 0);
    glScaled(diameter, diameter, diameter);
    drawShape(ballMesh());
    glPopMatrix();
}

// Along +y: a stick from the origin with a ball touching its end.
void drawRod(double length, double radius, double ballDiameter) {
    drawAlongY(shaftMesh(), radius, 0, length);
    drawBall(ballDiameter, length + ballDiameter / 2);
}

void drawArrow() {
    drawAlongY(shaftMesh(), 0.015, 0, 1);
    drawAlongY(coneMesh(), 0.0375, 1, 1.2);
}

// Turns the +y-built handle onto the given axis (0 x, 1 y, 2 z).
void turnOntoAxis(int axis) {
    if (axis == 0) glRotated(-90, 0, 0, 1);
    if (axis == 2) glRotated(90, 1, 0, 0);
}

// A band about the y axis, y from -0.1 to 0.1, walls 5 % of the radius thick.
void drawRing(double radius) {
    const int segments = 40;
    const double inner = 0.95 * radius;
    const double half = 0.1;
    const double step = (2 * kPi) / segments;
    // Outer wall, seen from outside.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= segments; ++i) {
        const double c = std::cos(i * step), s = std::sin(i * step);
        glNormal3d(c, 0, s);
        glVertex3d(radius * c, -half, radius * s);
        glNormal3d(c, 1, s);
        glVertex3d(radius * c, half, radius * s);
    }
    glEnd();
    // Inner wall, seen from the centre.
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= segments; ++i) {
        const double c = std::cos(i * step), s = std::sin(i * step);
        glNormal3d(c, 1, s);
        glVertex3d(inner * c, half, inner * s);
        glNormal3d(c, 0, s);
        glVertex3d(inner * c, -half, inner * s);
    }
    glEnd();
    // Top annulus, seen from above.
    glNormal3d(0, 1, 0);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= segments; ++i) {
        const double c = std::cos(i * step), s = std::sin(i * step);
        glVertex3d(radius * c, half, radius * s);
        glVertex3d(inner * c, half, inner * s);
    }
    glEnd();
    // Bottom annulus, seen from below.
    glNormal3d(0, -1, 0);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= segments; ++i) {
        const double c = std::cos(i * step), s = std::sin(i * step);
        glVertex3d(inner * c, -half, inner * s);
        glVertex3d(radius * c, -half, radius * s);
    }
    glEnd();
}

}  // namespace

void InteractiveWidget::draw() const {
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(translationMatrix.data());
    glMultMatrixd(dragTranslationMatrix.data());
    glMultMatrixd(rotationMatrix.data());
    glMultMatrixd(dragRotationMatrix.data());
    glMultMatrixd(scaleMatrix.data());
    glMultMatrixd(dragScaleMatrix.data());

    for (int part = 0; part < kNoPart; ++part) {
        const bool turning = part >= 4 && part <= 6;
        // While dragging, the other moving and scaling handles stand aside.
        if (part != 0 && !turning && dragPart != kNoPart && dragPart != part) continue;
        drawPart(part);
    }
    if (hoverPart >= 4 && hoverPart <= 6) drawRings();

    glPopMatrix();
    glPopAttrib();
}

void InteractiveWidget::drawPart(int part) const {
    // A turning rod stays yellow only until the circle it turns along is chosen.
    setMaterial(part == hoverPart && rotationAxis == -1 ? kYellow : kColors[part]);
    glPushMatrix();
    switch (part) {
        case 0:
            drawBall(0.1, 0);
            break;
        case 1:
        case 2:
        case 3:
            turnOntoAxis(part - 1);
            drawArrow();
            break;
        case 4:
        case 5:
        case 6:
            turnOntoAxis(part - 4);
            drawRod(1.5, 0.01, 0.05);
            break;
        case 7:
            glRotated(90, 0, 0, 1);
            glRotated(-45, 1, 0, 0);
            drawRod(std::sqrt(2.0) / 2, 0.015, 0.075);
            break;
        default:
            turnOntoAxis(part - 8);
            drawRod(0.5, 0.02, 0.1);
            break;
    }
    glPopMatrix();
}

void InteractiveWidget::drawRings() const {
    const int rodAxis = hoverPart - 4;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == rodAxis) continue;
        setMaterial(axis == rotationAxis ? kYellow : kColors[hoverPart]);
        glPushMatrix();
        turnOntoAxis(axis);
        drawRing(1.5);
        glPopMatrix();
    }
}
