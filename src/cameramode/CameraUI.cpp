/*
 * Runs the Camera mode: draws a grid and cubes through the camera and moves that camera by timer
 * steps, held keys or the IBar. The sequence chosen in the panel is looked up afresh on each step,
 * draw and event, so a new choice takes effect at once. Playback is a chain of one-shot FLTK
 * timeouts, each calling step and then queuing the next while playing is set.
 */
#include "cameramode/CameraUI.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include "ui/Redraw.h"
#include "ui/GroundGrid.h"
#include "cameramode/CameraPanel.h"
#include "ui/IBarMouse.h"
#include "camera/CameraSequence.h"
#include "ui/Keyboard.h"
#include "gldraw/IBarDraw.h"
#include "gldraw/SceneDraw.h"
#include "ui/ToolkitFont.h"

namespace {
// A unit cube about the origin as six quads, counter-clockwise seen from outside.
void drawUnitCube() {
    struct Face {
        float normal[3];
        float corners[4][3];
    };
    static const Face faces[] = {
        {{0, 0, 1}, {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}}},
        {{0, 0, -1},
         {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}}},
        {{0, 1, 0}, {{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}}},
        {{0, -1, 0},
         {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}}},
        {{1, 0, 0}, {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}},
        {{-1, 0, 0},
         {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}}},
    };
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        glNormal3fv(face.normal);
        for (const auto& corner : face.corners) glVertex3fv(corner);
    }
    glEnd();
}

}  // namespace

// The IBar is built on this object's camera, so camera must stay declared before ibar in the
// class.
CameraUI::CameraUI() : camera(), ibar(camera) {
    frame = 0;
    playing = false;
    ibarHover = false;
    placeAtStart(camera);
}

// The timer holds a plain pointer to this object.
CameraUI::~CameraUI() { Fl::remove_timeout(playTimeout, this); }

void CameraUI::resize(int width, int height) { camera.setWidthHeight(width, height); }

int CameraUI::sequenceIndex() const {
    if (!panel || !panel->sequenceChoice) return -1;
    return panel->sequenceChoice->value();
}

void CameraUI::step() {
    stepSequence(sequenceIndex(), frame, camera, readHeldKeys());
    requestRedraw();
}

// The step comes before the check, so a pause still lets the pending step run. Repeating after
// 0.02 s gives at most about 50 steps a second, and repeat_timeout counts from when the last one
// was due, which keeps delays from adding up.
void CameraUI::playTimeout(void* data) {
    CameraUI* ui = static_cast<CameraUI*>(data);
    ui->step();
    if (ui->playing) Fl::repeat_timeout(0.02, playTimeout, ui);
}

// Pausing just clears the flag and leaves the timeout queued.
void CameraUI::playPause() {
    if (playing) {
        playing = false;
        return;
    }
    playing = true;
    // A step still pending from before a quick pause carries on the chain; a second one would double the
    // speed.
    if (!Fl::has_timeout(playTimeout, this)) Fl::add_timeout(0.0, playTimeout, this);
}

// FLTK takes a plain void pointer, hence the cast; the object is not changed.
bool CameraUI::stepPending() const { return Fl::has_timeout(playTimeout, const_cast<CameraUI*>(this)) != 0; }

void CameraUI::printCamera(std::ostream& out) const {
    out << cameraReport(camera, frame, sequenceIndex()) << std::flush;
}

void CameraUI::draw() {
    setup3DDrawing(1.0f, 1.0f, 1.0f, camera.getWidth(), camera.getHeight(), true);
    // The scene is seen through the camera the IBar supplies, while the viewport size comes from
    // this object's own.
    const Camera& view = ibar.getDrawCamera();
    loadCameraMatrices(view);

    // Lighting is off for the grid alone; the cubes carry normals and need it back on.
    glDisable(GL_LIGHTING);
    drawGroundGrid(5);
    glEnable(GL_LIGHTING);

    // Nine unit cubes at -2, 0 and 2 on x and z, leaving gaps of one unit. The push and pop keep
    // the translations from adding up.
    for (int x = -2; x <= 2; x += 2) {
        for (int z = -2; z <= 2; z += 2) {
            glPushMatrix();
            glTranslated(x, 0, z);
            drawUnitCube();
            glPopMatrix();
        }
    }

    if (sequenceIndex() == kSequenceIBar) drawIBar(ibar, ibarHover, true, toolkitFont());
    // The matching push is not made in this function's own body, so an early return above would
    // leave this pop out.
    glPopAttrib();
}

// Returning 1 tells FLTK the event is used up; 0 lets it go elsewhere. Sequences other than the
// IBar and keyboard ones take no events.
int CameraUI::handle(int event) {
    const int sequence = sequenceIndex();
    if (sequence == kSequenceIBar) return handleIBarMouse(ibar, event, ibarGrabbed, ibarHover);
    if (sequence == kSequenceKeyboard) {
        switch (event) {
            // Without the focus the arrow keys never arrive: the main window spends them on moving
            // the focus between its widgets. A click on the canvas gives it the keyboard.
            case FL_PUSH:
                if (theGLWindow) Fl::focus(theGLWindow);
                return 1;
            // Accepting the focus event is what lets the canvas keep the keyboard.
            case FL_FOCUS:
            case FL_UNFOCUS:
                return 1;
            case FL_KEYBOARD:
            case FL_SHORTCUT:
                // Acts on all keys held now, not just the one in the event, so two directions can
                // combine.
                camera.handleKeys(readHeldKeys());
                requestRedraw();
                return 1;
            default:
                return 0;
        }
    }
    return 0;
}
