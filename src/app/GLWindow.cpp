#include "app/GLWindow.h"

#include <FL/Fl.H>
#include <FL/gl.h>

GLWindow::GLWindow(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {
    inDraw = false;
    currentModeId = -1;
    currentMode = nullptr;
    UIInterface* modes[] = {brushPanel.mode(),     shapesPanel.mode(),       cameraPanel.mode(),
                            sceneviewPanel.mode(), intersectionPanel.mode(), interactivePanel.mode(),
                            renderingPanel.mode()};
    for (UIInterface* mode : modes) mode->resize(w, h);
}

GLWindow::~GLWindow() {
    if (theGLWindow == this) theGLWindow = nullptr;
}

void GLWindow::setMode(int id) {
    if (id == currentModeId) return;
    Fl_Double_Window* windows[] = {brushPanel.window,     shapesPanel.window,       cameraPanel.window,
                                   sceneviewPanel.window, intersectionPanel.window, interactivePanel.window,
                                   renderingPanel.window};
    for (Fl_Double_Window* window : windows) window->hide();
    currentModeId = id;
    currentMode = nullptr;
    struct Entry {
        Fl_Double_Window* window;
        UIInterface* mode;
    };
    const Entry entries[] = {
        {brushPanel.window, brushPanel.mode()},         {shapesPanel.window, shapesPanel.mode()},
        {cameraPanel.window, cameraPanel.mode()},       {intersectionPanel.window, intersectionPanel.mode()},
        {sceneviewPanel.window, sceneviewPanel.mode()}, {interactivePanel.window, interactivePanel.mode()},
        {renderingPanel.window, renderingPanel.mode()},
    };
    if (id >= 6 && id <= 12) {
        const Entry& entry = entries[id - 6];
        entry.window->show();
        currentMode = entry.mode;
    }
    requestRedraw();
}

void GLWindow::draw() {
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
