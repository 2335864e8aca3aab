/*
 * Lays out the control window, with the file controls supplying the load and reload buttons, and
 * gives the mode a pointer back to the panel once the widgets exist.
 */
#include "sceneview/SceneviewPanel.h"

#include "paths/DataPaths.h"
#include "ui/PanelControls.h"
#include "scenemodes/SceneFileControls.h"
#include "scenemodes/SceneTips.h"

SceneviewPanel::SceneviewPanel() {
    buildWindow();
    // files holds a reference to this string, so a name set after buildWindow still seeds the
    // chooser.
    sceneFileName = readableDataPath("../data/scenes/quillon.sc");
    ui.panel = this;
}

// Deleting the window deletes its child widgets; files is destroyed afterwards, and its destructor
// uses no button.
SceneviewPanel::~SceneviewPanel() { delete window; }

void SceneviewPanel::buildWindow() {
    window = new Fl_Double_Window(310, 190, "Sceneview UI");
    window->user_data(this);
    files.addLoadButton(5, 5, scene_tips::load);
    lightingButton = checkButton(125, 5, 85, "Lighting", true);
    lightingButton->tooltip(scene_tips::lighting);
    interactiveButton = checkButton(210, 5, 95, "Interactive", true);
    interactiveButton->tooltip(scene_tips::flyKeys);
    statusOutput = new StatusOutput(5, 85, 300, 100, "Status");
    statusOutput->tooltip(scene_tips::status);
    ibarButton = checkButton(190, 30, 55, "IBar", true);
    ibarButton->tooltip(scene_tips::ibar);
    helpButton = checkButton(250, 30, 55, "Help", false);
    helpButton->tooltip(scene_tips::help);
    files.addReloadControls(5, 30);
    window->end();
    window->resizable(window);
}
