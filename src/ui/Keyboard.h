#pragma once

#include <functional>

#include "camera/HeldKeys.h"

// The flying keys among those isDown reports held (FLTK key codes).
HeldKeys heldKeysFrom(const std::function<bool(int key)>& isDown);
// The flying keys held on the keyboard now.
HeldKeys readHeldKeys();
