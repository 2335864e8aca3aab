#pragma once

#include <FL/Fl_Double_Window.H>

#include "brush/MyBrush.h"

class BrushPanel {
public:
    BrushPanel();
    ~BrushPanel();
    BrushPanel(const BrushPanel&) = delete;
    BrushPanel& operator=(const BrushPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    MyBrush ui;
};
