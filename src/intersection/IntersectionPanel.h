#pragma once

#include <FL/Fl_Double_Window.H>

#include "intersection/IntersectionUI.h"

class IntersectionPanel {
public:
    IntersectionPanel();
    ~IntersectionPanel();
    IntersectionPanel(const IntersectionPanel&) = delete;
    IntersectionPanel& operator=(const IntersectionPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    IntersectionUI ui;
};
