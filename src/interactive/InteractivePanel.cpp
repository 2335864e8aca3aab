#include "interactive/InteractivePanel.h"

InteractivePanel::InteractivePanel() {
    window = new Fl_Double_Window(315, 190, "Interactive UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

InteractivePanel::~InteractivePanel() { delete window; }
