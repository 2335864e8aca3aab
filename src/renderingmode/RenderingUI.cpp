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
#include "image/ImageWriter.h"
#include "rendering/Render.h"
#include "rendering/RenderType.h"
#include "rendering/TracingConstants.h"
#include "renderingmode/RenderingPanel.h"
#include "scene/SceneLoadStatus.h"
#include "gldraw/ScanlineRenderer.h"

namespace {

// The Render Type choice lists the renderers in RenderType's order; -1 (no
// render yet) is none of them.
RenderType typeAt(int choice) { return static_cast<RenderType>(choice); }

// Milliseconds of a monotonic clock, counted from its first reading.
int millisecondClock() {
    using namespace std::chrono;
    static const steady_clock::time_point origin = steady_clock::now();
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

// The integer part of a typed size, when it is one a render can use.
bool usableSide(double value, int& side) {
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
    return *text && *end == '\0' && threads > 0 && threads <= 1024 ? static_cast<int>(threads) : 0;
}

}  // namespace

RenderingUI::~RenderingUI() {
    Fl::remove_timeout(renderTimer, this);
    Fl::remove_timeout(renderAfterReload, this);
}

bool RenderingUI::parseSamples(const char* text, int& samples) {
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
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

RenderingUI::Result* RenderingUI::resultFor(int choice) {
    if (choice < 0 || choice >= renderTypeCount) return nullptr;
    return &results[choice];
}

const RenderingUI::Result* RenderingUI::resultFor(int choice) const {
    return const_cast<RenderingUI*>(this)->resultFor(choice);
}

void RenderingUI::draw() {
    // The inverted background keeps the image's edge visible against the canvas.
    const Color3 bg = scene.getBackground();
    setup2DDrawing(1 - bg.r, 1 - bg.g, 1 - bg.b, canvasWidth, canvasHeight);
    const Result* result = resultFor(panel ? panel->renderType->value() : -1);
    const std::vector<unsigned char>* image = result ? &result->image : nullptr;
    int w = 0, h = 0;
    if (result && usableSide(panel->width->value(), w) && usableSide(panel->height->value(), h) &&
        result->width == w && result->height == h && image->size() == static_cast<size_t>(w) * h * 3) {
        // Larger than the canvas: scaled down to fit, the aspect kept.
        const float scale = std::min({1.0f, static_cast<float>(canvasWidth) / static_cast<float>(w),
                                      static_cast<float>(canvasHeight) / static_cast<float>(h)});
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelZoom(scale, scale);
        glRasterPos2i(0, 0);
        glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, image->data());
        glPixelZoom(1, 1);
        glPopClientAttrib();
    }
    glPopAttrib();
}

void RenderingUI::loadScene(const std::string& fileName) {
    if (isRendering) {
        panel->status->value("Can't load file while rendering\n");
        statusHeld = true;
        return;
    }
    scene.load(fileName);
    showLoadStatus(*panel->status, scene, fileName);
    const bool reloaded = fileName == loadedFile;
    loadedFile = fileName;
    // Rendered once the reload has finished with the scene (it may still set the camera).
    if (reloaded && scene.isLoaded() && panel->renderOnReload->value())
        Fl::add_timeout(0, renderAfterReload, this);
    requestRedraw();
}

void RenderingUI::renderAfterReload(void* data) {
    RenderingUI* ui = static_cast<RenderingUI*>(data);
    if (ui->isRendering) return;
    ui->panel->start->value(1);
    ui->startRendering();
}

std::string RenderingUI::seedNote() const {
    const RenderType type = typeAt(renderingType);
    if (type != RenderType::path && type != RenderType::physical) return "";
    const std::string seed = std::to_string(lastSeed);
    const std::string samples = std::to_string(lastSamples);
    if (type == RenderType::physical)
        return "\nPhysical path trace seed " + seed + " (lab-render --type physical --seed " + seed +
               " --samples " + samples + ")";
    std::string note =
        "\nPath trace seed " + seed + " (lab-render --seed " + seed + " --samples " + samples + ")";
    // Lamps light the other pictures, so a black path trace would look like a fault.
    const std::string warning = darkPathTraceWarning(scene);
    return warning.empty() ? note : note + "\n" + warning;
}

void RenderingUI::startRendering() {
    if (isRendering) {
        // A stopped render's workers are still ending; its buffers must stay put.
        panel->status->value("Can't start rendering while the last render is stopping\n");
        panel->start->value(0);
        return;
    }
    if (!scene.isLoaded()) {
        panel->status->value("No scene loaded");
        panel->start->value(0);
        return;
    }
    Settings settings;
    Result* result = readSettings(settings) ? resultFor(settings.choice) : nullptr;
    if (!result) {
        panel->start->value(0);
        return;
    }
    const int type = settings.choice;
    const int width = settings.width;
    const int height = settings.height;
    std::vector<unsigned char>* image = &result->image;
    const bool sampled = pixelSamplerFor(typeAt(type)) != nullptr;
    int samples = 0;
    if (sampled && !parseSamples(panel->samples->value(), samples)) {
        const std::string text =
            "Can't render: Samples must be a whole number from 1 to " + std::to_string(maxSamples) + "\n";
        panel->status->value(text.c_str());
        panel->start->value(0);
        return;
    }
    const bool tracing = typeAt(type) != RenderType::scanline;
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    try {
        // Black from the start: rows not yet traced never show an older image.
        image->assign(bytes, 0);
        if (tracing) {
            traceRows.assign(bytes, 0);
            rowCopied.assign(static_cast<size_t>(height), 0);
        }
    } catch (const std::bad_alloc&) {
        image->clear();
        traceRows = {};
        panel->status->value("Can't render: not enough memory for an image of that size\n");
        panel->start->value(0);
        return;
    }
    result->width = width;
    result->height = height;
    result->samples = 0;
    statusHeld = false;
    renderingType = type;
    if (samplesPaths(typeAt(type))) lastSeed = nextSeed++;
    if (sampled) lastSamples = samples;

    startTicks = millisecondClock();
    panel->progress->value(0);
    panel->progress->redraw();
    panel->time->value(0);
    panel->status->value(("Starting rendering" + seedNote()).c_str());
    panel->start->label("Stop rendering");
    panel->save->deactivate();
    isRendering = true;
    Fl::remove_timeout(renderTimer, this);
    Fl::add_timeout(0.1, renderTimer, this);

    if (tracing) {
        RenderJob job;
        job.type = typeAt(type);
        job.width = width;
        job.height = height;
        job.threads = workerThreads();
        job.seed = lastSeed;
        job.samples = sampled ? samples : job.samples;
        job.progressive = sampled;
        job.aa = panel->antiAliasing->value() + 1;
        if (!driver.start(scene, job, traceRows.data())) {
            // Only a job the checks above let through reaches here; memory for the passes may run out.
            image->clear();
            isRendering = false;
            Fl::remove_timeout(renderTimer, this);
            panel->status->value("Can't render: not enough memory for an image of that size\n");
            panel->start->value(0);
            panel->start->label("Start rendering");
            panel->save->activate();
        }
    } else {
        // The scanline renderer draws with the canvas's GL context; the button left another one current.
        Fl_Gl_Window* canvas = theGLWindow;
        if (canvas && canvas->shown()) canvas->make_current();
        renderScanline(scene, width, height, image->data());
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

void RenderingUI::stopRendering() {
    if (!isRendering) return;
    driver.stop();
    panel->status->value("Ending rendering");
    panel->start->label("Start rendering");
}

void RenderingUI::copyFinishedRows() {
    Result* result = resultFor(renderingType);
    if (typeAt(renderingType) == RenderType::scanline || !result || rowCopied.empty()) return;
    if (driver.isProgressive()) {
        // The whole picture, after each pass, once the pass has published it.
        const int reached = driver.samplesReached();
        if (reached == result->samples) return;
        driver.copyPicture(result->image.data());
        result->samples = reached;
        return;
    }
    const size_t rowBytes = static_cast<size_t>(result->width) * 3;
    for (size_t y = 0; y < rowCopied.size(); ++y) {
        if (rowCopied[y] || !driver.rowDone(static_cast<int>(y))) continue;
        std::memcpy(result->image.data() + y * rowBytes, traceRows.data() + y * rowBytes, rowBytes);
        rowCopied[y] = 1;
    }
}

int RenderingUI::shownSamples() const {
    const Result* result = resultFor(renderingType);
    return result ? result->samples : 0;
}

std::string RenderingUI::samplesText() const {
    return std::to_string(shownSamples()) + " of " + std::to_string(lastSamples) + " samples";
}

void RenderingUI::endRendering() {
    // Copied before the wait, which lets the driver's pass state go.
    copyFinishedRows();
    driver.wait();
    copyFinishedRows();
    const bool sampled = typeAt(renderingType) != RenderType::scanline && driver.isProgressive();
    const bool cut =
        typeAt(renderingType) != RenderType::scanline &&
        (sampled ? driver.samplesReached() < driver.samplesWanted() : driver.rowsDone() < driver.rows());
    isRendering = false;
    statusHeld = false;
    traceRows = {};
    rowCopied = {};
    if (cut) {
        // The bar stays where the render stopped, so it does not look finished.
        const double p = driver.progress();
        panel->progress->value(static_cast<float>(p));
        const std::string where = sampled ? samplesText() : std::to_string(static_cast<int>(p * 100)) + " %";
        panel->status->value(("Stopped at " + where + seedNote()).c_str());
    } else {
        panel->progress->value(1);
        panel->status->value(("Ending rendering" + seedNote()).c_str());
    }
    panel->progress->redraw();
    panel->start->value(0);
    panel->start->label("Start rendering");
    panel->save->activate();
}

void RenderingUI::renderTimer(void* data) {
    RenderingUI* ui = static_cast<RenderingUI*>(data);
    RenderingPanel* panel = ui->panel;
    panel->time->value((millisecondClock() - ui->startTicks) / 1000.0);
    if (ui->driver.finished()) {
        ui->endRendering();
    } else {
        const int shown = ui->shownSamples();
        ui->copyFinishedRows();
        if (ui->shownSamples() != shown && !ui->driver.stopping() && !ui->statusHeld)
            panel->status->value(("Rendering: " + ui->samplesText() + ui->seedNote()).c_str());
        panel->progress->value(static_cast<float>(ui->driver.progress()));
        panel->progress->redraw();
        // A live preview: a saved change stops the render, and Auto reload then loads and renders it.
        if (panel->renderOnReload->value() && panel->files.autoReloadButton->value() &&
            panel->files.reload.fileChanged() && !ui->driver.stopping())
            ui->stopRendering();
        Fl::repeat_timeout(0.05, renderTimer, data);
    }
    requestRedraw();
}

std::string RenderingUI::saveRefusal() const {
    if (isRendering) return "Can't save the image while rendering";
    const Result* result = resultFor(panel->renderType->value());
    if (!result || result->image.empty()) return "No image to save: render one first";
    return "";
}

bool RenderingUI::saveImage(const std::string& fileName, std::string& message) {
    message = saveRefusal();
    if (!message.empty()) return false;
    ImageFormat format = ImageFormat::png;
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
