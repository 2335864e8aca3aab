/*
 * Maps keyboard state to movement flags; heldKeysFrom takes the key test as a function, and
 * readHeldKeys supplies FLTK's.
 */
#include "ui/Keyboard.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

HeldKeys heldKeysFrom(const std::function<bool(int key)>& isDown) {
    HeldKeys keys;
    keys.forward = isDown('w');
    keys.back = isDown('s');
    keys.left = isDown('a');
    keys.right = isDown('d');
    keys.up = isDown(FL_Up);
    keys.down = isDown(FL_Down);
    keys.turnLeft = isDown(FL_Left);
    keys.turnRight = isDown(FL_Right);
    keys.tiltUp = isDown(FL_Page_Up);
    keys.tiltDown = isDown(FL_Page_Down);
    return keys;
}

HeldKeys readHeldKeys() {
    // get_key asks for the key's present state, not the current event's.
    return heldKeysFrom([](int key) { return Fl::get_key(key) != 0; });
}
