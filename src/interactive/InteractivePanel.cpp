#include "interactive/InteractivePanel.h"

#include "ui/Redraw.h"
#include "scenemodes/SceneFileControls.h"
#include "scenemodes/SceneTips.h"

namespace {

void redrawCallback(Fl_Widget*, void*) { requestRedraw(); }

// Without a callback the button is only read when the mode next handles an event.
// w takes in the label, so every redraw of the button draws all of it.
Fl_Check_Button* checkButton(int x, int y, int w, const char* label, bool checked, Fl_Callback* callback) {
    Fl_Check_Button* button = new Fl_Check_Button(x, y, w, 25, label);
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
    window = new Fl_Double_Window(315, 215, "Interactive UI");
    window->user_data(this);
    files.addLoadButton(5, 5, scene_tips::load);
    lightingButton = checkButton(115, 5, 85, "Lighting", true, redrawCallback);
    lightingButton->tooltip("Redraws the canvas; this mode always draws with the scene's lights");
    interactiveButton = checkButton(210, 5, 95, "Interactive", true, redrawCallback);
    interactiveButton->tooltip(scene_tips::flyKeys);
    statusOutput = new StatusOutput(5, 115, 305, 95, "Status");
    statusOutput->tooltip(scene_tips::status);
    ibarButton = checkButton(190, 30, 55, "IBar", false, redrawCallback);
    ibarButton->tooltip(scene_tips::ibar);
    helpButton = checkButton(250, 30, 55, "Help", false, redrawCallback);
    helpButton->tooltip(scene_tips::help);
    widgetButton = checkButton(5, 60, 80, "Widget", true, redrawCallback);
    widgetButton->tooltip(
        "Show the widget on the picked object and let it take the mouse: drag the ball or an arrow to "
        "move, a long rod to turn, a short rod to scale. Shift-click or right-click an object to pick it.");
    followButton = checkButton(95, 60, 145, "Move with widget", true, nullptr);
    followButton->shortcut(FL_CTRL + 'w');
    followButton->tooltip(
        "Apply the widget's drags to the picked object (Ctrl+W); unchecked, only the widget moves");
    files.addReloadControls(5, 30);
    window->end();
    window->resizable(window);
}
