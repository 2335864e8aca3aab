/*
 * Runs the Rendering mode: loads scenes, starts and stops renders, draws the finished or growing
 * picture and saves it. The work itself is done by session; startRendering turns the panel's
 * widgets into a request, and renderTimer then polls the session and copies its progress and
 * status to the panel until it ends. isRendering stays true from a successful start until
 * endRendering, even after a stop is asked for, and blocks loading and saving for that time.
 * statusHeld keeps a message in the Status from being overwritten by the polling.
 */
#include "renderingmode/RenderingUI.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include "scenemodes/SceneFileControls.h"
#include "ui/Redraw.h"
#include "ui/ToolkitFont.h"
#include "image/ImageWriter.h"
#include "rendering/Render.h"
#include "rendering/RenderType.h"
#include "rendering/TracingConstants.h"
#include "renderingmode/RenderingPanel.h"
#include "scene/SceneLoadStatus.h"
#include "gldraw/ScanlineRenderer.h"

namespace {

// Milliseconds of a monotonic clock, counted from its first reading.
int millisecondClock() {
    using namespace std::chrono;
    // Initialised on the first call only. Counting from there keeps the milliseconds within an int
    // for about 24 days.
    static const steady_clock::time_point origin = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

// The integer part of a typed size, when it is one a render can use.
bool usableSide(double value, int& side) {
    // Tested before the cast, so NaN and huge values never reach it. The upper bound is one past
    // the limit because the fraction is dropped: 256.9 gives 256, and the limit plus 0.9 still
    // gives the limit.
    if (!(value >= 2 && value < RenderingUI::maxImageSide + 1)) return false;
    side = static_cast<int>(value);
    return true;
}

// LAB_RENDER_THREADS limits the workers (for timing the mode on fewer cores);
// unset or not a positive number: one per core.
int workerThreads() {
    const char* text = std::getenv("LAB_RENDER_THREADS");
    if (!text) return 0;
    char* end = nullptr;
    const long threads = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 1024: "4" gives 4, while "4x", an empty text, "0"
    // and "2000" give 0.
    return *text && *end == '\0' && threads > 0 && threads <= 1024 ? static_cast<int>(threads) : 0;
}

}  // namespace

// Both timeouts hold a raw pointer to this object, so they must be gone before it is.
RenderingUI::~RenderingUI() {
    Fl::remove_timeout(renderTimer, this);
    Fl::remove_timeout(renderAfterReload, this);
}

bool RenderingUI::parseSamples(const char* text, int& samples) {
    // strtol would skip leading blanks and accept a sign; asking for a digit first refuses " 8"
    // and "+8".
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Anything left after the digits refuses the text, so "12a" is not taken as 12. samples is
    // written only on success.
    if (*end != '\0' || value < 1 || value > maxSamples) return false;
    samples = static_cast<int>(value);
    return true;
}

void RenderingUI::resize(int width, int height) {
    canvasWidth = width;
    canvasHeight = height;
    scene.setImageSize(width, height);
}

int RenderingUI::handle(int) { return 0; }

void RenderingUI::draw() {
    // The window's neutral colour around the picture: no scene's colour is mistaken for part of it.
    unsigned char r = 0, g = 0, b = 0;
    Fl::get_color(FL_BACKGROUND_COLOR, r, g, b);
    setup2DDrawing(r / 255.0f, g / 255.0f, b / 255.0f, canvasWidth, canvasHeight);
    // Results are kept per render type, so changing the type shows that type's own last picture.
    // Without a panel the index is -1.
    const Result* result = resultFor(panel ? panel->renderType->value() : -1);
    const std::vector<unsigned char>* image = result ? &result->image : nullptr;
    int w = 0, h = 0;
    const bool sized = panel && usableSide(panel->width->value(), w) && usableSide(panel->height->value(), h);
    std::string note = canvasNote;
    // The byte count is checked as well as the sides, since glDrawPixels reads w * h * 3 bytes
    // whatever the vector holds.
    if (result && sized && result->width == w && result->height == h &&
        image->size() == static_cast<size_t>(w) * h * 3) {
        // Larger than the canvas: scaled down to fit, the aspect kept.
        const float scale = std::min({1.0f, static_cast<float>(canvasWidth) / static_cast<float>(w),
                                      static_cast<float>(canvasHeight) / static_cast<float>(h)});
        // Rows are packed without padding. With OpenGL's default alignment of 4, a picture 3
        // pixels wide would be read as 12 bytes a row instead of 9. The pop below gives other
        // drawing code its settings back.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelZoom(scale, scale);
        glRasterPos2i(0, 0);
        glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, image->data());
        // Pixel zoom is not among the client attributes restored below, so it is reset by hand.
        glPixelZoom(1, 1);
        glPopClientAttrib();
    } else if (result && !image->empty()) {
        // A picture of this type exists at another size: say so rather than show a blank canvas.
        note = std::string(renderTypeLabels[panel->renderType->value()]) +
               ": not rendered at this size (its picture is " + std::to_string(result->width) + " x " +
               std::to_string(result->height) + ")";
    }
    if (!note.empty()) {
        // At the top left, where a picture drawn from the bottom left reaches last.
        gl_font(FL_HELVETICA, 14);
        glColor3f(0, 0, 0);
        drawGlText(toolkitFont(), note.c_str(), 8, canvasHeight - 20);
    }
    glPopAttrib();
}

