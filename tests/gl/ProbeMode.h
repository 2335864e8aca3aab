#pragma once

#include "ui/UIInterface.h"

// A mode with nothing of its own: tests call the drawing set-up every mode inherits.
class ProbeMode : public UIInterface {
public:
    void resize(int, int) override {}
    void draw() override {}
    int handle(int) override { return 0; }
};
