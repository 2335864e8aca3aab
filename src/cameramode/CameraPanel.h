#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>

#include "cameramode/CameraUI.h"

// The "Camera UI" control window: the test sequence, playback and the camera report.
class CameraPanel {
public:
    CameraPanel();
    ~CameraPanel();
    CameraPanel(const CameraPanel&) = delete;
    CameraPanel& operator=(const CameraPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    Fl_Choice* sequenceChoice = nullptr;
    Fl_Button* playButton = nullptr;
    CameraUI ui;
};
