/*
 * Ties a control window to the RenderingUI behind it; both point back to the panel, so copying is
 * barred.
 */
#pragma once

#include <FL/Fl_Double_Window.H>

#include "rendering/RenderingUI.h"

class RenderingPanel {
public:
    RenderingPanel();
    ~RenderingPanel();
    RenderingPanel(const RenderingPanel&) = delete;
    RenderingPanel& operator=(const RenderingPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    RenderingUI ui;
};
