#pragma once

#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>

#include "scenemodes/SceneFileControls.h"
#include "sceneview/SceneviewUI.h"
#include "ui/StatusOutput.h"

// The "Sceneview UI" control window and the mode it drives.
class SceneviewPanel {
public:
    SceneviewPanel();
    ~SceneviewPanel();
    SceneviewPanel(const SceneviewPanel&) = delete;
    SceneviewPanel& operator=(const SceneviewPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    Fl_Check_Button* lightingButton = nullptr;
    Fl_Check_Button* interactiveButton = nullptr;
    StatusOutput* statusOutput = nullptr;
    Fl_Check_Button* ibarButton = nullptr;
    Fl_Check_Button* helpButton = nullptr;
    SceneviewUI ui;
    // Seeds the file chooser; nothing is loaded at start-up.
    std::string sceneFileName;
    // Load scene, Reload, Auto reload.
    SceneFileControls files{ui.scene, sceneFileName, [this](const std::string& name) { ui.loadScene(name); }};

private:
    void buildWindow();
};
