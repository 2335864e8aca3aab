#include "sceneview/SceneviewPanel.h"

#include "app/GLWindow.h"
#include "app/SceneFileChooser.h"
#include "sceneview/SceneTips.h"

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

SceneviewPanel::~SceneviewPanel() {
    releaseReloadControls(this);
    delete window;
}

void SceneviewPanel::buildWindow() {
    window = new Fl_Double_Window(310, 190, "Sceneview UI");
    window->user_data(this);
    Fl_Button* load = new Fl_Button(5, 5, 100, 25, "Load scene");
    load->callback(loadSceneCallback<SceneviewPanel>);
    load->tooltip(sceneTips::load);
    lightingButton = checkButton(125, 5, "Lighting", true);
    lightingButton->tooltip(sceneTips::lighting);
    interactiveButton = checkButton(210, 5, "Interactive", true);
    interactiveButton->tooltip(sceneTips::flyKeys);
    statusOutput = new StatusOutput(5, 85, 300, 100, "Status");
    statusOutput->tooltip(sceneTips::status);
    ibarButton = checkButton(190, 30, "IBar", true);
    ibarButton->tooltip(sceneTips::ibar);
    helpButton = checkButton(250, 30, "Help", false);
    helpButton->tooltip(sceneTips::help);
    addReloadControls(this, 5, 30);
    window->end();
    window->resizable(window);
}
