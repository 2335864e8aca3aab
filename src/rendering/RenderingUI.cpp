#include "rendering/RenderingUI.h"

#include <chrono>
#include <new>

#include <FL/Fl.H>
#include <FL/gl.h>

#include "app/GLWindow.h"
#include "rendering/RenderHook.h"
#include "rendering/RenderingPanel.h"
#include "scene/SceneLoadStatus.h"

namespace {

// Milliseconds of a monotonic clock, counted from its first reading.
int millisecondClock() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

// The scene whose render is running while windows are shown, for the event hook.
Scene* runningScene = nullptr;

void runEventLoop() {
    Fl::check();
    // Closing every window ends the program, as outside a render: stop at the next row.
    if (!Fl::first_window() && runningScene) runningScene->renderEnabled = 0;
}

// The integer part of a typed size, when it is one a render can use.
bool usableSide(double value, int& side) {
    if (!(value >= 2 && value < RenderingUI::maxImageSide + 1)) return false;
    side = static_cast<int>(value);
    return true;
}

}  // namespace

RenderingUI::~RenderingUI() { Fl::remove_timeout(renderTimer, this); }

void RenderingUI::resize(int width, int height) { scene.setImageSize(width, height); }

int RenderingUI::handle(int) { return 0; }

std::vector<unsigned char>* RenderingUI::imageFor(int type) {
    switch (type) {
        case 0:
            return &scanlineImage;
        case 1:
            return &rayTraceImage;
        case 2:
            return &pathTraceImage;
        default:
            return nullptr;
    }
}

void RenderingUI::draw() {
    // The inverted background keeps the image's edge visible against the canvas.
    const Color3 bg = scene.getBackground();
    setup2DDrawing(1 - bg.r, 1 - bg.g, 1 - bg.b, scene.getCamera().getWidth(), scene.getCamera().getHeight());
    const std::vector<unsigned char>* image = panel ? imageFor(panel->renderType->value()) : nullptr;
    int w = 0, h = 0;
    if (image && usableSide(panel->width->value(), w) && usableSide(panel->height->value(), h) &&
        image->size() == static_cast<size_t>(w) * h * 3) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelZoom(1, 1);
        glRasterPos2i(0, 0);
        glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, image->data());
        glPopClientAttrib();
    }
    glPopAttrib();
}

void RenderingUI::loadScene(const std::string& fileName) {
    if (isRendering || renderCallActive) {
        panel->status->value("Can't load file while rendering\n");
        return;
    }
    scene.load(fileName);
    panel->status->value(sceneLoadStatus(scene, fileName).c_str());
    requestRedraw();
}

void RenderingUI::startRendering() {
    if (isRendering) return;
    if (renderCallActive) {
        // A stopped render is still unwinding inside this event loop; its buffer must stay put.
        panel->status->value("Can't start rendering while the last render is stopping\n");
        panel->start->value(0);
        return;
    }
    startTicks = millisecondClock();
    panel->progress->value(0);
    panel->progress->redraw();
    panel->time->value(0);

    int width = 0, height = 0;
    const int type = panel->renderType->value();
    if (!usableSide(panel->width->value(), width) || !usableSide(panel->height->value(), height)) {
        const std::string text =
            "Can't render: width and height must be from 2 to " + std::to_string(maxImageSide) + " pixels\n";
        panel->status->value(text.c_str());
        panel->start->value(0);
        return;
    }
    std::vector<unsigned char>* image = imageFor(type);
    if (image) {
        try {
            image->resize(static_cast<size_t>(width) * height * 3);
        } catch (const std::bad_alloc&) {
            panel->status->value("Can't render: not enough memory for an image of that size\n");
            panel->start->value(0);
            return;
        }
    }

    panel->status->value("Starting rendering");
    isRendering = true;
    Fl::remove_timeout(renderTimer, this);
    Fl::add_timeout(0.1, renderTimer, this);
    if (!image) {
        scene.renderProgress = 1;  // nothing to render: let the timer end at once
        return;
    }
    setRenderEventHook(runEventLoop);
    // The scanline renderer draws with the canvas's GL context; the button left another one current.
    Fl_Gl_Window* canvas = theGLWindow;
    if (type == 0 && canvas && canvas->shown()) canvas->make_current();
    renderCallActive = true;
    runningScene = Fl::first_window() ? &scene : nullptr;
    scene.render(type, width, height, image->data());
    runningScene = nullptr;
    renderCallActive = false;
}

void RenderingUI::stopRendering() {
    scene.renderEnabled = 0;
    isRendering = false;
}

void RenderingUI::renderTimer(void* data) {
    RenderingUI* ui = static_cast<RenderingUI*>(data);
    RenderingPanel* panel = ui->panel;
    const double p = ui->scene.renderProgress;
    panel->time->value((millisecondClock() - ui->startTicks) / 1000.0);
    panel->progress->value(static_cast<float>(p));
    panel->progress->redraw();
    if (p < 1) {
        Fl::repeat_timeout(0.05, renderTimer, data);
    } else {
        ui->isRendering = false;
        panel->status->value("Ending rendering");
        panel->start->value(0);
    }
    requestRedraw();
}
