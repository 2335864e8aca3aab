#include "rendering/RenderingPanel.h"

RenderingPanel::RenderingPanel() {
    window = new Fl_Double_Window(310, 250, "Rendering UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

RenderingPanel::~RenderingPanel() { delete window; }
