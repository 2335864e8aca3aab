#pragma once

#include "app/UIInterface.h"

class BrushPanel;

// Placeholder mode: clears the canvas until the real mode lands.
class MyBrush : public UIInterface {
public:
    BrushPanel* panel = nullptr;

    void resize(int width, int height) override;
    void draw() override;
    int handle(int event) override;

private:
    int width = 0;
    int height = 0;
};
