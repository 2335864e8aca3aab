#include "brush/BrushPanel.h"

BrushPanel::BrushPanel() {
    window = new Fl_Double_Window(480, 220, "Brush UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

BrushPanel::~BrushPanel() { delete window; }
