#pragma once

#include <FL/Fl_Check_Button.H>

// The callback of controls that change only what the canvas shows.
void redrawCallback(Fl_Widget*, void*);

// A check button 25 pixels high at (x, y). w takes in the label, so every redraw of the
// button draws all of it. Without a callback the button is only read when the mode next
// handles an event.
Fl_Check_Button* checkButton(int x, int y, int w, const char* label, bool checked,
                             Fl_Callback* callback = redrawCallback);
