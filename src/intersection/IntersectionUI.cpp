#include "intersection/IntersectionUI.h"

#include <FL/gl.h>

void IntersectionUI::resize(int w, int h) {
    width = w;
    height = h;
}

void IntersectionUI::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int IntersectionUI::handle(int) { return 0; }
