/*
 * Builds the small FLTK window of check boxes, file controls and status text for the interactive
 * mode, and sets the starting scene file. The window is laid out once, in the constructor, at
 * fixed coordinates.
 */
#include "interactive/InteractivePanel.h"

#include "paths/DataPaths.h"
#include "ui/PanelControls.h"
#include "scenemodes/SceneFileControls.h"
#include "scenemodes/SceneTips.h"

InteractivePanel::InteractivePanel() {
    buildWindow();
    sceneFileName = readableDataPath("../data/scenes/quillon.sc");
    ui.panel = this;
}

// An FLTK group deletes its children, so the widgets inside the window must not be deleted
// separately.
InteractivePanel::~InteractivePanel() { delete window; }

void InteractivePanel::buildWindow() {
    window = new Fl_Double_Window(315, 215, "Interactive UI");
    // Lets code that holds only the window get back to this panel.
    window->user_data(this);
    files.addLoadButton(5, 5, scene_tips::load);
    lightingButton = checkButton(115, 5, 85, "Lighting", true);
    lightingButton->tooltip("Redraws the canvas; this mode always draws with the scene's lights");
    interactiveButton = checkButton(210, 5, 95, "Interactive", true);
    interactiveButton->tooltip(scene_tips::flyKeys);
    statusOutput = new StatusOutput(5, 115, 305, 95, "Status");
    statusOutput->tooltip(scene_tips::status);
    ibarButton = checkButton(190, 30, 55, "IBar", false);
    ibarButton->tooltip(scene_tips::ibar);
    helpButton = checkButton(250, 30, 55, "Help", false);
    helpButton->tooltip(scene_tips::help);
    widgetButton = checkButton(5, 60, 80, "Widget", true);
    widgetButton->tooltip(
        "Show the widget on the picked object and let it take the mouse: drag the ball or an arrow to "
        "move, a long rod to turn, a short rod to scale. Shift-click or right-click an object to pick it.");
    followButton = checkButton(95, 60, 145, "Move with widget", true, nullptr);
    // The tooltip below names this key, so change both together.
    followButton->shortcut(FL_CTRL + 'w');
    followButton->tooltip(
        "Apply the widget's drags to the picked object (Ctrl+W); unchecked, only the widget moves");
    files.addReloadControls(5, 30);
    // Until this call, FLTK adds newly created widgets to this window.
    window->end();
    window->resizable(window);
}
