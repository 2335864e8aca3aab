/*
 * Draws the loaded scene and turns input into camera moves, reading the panel's buttons afresh for
 * each draw and event. loadScene, draw and handle dereference panel, so it must be set before any
 * of them runs. Held keys move the scene's camera directly, while other input goes through the
 * IBar, whose draw camera supplies the view matrices.
 */
#include "sceneview/SceneviewUI.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include "ui/Redraw.h"
#include "ui/IBarMouse.h"
#include "scenemodes/SceneFileControls.h"
#include "sceneview/SceneviewPanel.h"
#include "gldraw/SceneDraw.h"
#include "ui/Keyboard.h"
#include "gldraw/IBarDraw.h"
#include "ui/ToolkitFont.h"

namespace {

// Whether the last press picked a part of this mode's IBar; drags go to it only then.
bool ibarGrabbed = false;

}  // namespace

// scene is declared before ibar, so the camera passed here already exists; swapping the two
// members would break that.
SceneviewUI::SceneviewUI() : ibar(scene.getCamera()) {}

void SceneviewUI::resize(int width, int height) { scene.setImageSize(width, height); }

// Red alone decides: 0.6 gives black text, 0.5 or less gives white.
Fl_Color SceneviewUI::textColor() { return scene.getBackground().r > 0.5f ? FL_BLACK : FL_WHITE; }

void SceneviewUI::loadScene(const std::string& fileName) {
    scene.load(fileName);
    showLoadStatus(*panel->statusOutput, scene, fileName);
    requestRedraw();
}

void SceneviewUI::draw() {
    const bool lighting = panel->lightingButton->value();
    const Color3 clear = lighting ? scene.getBackground() : Color3(0, 0, 0);
    const Camera& camera = scene.getCamera();
    setup3DDrawing(clear.r, clear.g, clear.b, camera.getWidth(), camera.getHeight(), false);

    const Camera& view = ibar.getDrawCamera();
    loadCameraMatrices(view);

    if (lighting) {
        glEnable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else {
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    drawScene(scene);
    if (panel->ibarButton->value()) drawIBar(ibar, ibarHover, panel->helpButton->value() != 0, toolkitFont());
    glPopAttrib();
}

int SceneviewUI::handle(int event) {
    if (panel->interactiveButton->value() && event == FL_SHORTCUT) {
        scene.getCamera().handleKeys(readHeldKeys());
        requestRedraw();
        // Falls through: the key stays available to the rest of the program.
    }
    // 0 tells FLTK the event was not used, even when a key has just moved the camera.
    if (!panel->ibarButton->value()) return 0;

    return handleIBarMouse(ibar, event, ibarGrabbed, ibarHover);
}
