/*
 * Creates the panel's window and links the contained mode back to it.
 */
#include "camera/CameraPanel.h"

CameraPanel::CameraPanel() {
    window = new Fl_Double_Window(155, 165, "Camera UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

CameraPanel::~CameraPanel() { delete window; }
