/*
 * Switches one OpenGL canvas between seven modes and passes the toolkit's drawing and events to
 * the chosen one. setMode picks a row of modeEntries, shows its control window and keeps its mode
 * in currentMode, which draw and handle then consult. While currentMode is null, draw only clears
 * the canvas and events go straight to the base class.
 */
#include "app/GLWindow.h"

#include <FL/Fl.H>
#include <FL/gl.h>

GLWindow::GLWindow(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {
    inDraw = false;
    currentModeId = -1;
    currentMode = nullptr;
    for (const ModeEntry& entry : modeEntries()) entry.mode->resize(w, h);
}

GLWindow::~GLWindow() {
    if (theGLWindow == this) theGLWindow = nullptr;
}

// setMode indexes these rows by id - LabModeBrush, so their order must match LabMode:
// LabModeCamera is 8, and 8 - 6 picks row 2.
std::array<GLWindow::ModeEntry, 7> GLWindow::modeEntries() {
    return {{
        {brushPanel.window, brushPanel.mode()},
        {shapesPanel.window, shapesPanel.mode()},
        {cameraPanel.window, cameraPanel.mode()},
        {intersectionPanel.window, intersectionPanel.mode()},
        {sceneviewPanel.window, sceneviewPanel.mode()},
        {interactivePanel.window, interactivePanel.mode()},
        {renderingPanel.window, renderingPanel.mode()},
    }};
}

void GLWindow::setMode(int id) {
    if (id == currentModeId) return;
    const std::array<ModeEntry, 7> entries = modeEntries();
    for (const ModeEntry& entry : entries) entry.window->hide();
    currentModeId = id;
    currentMode = nullptr;
    if (id >= LabModeBrush && id <= LabModeRendering) {
        const ModeEntry& entry = entries[id - LabModeBrush];
        entry.window->show();
        currentMode = entry.mode;
    }
    requestRedraw();
}

void GLWindow::draw() {
    // A nested call returns before it touches the drawing state or the countdown.
    if (inDraw) return;
    inDraw = true;
    gl_color(FL_BLACK);
    gl_font(labelfont(), labelsize());
    if (currentMode) {
        gl_color(currentMode->textColor());
        currentMode->draw();
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    inDraw = false;
    --redrawCountdown;
}

int GLWindow::handle(int event) {
    if (currentMode) {
        const int used = currentMode->handle(event);
        if (used) return used;
    }
    return Fl_Gl_Window::handle(event);
}
