#pragma once

#include <string>

// An OpenGL (compatibility profile) context that needs no display: EGL on
// Mesa's surfaceless platform. The scanline renderer draws into its own
// framebuffer object; without those the pbuffer takes the image size.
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
    bool makeCurrentWithSurface(void* config, int width, int height);

    void* display = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
};