void RenderingUI::loadScene(const std::string& fileName) {
    if (isRendering) {
        panel->status->value("Can't load file while rendering\n");
        // Keeps this message in place while the timer goes on reporting new pictures; the end of
        // the render releases it.
        statusHeld = true;
        return;
    }
    // The same file name as the last load counts as a reload, and only a reload keeps the old
    // pictures or starts a render by itself.
    const bool reloaded = fileName == loadedFile;
    if (reloaded && scene.isLoaded() && panel->renderOnReload->value()) {
        // A live preview: a file saved with an error leaves the last good scene loaded and its
        // picture in place, so the next good save renders again from where it stood.
        Scene candidate;
        // The candidate may take the scene's place, so it needs the canvas size that resize gave
        // the scene.
        candidate.setImageSize(canvasWidth, canvasHeight);
        candidate.load(fileName);
        if (!candidate.isLoaded()) {
            const std::string kept = session.cutShort()
                                         ? "\nThe picture shown was stopped: the scene has an error."
                                         : std::string();
            const std::string note = kept + "\nThe last good scene stays loaded; Start renders it.";
            panel->status->value((sceneLoadStatus(candidate, fileName) + note).c_str(),
                                 (sceneLoadStatusShown(candidate, fileName) + note).c_str());
            if (session.cutShort()) canvasNote = "Stopped: the scene has an error";
            requestRedraw();
            return;
        }
        // Only a scene that loaded gets here, so an error never replaces the good one.
        scene.swap(candidate);
    } else {
        // Without the live preview the file is loaded straight into the scene, even if it turns
        // out to have an error.
        scene.load(fileName);
    }
    showLoadStatus(*panel->status, scene, fileName);
    canvasNote.clear();
    // Another scene's pictures would pass for this one's.
    if (!reloaded) session.clearResults();
    loadedFile = fileName;
    // Rendered once the reload has finished with the scene (it may still set the camera).
    if (reloaded && scene.isLoaded() && panel->renderOnReload->value())
        Fl::add_timeout(0, renderAfterReload, this);
    requestRedraw();
}

void RenderingUI::renderAfterReload(void* data) {
    RenderingUI* ui = static_cast<RenderingUI*>(data);
    // A render may have been started between the timeout being set and running.
    if (ui->isRendering) return;
    // Setting the value from code doesn't run the button's callback, so the toggle is pressed in
    // here and the render started separately.
    ui->panel->start->value(1);
    ui->startRendering();
}

// Every refusal sets the toggle back to 0, as the press has already set it to 1. While a render is
// still running the widgets aren't read: session.start gets an empty request and decides, and its
// refusal is shown if it gives one.
void RenderingUI::startRendering() {
    if (!isRendering && !scene.isLoaded()) {
        panel->status->value("No scene loaded");
        panel->start->value(0);
        return;
    }
    RenderSession::Request request;
    if (!isRendering) {
        Settings settings;
        // readSettings reports its own error; a type without a result slot is refused silently.
        if (!readSettings(settings) || !resultFor(settings.choice)) {
            panel->start->value(0);
            return;
        }
        request.choice = settings.choice;
        request.width = settings.width;
        request.height = settings.height;
        // Samples is parsed only for types that use it, so a bad text there doesn't stop a
        // scanline or ray-traced picture.
        if (samplesPaths(static_cast<RenderType>(request.choice)) &&
            !parseSamples(panel->samples->value(), request.samples)) {
            const std::string text =
                "Can't render: Samples must be a whole number from 1 to " + std::to_string(maxSamples) + "\n";
            panel->status->value(text.c_str());
            panel->start->value(0);
            return;
        }
        request.aa = panel->antiAliasing->value() + 1;
        request.threads = workerThreads();
        request.sceneFile = loadedFile;
    }
    std::string refusal;
    if (!session.start(scene, request, refusal)) {
        if (!refusal.empty()) panel->status->value(refusal.c_str());
        panel->start->value(0);
        return;
    }
    statusHeld = false;
    canvasNote.clear();
    // From here the scene must stay as it is until endRendering unlocks it.
    panel->lockLoading(true);
    startTicks = millisecondClock();
    panel->progress->value(0);
    panel->progress->redraw();
    panel->time->value(0);
    panel->status->value(session.statusText().c_str());
    panel->start->label("Stop rendering");
    panel->save->deactivate();
    isRendering = true;
    // Removing any earlier timer first keeps a single chain of polls running.
    Fl::remove_timeout(renderTimer, this);
    Fl::add_timeout(0.1, renderTimer, this);
    if (request.choice == static_cast<int>(RenderType::scanline)) {
        // The scanline renderer draws with the canvas's GL context; the button left another one current.
        Fl_Gl_Window* canvas = theGLWindow;
        if (canvas && canvas->shown()) canvas->make_current();
        // Runs to its end on this thread before startRendering returns; the timer set above then
        // finds out from the session how it stands.
        renderScanline(scene, request.width, request.height, scanlineImage.data());
    }
    requestRedraw();
}

