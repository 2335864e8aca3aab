#pragma once

// The flying keys held down at one moment. The mode reads them from the keyboard
// and hands them over as plain values, so the camera knows no toolkit.
struct HeldKeys {
    bool forward = false;    // w
    bool back = false;       // s
    bool left = false;       // a
    bool right = false;      // d
    bool up = false;         // Up arrow
    bool down = false;       // Down arrow
    bool turnLeft = false;   // Left arrow
    bool turnRight = false;  // Right arrow
    bool tiltUp = false;     // Page Up
    bool tiltDown = false;   // Page Down
};
