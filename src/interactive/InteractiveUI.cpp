#include "interactive/InteractiveUI.h"

#include <FL/gl.h>

void InteractiveUI::resize(int w, int h) {
    width = w;
    height = h;
}

void InteractiveUI::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int InteractiveUI::handle(int) { return 0; }
