#pragma once

// Tooltips of the controls that move a camera, shared by the modes that have them.
namespace camera_tips {

inline const char* const ibar =
    "Show the IBar and let it take the mouse: drag its parts to turn, move and zoom the camera "
    "(Help names each part)";
inline const char* const help = "Label the parts of the IBar with what dragging them does";

}  // namespace camera_tips
