/*
 * Draws a plain grey background at the last size received and handles no events.
 */
#include "shapes/ShapesUI.h"

#include <FL/gl.h>

void ShapesUI::resize(int w, int h) {
    width = w;
    height = h;
}

void ShapesUI::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int ShapesUI::handle(int) { return 0; }
