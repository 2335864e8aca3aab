#pragma once

#include "app/UIInterface.h"

class CameraPanel;

// Placeholder mode: clears the canvas until the real mode lands.
class CameraUI : public UIInterface {
public:
    CameraPanel* panel = nullptr;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

private:
    int width = 0;
    int height = 0;
};
