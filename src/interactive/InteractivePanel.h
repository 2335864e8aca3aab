#pragma once

#include <FL/Fl_Double_Window.H>

#include "interactive/InteractiveUI.h"

class InteractivePanel {
public:
    InteractivePanel();
    ~InteractivePanel();
    InteractivePanel(const InteractivePanel&) = delete;
    InteractivePanel& operator=(const InteractivePanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    InteractiveUI ui;
};
