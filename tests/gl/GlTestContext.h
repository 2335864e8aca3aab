#pragma once

#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

// A real GL context for tests: a small mapped FLTK GL window on the test
// display (the test command provides Xvfb). Draw, then read pixels back.
class GlTestContext {
public:
    explicit GlTestContext(int width = 800, int height = 600) : window(0, 0, width, height) {
        window.mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
        window.show();
        for (int i = 0; i < 200 && !window.shown(); ++i) Fl::wait(0.01);
        Fl::flush();
        window.make_current();
    }
    ~GlTestContext() { window.hide(); }

    // Rows bottom first, RGB bytes, as glReadPixels gives them.
    std::vector<unsigned char> readPixels() const {
        std::vector<unsigned char> pixels(3 * static_cast<size_t>(window.w()) * window.h());
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, window.w(), window.h(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    // The pixel at (x, y) with y from the bottom.
    const unsigned char* at(const std::vector<unsigned char>& pixels, int x, int y) const {
        return &pixels[3 * (static_cast<size_t>(y) * window.w() + x)];
    }
    int width() const { return window.w(); }
    int height() const { return window.h(); }

private:
    class Window : public Fl_Gl_Window {
    public:
        Window(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {}
        void draw() override {}
    };
    Window window;
};
