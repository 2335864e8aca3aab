/*
 * Builds the FLTK control window for the Camera mode and passes its button presses on to the
 * CameraUI the panel owns. The callbacks find that object through the window's user data, while
 * CameraUI reads the chosen sequence back through its panel pointer. No choice is stored twice:
 * the menu's callback merely asks for a redraw.
 */
#include "cameramode/CameraPanel.h"

#include <iostream>

#include <FL/Fl_Menu_Item.H>

#include "camera/CameraSequence.h"
#include "ui/Redraw.h"

namespace {
// Relies on the widget's nearest enclosing window being the panel's own; a button put inside a
// nested window would find the wrong user data.
CameraUI& uiOf(Fl_Widget* widget) { return static_cast<CameraPanel*>(widget->window()->user_data())->ui; }

void sequenceChosen(Fl_Widget*, void*) { requestRedraw(); }
void playPausePressed(Fl_Widget* widget, void*) { uiOf(widget).playPause(); }
void nextFramePressed(Fl_Widget* widget, void*) { uiOf(widget).step(); }
void printCameraPressed(Fl_Widget* widget, void*) { uiOf(widget).printCamera(std::cout); }

// A row's position is the sequence index CameraUI uses, so the order must match kSequenceNames.
// FLTK keeps a pointer to this table instead of copying it, and the null row ends it.
Fl_Menu_Item sequenceMenu[] = {
    {kSequenceNames[0], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[1], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[2], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[3], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[4], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[5], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[6], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {kSequenceNames[7], 0, sequenceChosen, nullptr, 0, FL_NORMAL_LABEL, 0, 14, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};
}  // namespace

CameraPanel::CameraPanel() {
    // Widgets created from here until end() become children of this window.
    window = new Fl_Double_Window(155, 165, "Camera UI");
    window->user_data(this);

    sequenceChoice = new Fl_Choice(5, 25, 145, 30, "Test Sequence");
    sequenceChoice->align(FL_ALIGN_TOP_LEFT);
    sequenceChoice->down_box(FL_BORDER_BOX);
    sequenceChoice->menu(sequenceMenu);
    sequenceChoice->value(0);
    sequenceChoice->tooltip(
        "The camera test shown on the canvas. Keyboard: click the canvas, then hold keys to fly: W and S "
        "forward and back, A and D left and right, Up and Down arrows up and down, Left and Right arrows "
        "turn, Page Up and Page Down tilt. IBar: drag the IBar's parts to move the camera.");

    playButton = new Fl_Button(10, 70, 135, 25, "Play / Pause");
    // FLTK flips the toggle itself, apart from CameraUI's playing flag; the two agree as long as
    // playPause is called from this button alone.
    playButton->type(FL_TOGGLE_BUTTON);
    playButton->callback(playPausePressed);
    playButton->tooltip("Play or pause the chosen test sequence");

    Fl_Button* nextButton = new Fl_Button(10, 100, 135, 25, "Next Frame");
    nextButton->callback(nextFramePressed);
    nextButton->tooltip("Show the next frame of the sequence");

    Fl_Button* printButton = new Fl_Button(10, 135, 135, 25, "Print camera");
    printButton->callback(printCameraPressed);
    printButton->tooltip("Print the camera's values and matrices on standard output");

    window->resizable(window);
    window->end();
    // Until this is set, sequenceIndex gives -1.
    ui.panel = this;
}

// Deleting the window deletes its child widgets too. The ui member goes afterwards, and its
// destructor touches none of them.
CameraPanel::~CameraPanel() { delete window; }
