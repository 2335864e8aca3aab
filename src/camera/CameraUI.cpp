/*
 * Keeps the canvas size for the 2D setup and handles no events.
 */
#include "camera/CameraUI.h"

#include <FL/gl.h>

void CameraUI::resize(int w, int h) {
    width = w;
    height = h;
}

void CameraUI::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int CameraUI::handle(int) { return 0; }
