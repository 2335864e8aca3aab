/*
 * Draws the grid and then the axes in immediate mode, leaving the line width at 1 and the current
 * colour blue.
 */
#include "ui/GroundGrid.h"

#include <FL/gl.h>

void drawGroundGrid(double halfSize) {
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    for (int i = 0; i <= 10; ++i) {
        // Eleven lines bound ten squares: i = 0, 5 and 10 give -halfSize, 0 and halfSize.
        const double t = halfSize * (i / 5.0 - 1.0);
        glVertex3d(t, 0, -halfSize);
        glVertex3d(t, 0, halfSize);
        glVertex3d(-halfSize, 0, t);
        glVertex3d(halfSize, 0, t);
    }
    glEnd();

    glLineWidth(3);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3d(-halfSize, 0, 0);
    glVertex3d(halfSize, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3d(0, -halfSize, 0);
    glVertex3d(0, halfSize, 0);
    glColor3f(0, 0, 1);
    glVertex3d(0, 0, -halfSize);
    glVertex3d(0, 0, halfSize);
    glEnd();
    glLineWidth(1);
}
