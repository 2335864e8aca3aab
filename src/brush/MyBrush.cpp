#include "brush/MyBrush.h"

#include <FL/gl.h>

void MyBrush::resize(int w, int h) {
    width = w;
    height = h;
}

void MyBrush::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int MyBrush::handle(int) { return 0; }
