#pragma once

#include "app/UIInterface.h"

class RenderingPanel;

// Placeholder mode: clears the canvas until the real mode lands.
class RenderingUI : public UIInterface {
public:
    RenderingPanel* panel = nullptr;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

private:
    int width = 0;
    int height = 0;
};
