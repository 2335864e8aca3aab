#include "interactive/InteractivePanel.h"

#include <FL/Fl_File_Chooser.H>

#include "app/GLWindow.h"

namespace {

InteractivePanel* panelOf(Fl_Widget* widget) {
    return static_cast<InteractivePanel*>(widget->window()->user_data());
}

void loadSceneCallback(Fl_Widget* widget, void*) {
    InteractivePanel* panel = panelOf(widget);
    const char* chosen = fl_file_chooser("Scene name?", "*.sc", panel->sceneFileName.c_str(), 0);
    if (chosen) {
        const std::string name = chosen;  // the chooser reuses its buffer
        panel->ui.loadScene(name);
        panel->sceneFileName = name;
    }
    requestRedraw();
}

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
    load->callback(loadSceneCallback);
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
