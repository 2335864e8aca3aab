#pragma once

#include <string>

#include "camera/Camera.h"

// The Camera mode's scripted test sequences, in the order of its menu.
enum CameraSequence {
    kSequenceFixed = 0,
    kSequenceEyePosition = 1,
    kSequenceFocusPoint = 2,
    kSequenceZoom = 3,
    kSequenceRoll = 4,
    kSequenceNearFar = 5,
    kSequenceKeyboard = 6,
    kSequenceIBar = 7,
};

// The menu's labels, by index.
constexpr int kSequenceCount = 8;
constexpr const char* kSequenceNames[kSequenceCount] = {
    "Fixed Position", "Eye Position", "Focus Point", "Zoom", "Roll", "Near-Far", "Keyboard", "IBar",
};

// The index of a sequence named as the menu does, ignoring case, spaces, '-' and '_'; -1 when none.
int sequenceFromName(const std::string& name);

// Where the Camera mode's camera starts, before any step.
void placeAtStart(Camera& camera);

// Steps in one sweep of the animated sequences; the frame counter wraps here.
constexpr int kSequenceFrames = 250;

// Runs one step of the sequence (an index of the menu, -1 for none) on the camera.
void stepSequence(int sequence, int& frame, Camera& camera, const HeldKeys& keys);

// The "Print camera" text: frame, sequence and the two matrices, row by row.
std::string cameraReport(const Camera& camera, int frame, int sequence);
