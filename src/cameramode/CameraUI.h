#pragma once

#include <ostream>

#include "ui/UIInterface.h"
#include "camera/Camera.h"
#include "ibar/IBar.h"

class CameraPanel;

// The Camera mode: a fixed test scene seen through a camera driven by scripted
// sequences, held keys or the IBar.
class CameraUI : public UIInterface {
public:
    CameraUI();
    ~CameraUI() override;
    CameraUI(const CameraUI&) = delete;
    CameraUI& operator=(const CameraUI&) = delete;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

    // The chosen test sequence, -1 when the choice shows nothing.
    int sequenceIndex() const;
    // One step of the chosen sequence (the "Next Frame" button and the timer).
    void step();
    // Starts the timer, or lets the pending step be the last.
    void playPause();
    // Whether the timer has a step still to come.
    bool stepPending() const;
    // Writes the camera report for "Print camera".
    void printCamera(std::ostream& out) const;

    CameraPanel* panel = nullptr;
    int frame = 0;
    bool playing = false;
    bool ibarHover = false;
    Camera camera;
    IBar ibar;

private:
    static void playTimeout(void* data);

    // Whether the last press picked a part of the IBar.
    bool ibarGrabbed = false;
};
