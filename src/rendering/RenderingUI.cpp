#include "rendering/RenderingUI.h"

#include <FL/gl.h>

void RenderingUI::resize(int w, int h) {
    width = w;
    height = h;
}

void RenderingUI::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int RenderingUI::handle(int) { return 0; }
