/*
 * Constant tooltip texts; FLTK widgets keep a tooltip's pointer without copying the text, so
 * string literals, which last for the whole run, suit them.
 */
#pragma once

#include "camera/CameraTips.h"

// Tooltips shared by the control windows of the scene modes.
namespace scene_tips {

inline const char* const load = "Choose a scene file (.sc) and load it";
inline const char* const lighting =
    "Draw with the scene's lights and materials; unchecked, a white wireframe on black";
inline const char* const flyKeys =
    "Fly the camera with held keys while the canvas has the mouse: W and S forward and back, "
    "A and D left and right, Up and Down arrows up and down, Left and Right arrows turn, "
    "Page Up and Page Down tilt";
// This and the next tip refer to the camera tips, so their wording is changed there.
inline const char* const ibar = camera_tips::ibar;
inline const char* const help = camera_tips::help;
inline const char* const status = "What the last load did; click it, then Ctrl+A and Ctrl+C to copy the text";

}  // namespace scene_tips
