/*
 * Keeps one tessellated shape and draws it with the panel's current settings. rebuildShape turns
 * the type and the two tessellation numbers into a new shape and asks for a redraw; draw() then
 * reads style and rotation from the widgets. Both need panel set and its widgets built.
 */
#include "shapesmode/ShapesUI.h"

#include <cmath>
#include <cstdio>

#include <FL/gl.h>
#include <GL/glu.h>

#include "math/Constants.h"
#include "ui/Redraw.h"
#include "shapes/ShapeRequest.h"
#include "shapesmode/ShapesPanel.h"
#include "gldraw/ShapeDraw.h"

namespace {
const double halfPi = kPi / 2;
}  // namespace

ShapesUI::~ShapesUI() = default;

// Only stores the size: there may be no GL context yet, and every draw sets its own viewport.
void ShapesUI::resize(int w, int h) {
    width = w;
    height = h;
}

int ShapesUI::handle(int) { return 0; }

void ShapesUI::rebuildShape() {
    // Frees the old shape first, so the two are never held in memory together.
    shape.reset();
    const int type = panel->shapeType->value();
    int first = truncateToInt(panel->firstParameter->value());
    int second = truncateToInt(panel->secondParameter->value());
    if (limitTessellation(type, first, second)) {
        // Show what was built instead of what was typed.
        panel->firstParameter->value(first);
        panel->secondParameter->value(second);
        char text[64];
        std::snprintf(text, sizeof text, "Too fine: limited to %d", maxTessellationInput);
        // The text is a local buffer, so the label must take a copy.
        panel->notice->copy_label(text);
    } else {
        panel->notice->copy_label("");
    }
    panel->notice->redraw();
    shape = makeShape(type, first, second);
    requestRedraw();
}

void ShapesUI::draw() {
    setup3DDrawing(0, 0, 0, width, height, true);
    switch (panel->displayStyle->value()) {
        // Lighting is off here so that the lines come out plain white.
        case 0:
            glDisable(GL_LIGHTING);
            glPolygonMode(GL_FRONT, GL_LINE);
            glColor3f(1, 1, 1);
            break;
        case 1:
            glEnable(GL_LIGHTING);
            glPolygonMode(GL_FRONT, GL_FILL);
            glColor3f(1, 1, 1);
            glShadeModel(GL_FLAT);
            break;
        case 2:
            glEnable(GL_LIGHTING);
            glPolygonMode(GL_FRONT, GL_FILL);
            glColor3f(1, 1, 1);
            glShadeModel(GL_SMOOTH);
            break;
        default:
            break;
    }
    const double theta = panel->xRotation->value() * kPi / 180;
    const double phi = panel->yRotation->value() * kPi / 180 - halfPi;
    // With the sliders at 0 and 90, theta and phi are 0 and the eye is at (3.5, 0, 0); at 90 and
    // 90 it is at (0, 0, 3.5).
    gluLookAt(3.5 * std::cos(phi) * std::cos(theta), 3.5 * std::sin(phi),
              3.5 * std::cos(phi) * std::sin(theta), 0, 0, 0, 0, 1, 0);
    if (shape) drawShape(*shape);
    glPopAttrib();
}
