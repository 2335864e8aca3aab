/*
 * Sets up an OpenGL context through EGL without a window. open() takes the display, binds desktop
 * OpenGL, picks a configuration, creates the context and makes it current on a 1x1 pbuffer; only
 * then can it ask the driver about framebuffer objects and, without them, change to a pbuffer of
 * the full size. Each handle is stored as soon as it exists, so close() can release whatever a
 * failed step leaves behind.
 */
#include "cli/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <GL/gl.h>

#include <cstring>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace {

// Matches whole names in a space-separated list: a hit inside a longer name, such as one going on
// with "_multisample", is passed over and the search continues. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay surfacelessDisplay() {
    // Asked of EGL_NO_DISPLAY, this gives the client extensions, or null where EGL has none to
    // tell, which hasExtension takes.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// Needs a current context, since glGetString has nothing to report without one. Framebuffer
// objects are core from OpenGL 3.0, so "4.6 ..." passes on its first digit and "2.1 ..." depends
// on the extension list.
bool hasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && version[0] >= '3' && version[0] <= '9') return true;
    return hasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                        "GL_ARB_framebuffer_object");
}

}  // namespace

HeadlessGL::~HeadlessGL() { close(); }

bool HeadlessGL::open(int width, int height, std::string& error) {
    close();
    EGLDisplay dpy = surfacelessDisplay();
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        error = "no off-screen OpenGL: EGL's surfaceless platform is not available";
        return false;
    }
    display = dpy;
    // Must come before eglCreateContext, which creates a context for the bound API; EGL starts out
    // with OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "no off-screen OpenGL: EGL offers no desktop OpenGL";
        close();
        return false;
    }
    // clang-format off
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24,
                                       EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the look at count.
    if (!eglChooseConfig(dpy, configAttributes, &config, 1, &count) || count < 1) {
        error = "no off-screen OpenGL: no RGB pbuffer configuration with a depth buffer";
        close();
        return false;
    }
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) {
        error = "no off-screen OpenGL context";
        close();
        return false;
    }
    context = ctx;
    // The scanline renderer draws into a framebuffer object of the image size
    // when the driver has them; the pbuffer then only anchors the context.
    if (!makeCurrentWithSurface(config, 1, 1)) {
        error = "cannot make the off-screen OpenGL context current";
        close();
        return false;
    }
    if (!hasFramebufferObjects() && !makeCurrentWithSurface(config, width, height)) {
        error = "no off-screen OpenGL surface of " + std::to_string(width) + "x" + std::to_string(height);
        close();
        return false;
    }
    return true;
}

bool HeadlessGL::makeCurrentWithSurface(void* config, int width, int height) {
    EGLDisplay dpy = display;
    // The old pbuffer is unbound first, as EGL puts off destroying a surface that is still
    // current. The null keeps close() from destroying it again if the new one fails.
    if (surface) {
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(dpy, surface);
        surface = nullptr;
    }
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface pbuffer = eglCreatePbufferSurface(dpy, static_cast<EGLConfig>(config), attributes);
    if (pbuffer == EGL_NO_SURFACE) return false;
    surface = pbuffer;
    return eglMakeCurrent(dpy, pbuffer, pbuffer, context) == EGL_TRUE;
}

void HeadlessGL::close() {
    // Makes a second call, or one on an object that was not opened, do nothing; open() and the
    // destructor both rely on this.
    if (!display) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context) eglDestroyContext(display, context);
    if (surface) eglDestroySurface(display, surface);
    // No eglTerminate: it unloads the driver, and the process ends soon after anyway.
    // Leak checkers also lose the driver's name for its allocations once it is gone.
    display = context = surface = nullptr;
}
