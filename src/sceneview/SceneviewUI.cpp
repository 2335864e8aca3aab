#include "sceneview/SceneviewUI.h"

#include <FL/gl.h>

void SceneviewUI::resize(int w, int h) {
    width = w;
    height = h;
}

void SceneviewUI::draw() {
    setup2DDrawing(0.2f, 0.2f, 0.2f, width, height);
    glPopAttrib();
}

int SceneviewUI::handle(int) { return 0; }
