/*
 * Holds tooltip texts as inline constants, so source files that include the header share the same
 * pointers and no separate definition is needed.
 */
#pragma once

// Tooltips shared by the control windows of the scene modes.
namespace sceneTips {

inline const char* const load = "Choose a scene file (.sc) and load it";
inline const char* const lighting =
    "Draw with the scene's lights and materials; unchecked, a white wireframe on black";
// Adjacent literals join into one string, so each piece but the last must end in its own space.
inline const char* const flyKeys =
    "Fly the camera with held keys while the mouse is over the canvas: W and S forward and back, "
    "A and D left and right, Up and Down arrows up and down, Left and Right arrows turn, "
    "Page Up and Page Down tilt";
inline const char* const ibar =
    "Show the IBar and let it take the mouse: drag its parts to turn, move and zoom the camera "
    "(Help names each part)";
inline const char* const help = "Label the parts of the IBar with what dragging them does";
inline const char* const status =
    "What the last load did; click it, then Ctrl+A and Ctrl+C to copy the text";

}  // namespace sceneTips
