#pragma once

class Fl_Gl_Window;

// The shell's canvas, set by the shell once it exists; modes use it only to give it the
// keyboard focus or to draw into its context, and never include the shell for it.
extern Fl_Gl_Window* theGLWindow;
extern int redrawCountdown;

// The one way to ask for the canvas to be redrawn: now and once more shortly after.
void requestRedraw();
void redrawTimeout(void*);
