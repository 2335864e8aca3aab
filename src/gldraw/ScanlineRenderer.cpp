/*
 * Renders a scene with fixed-function OpenGL and copies the pixels into the caller's buffer.
 * renderScanline checks its input and reports progress around drawScanlineImage, which picks a
 * target, sets the GL state, draws through drawScene and reads the result back. OffscreenTarget
 * binds a framebuffer object for that whole span, or stays inactive so the same calls reach the
 * window's back buffer. A GL context must be current throughout.
 */
#include "gldraw/ScanlineRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "gldraw/SceneDraw.h"
#include "scene/Scene.h"

namespace {

// Looks at the first digit of the version alone: "3.3" passes at once, while "2.1" still passes if
// the driver lists the extension. Without a version or extension string the answer is no.
bool hasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && version[0] >= '3' && version[0] <= '9') return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object");
}

// An off-screen colour and depth target of the image size, bound while it
// lives, so the image may be larger than the canvas. When the driver cannot
// make one, drawing goes to the current window's back buffer instead.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) {
        if (!hasFramebufferObjects()) return;
        GLint maxSize = 0, maxViewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
        // Each early return leaves framebuffer at 0, so active() is false and the destructor has
        // nothing to undo.
        if (width > maxSize || height > maxSize || width > maxViewport[0] || height > maxViewport[1]) return;
        // Saved before the new framebuffer is bound, so release() can put the caller's binding
        // back.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        // The driver may refuse this combination of attachments; releasing here restores the
        // earlier binding, and drawing falls back to the window.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) release();
    }
    ~OffscreenTarget() { release(); }
    // A copy would delete the same GL names a second time.
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool active() const { return framebuffer != 0; }

private:
    void release() {
        // Makes a second call harmless: after a failed constructor check the destructor calls this
        // again.
        if (!framebuffer) return;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        framebuffer = 0;
    }

    GLint previous = 0;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

void drawScanlineImage(Scene& scene, int width, int height, unsigned char* buffer) {
    // Must come before loadCameraMatrices below, which loads the projection of the camera sized
    // here.
    scene.setImageSize(width, height);
    // Lives to the end of the function, so its framebuffer is still bound when glReadPixels runs.
    OffscreenTarget target(width, height);

    // Attribute groups do not hold matrix contents, so the camera matrices loaded below remain
    // after the pop.
    glPushAttrib(0xFFFFF);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    const Color3 bg = scene.getBackground();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width, height);
    loadCameraMatrices(scene.getCamera());
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawScene(scene);
    glPopAttrib();

    // Tightly packed rows: widths that are not multiples of four have no padding.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // At width 5 a row takes 15 bytes; an alignment of 4 would stretch it to 16 and overrun a
    // buffer of width * height * 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // GL_BACK names a window buffer and is an error on a framebuffer object, which already reads
    // from its colour attachment 0.
    if (!target.active()) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer);
    glPopClientAttrib();
}

}  // namespace

void renderScanline(Scene& scene, int width, int height, unsigned char* buffer,
                    const std::function<void(double)>& progress) {
    // If a check fails the buffer keeps its old contents, yet the final 1 is still reported.
    if (scene.isLoaded() && width > 0 && height > 0 && buffer) {
        if (progress) progress(0);
        drawScanlineImage(scene, width, height, buffer);
    }
    if (progress) progress(1);
}
