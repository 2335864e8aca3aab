#include "sceneview/SceneviewPanel.h"

SceneviewPanel::SceneviewPanel() {
    window = new Fl_Double_Window(310, 165, "Sceneview UI");
    window->user_data(this);
    window->end();
    ui.panel = this;
}

SceneviewPanel::~SceneviewPanel() { delete window; }
