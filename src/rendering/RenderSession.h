#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rendering/RenderDriver.h"
#include "rendering/RenderType.h"
#include "rendering/ViewTransform.h"

class Scene;

// The renders of one Rendering window, without the window: a result per
// render type, the seeds sampled renders take, the samples each picture
// holds, the texts that say what a render did, and the copying of finished
// rows (or passes) from the driver's buffer into the shown picture, so the
// picture never holds a row a worker is still writing. The window reads its
// widgets into a Request, polls from a timer and draws results; tests drive it
// the same way without a display.
class RenderSession {
public:
    // What one render type made last, as rendered.
    struct Result {
        std::vector<unsigned char> image;  // width x height RGB, bottom row first
        int width = 0;
        int height = 0;
        // Sampled types: the samples per pixel the image holds, read from the
        // driver as each pass ends, so a stopped render's picture says what it reached.
        int samples = 0;
        // The physical type: the linear colours the image's bytes are exposed from.
        std::vector<float> linear;
    };
    // A render as the window asks for it.
    struct Request {
        int choice = -1;  // the Render Type: a RenderType's index
        int width = 0;    // from 2 to Scene::maxImageSide
        int height = 0;
        int samples = 0;                 // sampled types: samples per pixel, at least 1
        int aa = 1;                      // ray trace: aa x aa rays a pixel
        int maxDepth = defaultMaxDepth;  // physical: scattering events after the camera's hit
        int threads = 0;                 // 0: one per core
        // The scene's file, for the command that renders the picture again.
        std::string sceneFile;
    };
    enum class Poll { idle, running, newPicture, ended };

    RenderSession() = default;
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    // Starts a render of the request's type into that type's result, made
    // black first, so rows not yet traced never show an older picture. The
    // scene must stay unchanged until the render has ended. A traced type runs
    // on the driver's workers; a scanline result is left for the caller to draw
    // into (with GL, on its own thread) before the next poll ends the render.
    // False with the reason in refusal (a status line) when nothing started.
    bool start(const Scene& scene, const Request& request, std::string& refusal);
    // Asks a traced render to stop; poll() ends it once its workers have.
    void stop() { driver.stop(); }
    // A render was started and has not ended (its workers may be stopping).
    bool running() const { return rendering; }
    bool stopping() const { return rendering && driver.stopping(); }
    // Copies what the workers have finished into the shown result; ended once
    // they have all returned, and newPicture when a pass's picture came in.
    Poll poll();
    // The fraction of the running render done, or where the last one ended.
    double progress() const;
    // The last render ended before all its rows or samples were done.
    bool cutShort() const { return !rendering && cut; }

    // The Status text for the render running or ended last: starting, the
    // samples reached, stopped or ended; then a warning, if any; then, for a
    // seeded picture, its seed and the lab-render command that makes the
    // picture shown again (its samples those the picture holds).
    std::string statusText() const;
    // That command alone; empty when the last render took no seed.
    std::string reproduceCommand() const;
    // The samples per pixel of the running or last render's picture.
    int shownSamples() const;
    // The choice of the render running or ended last (-1 before the first).
    int lastChoice() const { return renderingType; }

    // The result that belongs to a Render Type choice, or null for another value.
    Result* resultFor(int choice);
    const Result* resultFor(int choice) const;

    // The physical picture's exposure and view: its bytes are made again
    // from its linear colours at once, and so is every pass after.
    void setExposure(const Exposure& e);
    const Exposure& exposure() const { return exposureNow; }

    // Forgets every result, as for another scene.
    void clearResults();

    // One result per RenderType, in its order.
    std::array<Result, renderTypeCount> results;
    // Seeded renders (the sampled types, and the ray trace with anti-aliasing,
    // whose jitter is drawn) draw each pixel's numbers from a stream derived
    // from a seed; every new one takes the next, so two renders differ.
    std::uint64_t nextSeed = 1;
    std::uint64_t lastSeed = 0;
    int lastSamples = 0;  // the samples per pixel the last sampled render asked for

private:
    void copyFinishedRows();
    void end();
    std::string seedNote() const;
    bool seeded() const;
    std::string samplesText() const;
    void expose(Result& result, size_t firstRow, size_t rows) const;

    bool rendering = false;
    bool cut = false;
    double endProgress = 0;
    int renderingType = -1;
    Request lastRequest;
    // After a path trace's seed: the warning for a scene that emits no light.
    std::string warning;
    // The tracers write here; finished rows are copied to the shown image.
    std::vector<unsigned char> traceRows;
    std::vector<unsigned char> rowCopied;
    std::vector<float> traceLinear;  // the physical type's linear colours, likewise
    Exposure exposureNow;
    // Last, so it stops and joins its workers before the buffers go.
    RenderDriver driver;
};
