/*
 * Pairs the mode with a window the panel deletes; mode() points into the panel, which must outlive
 * its users.
 */
#pragma once

#include <FL/Fl_Double_Window.H>

#include "camera/CameraUI.h"

class CameraPanel {
public:
    CameraPanel();
    ~CameraPanel();
    CameraPanel(const CameraPanel&) = delete;
    CameraPanel& operator=(const CameraPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    CameraUI ui;
};
