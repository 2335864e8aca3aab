#pragma once

#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Output.H>

#include "paths/DataPaths.h"
#include "renderingmode/RenderingUI.h"
#include "scenemodes/SceneFileControls.h"
#include "ui/StatusOutput.h"

// The "Rendering UI" control window and the Rendering mode it drives.
class RenderingPanel {
public:
    RenderingPanel();
    ~RenderingPanel();
    RenderingPanel(const RenderingPanel&) = delete;
    RenderingPanel& operator=(const RenderingPanel&) = delete;

    UIInterface* mode() { return &ui; }
    // Shows the controls of the chosen Render Type only (Exposure and View: physical).
    void showTypeControls();
    // Load scene and Reload are off while a render runs, their tooltips saying why.
    void lockLoading(bool locked);

    Fl_Double_Window* window = nullptr;
    Fl_Button* load = nullptr;
    StatusOutput* status = nullptr;
    Fl_Choice* renderType = nullptr;
    Fl_Value_Input* width = nullptr;
    Fl_Value_Input* height = nullptr;
    Fl_Progress* progress = nullptr;
    Fl_Value_Output* time = nullptr;
    Fl_Button* start = nullptr;
    Fl_Button* save = nullptr;
    Fl_Input* samples = nullptr;
    Fl_Choice* antiAliasing = nullptr;
    Fl_Check_Button* renderOnReload = nullptr;
    Fl_Value_Input* exposure = nullptr;  // physical: stops
    Fl_Choice* view = nullptr;           // physical: standard or filmic
    RenderingUI ui;
    std::string sceneFileName = readableDataPath("../data/scenes/quillon.sc");
    std::string imageFileName = writableDataPath("../data/render.png");
    bool reloadWasActive = false;
    const char* reloadTip = nullptr;
    // Load scene, Reload, Auto reload; no load while a render runs.
    SceneFileControls files{ui.scene, sceneFileName, [this](const std::string& name) { ui.loadScene(name); },
                            [this] { return ui.loadRefused(); }};
};
