/*
 * Keeps the control window's widgets, the scene file name and the interactive mode together in one
 * object that cannot be copied, since the load callback captures this.
 */
#pragma once

#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>

#include "interactive/InteractiveUI.h"
#include "scenemodes/SceneFileControls.h"
#include "ui/StatusOutput.h"

// The "Interactive UI" control window and the mode it drives.
class InteractivePanel {
public:
    InteractivePanel();
    ~InteractivePanel();
    InteractivePanel(const InteractivePanel&) = delete;
    InteractivePanel& operator=(const InteractivePanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    Fl_Check_Button* lightingButton = nullptr;
    Fl_Check_Button* interactiveButton = nullptr;
    StatusOutput* statusOutput = nullptr;
    Fl_Check_Button* ibarButton = nullptr;
    Fl_Check_Button* helpButton = nullptr;
    Fl_Check_Button* widgetButton = nullptr;
    Fl_Check_Button* followButton = nullptr;
    // ui and sceneFileName stay declared above files: members are built in declaration order, and
    // the initializer of files uses both.
    InteractiveUI ui;
    std::string sceneFileName;
    // Load scene, Reload, Auto reload.
    SceneFileControls files{ui.scene, sceneFileName, [this](const std::string& name) { ui.loadScene(name); }};

private:
    void buildWindow();
};
