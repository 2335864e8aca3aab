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

// Steps in one sweep of the animated sequences; the frame counter wraps here.
constexpr int kSequenceFrames = 250;

// Runs one step of the sequence (an index of the menu, -1 for none) on the camera.
void stepSequence(int sequence, int& frame, Camera& camera, const HeldKeys& keys);

// The "Print camera" text: frame, sequence and the two matrices, row by row.
std::string cameraReport(const Camera& camera, int frame, int sequence);
