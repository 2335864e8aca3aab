#include "interactive/InteractivePanel.h"

#include "ui/Redraw.h"
#include "ui/SceneFileChooser.h"

namespace {

void redrawCallback(Fl_Widget*, void*) { requestRedraw(); }

// Without a callback the button is only read when the mode next handles an event.
Fl_Check_Button* checkButton(int x, int y, const char* label, bool checked, Fl_Callback* callback) {
    Fl_Check_Button* button = new Fl_Check_Button(x, y, 25, 25, label);
    button->down_box(FL_DOWN_BOX);
    button->value(checked ? 1 : 0);
    if (callback) button->callback(callback);
    return button;
}

}  // namespace

InteractivePanel::InteractivePanel() {
    buildWindow();
    sceneFileName = "../data/scenes/quillon.sc";
    ui.panel = this;
}

InteractivePanel::~InteractivePanel() { delete window; }

void InteractivePanel::buildWindow() {
    window = new Fl_Double_Window(315, 190, "Interactive UI");
    window->user_data(this);
    Fl_Button* load = new Fl_Button(5, 5, 100, 25, "Load scene");
    load->callback(loadSceneCallback<InteractivePanel>);
    lightingButton = checkButton(115, 5, "Lighting", true, redrawCallback);
    interactiveButton = checkButton(210, 5, "Interactive", true, redrawCallback);
    statusOutput = new StatusOutput(5, 90, 305, 95, "Status");
    ibarButton = checkButton(210, 30, "IBar", false, redrawCallback);
    helpButton = checkButton(255, 30, "Help", false, redrawCallback);
    widgetButton = checkButton(108, 60, "Widget", true, redrawCallback);
    followButton = checkButton(183, 60, "Move with widget", true, nullptr);
    followButton->shortcut(FL_CTRL + 'w');
    window->end();
    window->resizable(window);
}
