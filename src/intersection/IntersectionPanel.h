/*
 * Bundles the control window's widget pointers with the IntersectionUI mode that reads them while
 * drawing. The mode is a value member, so the pointer returned by mode() is valid just as long as
 * the panel lives. The widget pointers start null and must be set before the mode draws.
 */
#pragma once

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Slider.H>

#include "intersection/IntersectionUI.h"

// The "Intersection UI" control window and the mode it drives.
class IntersectionPanel {
public:
    IntersectionPanel();
    ~IntersectionPanel();
    IntersectionPanel(const IntersectionPanel&) = delete;
    IntersectionPanel& operator=(const IntersectionPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    Fl_Choice* objectType = nullptr;
    Fl_Value_Slider* atX = nullptr;
    Fl_Value_Slider* atY = nullptr;
    Fl_Value_Slider* atZ = nullptr;
    Fl_Value_Slider* vecTheta = nullptr;
    Fl_Value_Slider* vecPhi = nullptr;
    Fl_Value_Slider* viewRotation = nullptr;
    Fl_Value_Slider* viewHeight = nullptr;
    Fl_Check_Button* showGrid = nullptr;
    Fl_Check_Button* showRay = nullptr;
    Fl_Check_Button* showRayShadow = nullptr;
    Fl_Value_Input* seed = nullptr;
    IntersectionUI ui;

private:
    void build();
};
