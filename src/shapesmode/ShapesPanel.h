#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Slider.H>

#include "shapesmode/ShapesUI.h"

// The "Shapes UI" control window and the mode it drives.
class ShapesPanel {
public:
    ShapesPanel();
    ~ShapesPanel();
    ShapesPanel(const ShapesPanel&) = delete;
    ShapesPanel& operator=(const ShapesPanel&) = delete;

    UIInterface* mode() { return &ui; }

    Fl_Double_Window* window = nullptr;
    Fl_Choice* shapeType = nullptr;
    Fl_Choice* displayStyle = nullptr;
    Fl_Value_Slider* xRotation = nullptr;
    Fl_Value_Slider* yRotation = nullptr;
    Fl_Value_Input* firstParameter = nullptr;
    Fl_Value_Input* secondParameter = nullptr;
    ShapesUI ui;
    // Tells the user when a tessellation was too fine to build as typed.
    Fl_Box* notice = nullptr;

private:
    void build();
};
