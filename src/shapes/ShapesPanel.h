/*
 * Ties a window to its mode; copying is disabled because the destructor deletes the window.
 */
#pragma once

#include <FL/Fl_Double_Window.H>

#include "shapes/ShapesUI.h"

class ShapesPanel {
public:
    ShapesPanel();
    ~ShapesPanel();
    ShapesPanel(const ShapesPanel&) = delete;
    ShapesPanel& operator=(const ShapesPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    ShapesUI ui;
};
