#pragma once

#include <FL/Fl_Double_Window.H>

#include "sceneview/SceneviewUI.h"

class SceneviewPanel {
public:
    SceneviewPanel();
    ~SceneviewPanel();
    SceneviewPanel(const SceneviewPanel&) = delete;
    SceneviewPanel& operator=(const SceneviewPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    SceneviewUI ui;
};
