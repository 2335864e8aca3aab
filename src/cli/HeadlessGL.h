#pragma once

#include <string>

// An OpenGL (compatibility profile) context that needs no display: EGL on
// Mesa's surfaceless platform, drawing into a pbuffer of the image size, so
// the scanline renderer's fixed-function drawing and read-back work as in
// the program's canvas.
class HeadlessGL {
public:
    HeadlessGL() = default;
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    // Creates the context and makes it current on this thread; false with a reason in error.
    bool open(int width, int height, std::string& error);
    void close();

private:
    void* display = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
};
