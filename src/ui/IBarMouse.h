#pragma once

#include "ibar/IBar.h"

// Hands one canvas event to the IBar as the Camera and Sceneview modes share it:
// a press grabs a part, drags move only a grabbed part, a release ends the drag
// and moves update the hover highlight. Returns non-zero for the mouse events.
int handleIBarMouse(IBar& ibar, int event, bool& grabbed, bool& hover);