bool RenderingUI::readSettings(Settings& settings) {
    settings.choice = panel->renderType->value();
    if (!usableSide(panel->width->value(), settings.width) ||
        !usableSide(panel->height->value(), settings.height)) {
        const std::string text =
            "Can't render: width and height must be from 2 to " + std::to_string(maxImageSide) + " pixels\n";
        panel->status->value(text.c_str());
        return false;
    }
    return true;
}

// Only asks the session to stop. isRendering, the loading lock and the disabled Save button stay
// until the timer sees that the session has ended.
void RenderingUI::stopRendering() {
    if (!isRendering) return;
    session.stop();
    panel->status->value("Ending rendering");
    panel->start->label("Start rendering");
}

// Undoes what startRendering set on the panel, for finished and stopped renders alike.
void RenderingUI::endRendering() {
    isRendering = false;
    statusHeld = false;
    // A stopped render's bar stays where it stopped, so it does not look finished.
    panel->progress->value(static_cast<float>(session.progress()));
    panel->status->value(session.statusText().c_str());
    panel->progress->redraw();
    panel->start->value(0);
    panel->start->label("Start rendering");
    panel->save->activate();
    panel->lockLoading(false);
}

void RenderingUI::renderTimer(void* data) {
    RenderingUI* ui = static_cast<RenderingUI*>(data);
    RenderingPanel* panel = ui->panel;
    panel->time->value((millisecondClock() - ui->startTicks) / 1000.0);
    const RenderSession::Poll poll = ui->session.poll();
    // Idle counts as an end too, so the panel can't stay locked with nothing running.
    if (poll == RenderSession::Poll::ended || poll == RenderSession::Poll::idle) {
        ui->endRendering();
    } else {
        // Skipped while stopping, so "Ending rendering" stays readable, and while a load refusal
        // is held.
        if (poll == RenderSession::Poll::newPicture && !ui->session.stopping() && !ui->statusHeld)
            panel->status->value(ui->session.statusText().c_str());
        panel->progress->value(static_cast<float>(ui->session.progress()));
        panel->progress->redraw();
        // A live preview: a saved change stops the render, and Auto reload then loads and renders it.
        if (panel->renderOnReload->value() && panel->files.autoReloadButton->value() &&
            panel->files.reload.fileChanged() && !ui->session.stopping())
            ui->stopRendering();
        // Repeated only in this branch, so the chain of polls stops with the render.
        Fl::repeat_timeout(0.05, renderTimer, data);
    }
    requestRedraw();
}

void RenderingUI::exposureChanged(const Exposure& exposure) {
    // The Status follows when it shows the session's text, not a load's.
    const bool ownText = session.statusText() == panel->status->value();
    session.setExposure(exposure);
    if (ownText && !statusHeld) panel->status->value(session.statusText().c_str());
}

// An empty text means the picture can be saved: no render is running, the chosen type has a
// picture, and Width and Height match it. The same size rule decides what draw shows, so what is
// saved is the picture on the canvas.
std::string RenderingUI::saveRefusal() const {
    if (isRendering) return "Can't save the image while rendering";
    const Result* result = resultFor(panel->renderType->value());
    if (!result || result->image.empty()) return "No image to save: render one first";
    int w = 0, h = 0;
    if (!usableSide(panel->width->value(), w) || !usableSide(panel->height->value(), h) ||
        result->width != w || result->height != h)
        return "No image at this size to save: the " +
               std::string(renderTypeLabels[panel->renderType->value()]) + " picture is " +
               std::to_string(result->width) + " x " + std::to_string(result->height) +
               "; set Width and Height to show it, or render again";
    return "";
}

bool RenderingUI::saveImage(const std::string& fileName, std::string& message) {
    // Checked again here rather than left to the caller; an empty refusal also means resultFor
    // below can't return null.
    message = saveRefusal();
    if (!message.empty()) return false;
    ImageFormat format = ImageFormat::png;
    // The extension alone chooses the format, and a name without a known one is refused before
    // anything is written.
    if (!formatFromPath(fileName, format)) {
        message = "Can't save \"" + fileName + "\": the name must end in .png, .bmp or .ppm";
        return false;
    }
    const Result& result = *resultFor(panel->renderType->value());
    std::string reason;
    if (!writeImage(fileName, format, result.width, result.height, result.image, reason)) {
        message = "Can't save the image: " + reason;
        return false;
    }
    return true;
}
