#pragma once

#include <FL/Enumerations.H>

// The contract between the canvas and every mode object.
class UIInterface {
public:
    virtual ~UIInterface() = default;

    // The canvas size; called once, before any GL context exists.
    virtual void resize(int width, int height) = 0;
    // Draws the whole canvas; the canvas's GL context is current.
    virtual void draw() = 0;
    // One FLTK event sent to the canvas; non-zero means it was used.
    virtual int handle(int event) = 0;
    virtual Fl_Color textColor();

    // Both push all GL attributes; a mode that wants them back pops once.
    void setup2DDrawing(float red, float green, float blue, int width, int height);
    void setup3DDrawing(float red, float green, float blue, int width, int height, bool headLight);
};
