#include "sceneview/SceneviewPanel.h"

#include "ui/Redraw.h"
#include "ui/SceneFileChooser.h"

namespace {

void redrawCallback(Fl_Widget*, void*) { requestRedraw(); }

Fl_Check_Button* checkButton(int x, int y, const char* label, bool checked) {
    Fl_Check_Button* button = new Fl_Check_Button(x, y, 25, 25, label);
    button->down_box(FL_DOWN_BOX);
    button->value(checked ? 1 : 0);
    button->callback(redrawCallback);
    return button;
}

}  // namespace

SceneviewPanel::SceneviewPanel() {
    buildWindow();
    sceneFileName = "../data/scenes/quillon.sc";
    ui.panel = this;
}

SceneviewPanel::~SceneviewPanel() { delete window; }

void SceneviewPanel::buildWindow() {
    window = new Fl_Double_Window(310, 165, "Sceneview UI");
    window->user_data(this);
    Fl_Button* load = new Fl_Button(5, 5, 100, 25, "Load scene");
    load->callback(loadSceneCallback<SceneviewPanel>);
    lightingButton = checkButton(125, 5, "Lighting", true);
    interactiveButton = checkButton(210, 5, "Interactive", true);
    statusOutput = new StatusOutput(5, 60, 300, 100, "Status");
    ibarButton = checkButton(210, 30, "IBar", true);
    helpButton = checkButton(260, 30, "Help", false);
    window->end();
    window->resizable(window);
}
