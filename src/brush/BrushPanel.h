#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Value_Slider.H>

#include "brush/MyBrush.h"

// The "Brush UI" control window and the Brush mode it drives.
class BrushPanel {
public:
    BrushPanel();
    ~BrushPanel();
    BrushPanel(const BrushPanel&) = delete;
    BrushPanel& operator=(const BrushPanel&) = delete;

    UIInterface* mode() { return &myBrush; }

    // Shows the slider colour in the preview box.
    void updatePreview();

    Fl_Double_Window* window = nullptr;
    Fl_Choice* brushTypeChoice = nullptr;
    Fl_Value_Slider* radiusSlider = nullptr;
    Fl_Value_Slider* flowSlider = nullptr;
    Fl_Choice* toolChoice = nullptr;
    Fl_Choice* filterChoice = nullptr;
    Fl_Value_Slider* redSlider = nullptr;
    Fl_Value_Slider* greenSlider = nullptr;
    Fl_Value_Slider* blueSlider = nullptr;
    Fl_Box* previewBox = nullptr;
    Fl_Button* undoButton = nullptr;
    Fl_Button* redoButton = nullptr;
    MyBrush myBrush;
};
