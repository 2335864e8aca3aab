/*
 * Schedules canvas redraws through FLTK timeouts, so a request returns before anything is drawn.
 */
#include "ui/Redraw.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>

Fl_Gl_Window* theGLWindow = nullptr;
int redrawCountdown = 2;

void requestRedraw() {
    redrawCountdown = 2;
    Fl::add_timeout(0.0, redrawTimeout, nullptr);
}

void redrawTimeout(void*) {
    if (theGLWindow && redrawCountdown > 0) {
        theGLWindow->redraw();
        Fl::repeat_timeout(0.05, redrawTimeout, nullptr);
    }
}
