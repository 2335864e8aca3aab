/*
 * Prepares the GL state in which a mode draws its frame, either flat in pixel coordinates or in
 * perspective with an optional headlight. Both setups save the attributes first, then set the
 * viewport, the projection and an identity modelview, and clear at the end with the given colour.
 */
#include "ui/UIInterface.h"

#include <FL/gl.h>
#include <GL/glu.h>

Fl_Color UIInterface::textColor() { return FL_BLACK; }

void UIInterface::setup2DDrawing(float red, float green, float blue, int width, int height) {
    // A later glPopAttrib brings back the attributes but not the matrices' contents, which belong
    // to no attribute group.
    glPushAttrib(0xFFFFF);
    glClearColor(red, green, blue, 1.0f);
    glDisable(GL_LIGHT0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the lower left.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void UIInterface::setup3DDrawing(float red, float green, float blue, int width, int height, bool headLight) {
    glPushAttrib(0xFFFFF);
    glClearColor(red, green, blue, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Converted before dividing, since integer division would turn 800 / 600 into 1.
    gluPerspective(60.0, static_cast<double>(width) / static_cast<double>(height), 0.1, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (headLight) {
        // Given under an identity modelview, so the light travels with the eye.
        const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
        // The zero w makes this a direction, so the light falls alike on near and far points.
        const GLfloat position[] = {0.1f, 0.1f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_LIGHT0);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
