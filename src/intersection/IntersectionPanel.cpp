#include "intersection/IntersectionPanel.h"

IntersectionPanel::IntersectionPanel() {
    window = new Fl_Double_Window(420, 265, "Intersection UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

IntersectionPanel::~IntersectionPanel() { delete window; }
