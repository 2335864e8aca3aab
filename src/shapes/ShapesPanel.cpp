/*
 * Creates the window, links it and the mode to the panel, and deletes it.
 */
#include "shapes/ShapesPanel.h"

ShapesPanel::ShapesPanel() {
    window = new Fl_Double_Window(395, 145, "Shapes UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

ShapesPanel::~ShapesPanel() { delete window; }
