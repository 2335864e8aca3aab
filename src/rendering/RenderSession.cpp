/*
 * Runs one render at a time and keeps a picture that can be shown while the workers are still
 * busy. start() sizes the buffers and launches the driver; each poll() copies finished rows or
 * passes into the result for the chosen type; the poll that finds the driver finished goes through
 * end(), which records how far the render got and empties the working buffers. The text functions
 * read the state these steps leave, so they follow the latest render, running or ended.
 */
#include "rendering/RenderSession.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "rendering/Render.h"

namespace {

// The Render Type choice lists the renderers in RenderType's order.
RenderType typeAt(int choice) { return static_cast<RenderType>(choice); }

}  // namespace

RenderSession::Result* RenderSession::resultFor(int choice) {
    // The check also covers the -1 that renderingType holds before the first render, so callers
    // get null instead of an index out of range.
    if (choice < 0 || choice >= renderTypeCount) return nullptr;
    return &results[static_cast<size_t>(choice)];
}

const RenderSession::Result* RenderSession::resultFor(int choice) const {
    return const_cast<RenderSession*>(this)->resultFor(choice);
}

void RenderSession::clearResults() {
    for (Result& result : results) result = Result();
}

bool RenderSession::start(const Scene& scene, const Request& request, std::string& refusal) {
    refusal.clear();
    if (rendering) {
        // A stopped render's workers are still ending; its buffers must stay put.
        refusal = "Can't start rendering while the last render is stopping\n";
        return false;
    }
    Result* result = resultFor(request.choice);
    if (!result) return false;
    const RenderType type = typeAt(request.choice);
    const bool tracing = type != RenderType::scanline;
    const bool sampled = samplesPaths(type);
    // Widened before multiplying, so the product is not formed in int. It also counts the floats
    // of the linear buffers: 100 x 50 gives 15000 of either.
    const size_t bytes = static_cast<size_t>(request.width) * static_cast<size_t>(request.height) * 3;
    const char* const noMemory = "Can't render: not enough memory for an image of that size\n";
    const bool physical = type == RenderType::physical;
    try {
        result->image.assign(bytes, 0);
        // Left empty for the other types; copyFinishedRows(), expose() and setExposure() take
        // emptiness to mean there are no linear colours to handle.
        result->linear.assign(physical ? bytes : 0, 0.0f);
        if (tracing) {
            traceRows.assign(bytes, 0);
            rowCopied.assign(static_cast<size_t>(request.height), 0);
            traceLinear.assign(physical ? bytes : 0, 0.0f);
        }
    } catch (const std::bad_alloc&) {
        // A later assignment may have thrown after earlier ones succeeded, so all the buffers are
        // emptied; rendering is still false at this point.
        result->image.clear();
        result->linear = {};
        traceRows = {};
        rowCopied = {};
        traceLinear = {};
        refusal = noMemory;
        return false;
    }
    result->width = request.width;
    result->height = request.height;
    result->samples = 0;
    renderingType = request.choice;
    lastRequest = request;
    if (sampled) lastSamples = request.samples;
    // seeded() reads renderingType and lastRequest, so both are stored above first. With nextSeed
    // at 1, the first seeded render takes 1 and the next 2; an unseeded one uses none up.
    if (seeded()) lastSeed = nextSeed++;
    // Lamps light the other pictures, so a black path trace would look like a fault.
    warning = type == RenderType::path ? darkPathTraceWarning(scene) : "";
    cut = false;
    endProgress = 0;
    rendering = true;
    // No worker runs for a scanline picture, so the driver already counts as finished and the next
    // poll() goes to end().
    if (!tracing) return true;

    RenderJob job;
    job.type = type;
    job.width = request.width;
    job.height = request.height;
    job.threads = request.threads;
    job.seed = lastSeed;
    if (sampled) job.samples = request.samples;
    job.progressive = sampled;
    job.aa = request.aa;
    job.maxDepth = request.maxDepth;
    if (physical) job.linear = traceLinear.data();
    if (!driver.start(scene, job, traceRows.data())) {
        // Only a job the checks above let through reaches here; memory for the passes may run out.
        result->image.clear();
        result->linear = {};
        traceRows = {};
        rowCopied = {};
        traceLinear = {};
        rendering = false;
        refusal = noMemory;
        return false;
    }
    return true;
}

RenderSession::Poll RenderSession::poll() {
    if (!rendering) return Poll::idle;
    if (driver.finished()) {
        end();
        return Poll::ended;
    }
    // Only a change in the sample count makes a new picture; rows copied from a ray trace leave it
    // at 0 and report running.
    const int shown = shownSamples();
    copyFinishedRows();
    return shownSamples() != shown ? Poll::newPicture : Poll::running;
}

void RenderSession::copyFinishedRows() {
    Result* result = resultFor(renderingType);
    if (typeAt(renderingType) == RenderType::scanline || !result || rowCopied.empty()) return;
    if (driver.isProgressive()) {
        // The whole picture, after each pass, once the pass has published it.
        const int reached = driver.samplesReached();
        // Both are 0 until the first pass is out, and equal again after each copy, so a pass is
        // not copied and exposed again by later polls.
        if (reached == result->samples) return;
        driver.copyPicture(result->image.data(), result->linear.empty() ? nullptr : result->linear.data());
        result->samples = reached;
        expose(*result, 0, static_cast<size_t>(result->height));
        return;
    }
    // Also the number of floats in a row, so one offset serves both buffers; only the linear
    // copy's length is scaled by the float size. Width 100 gives 300 bytes and 300 floats.
    const size_t rowBytes = static_cast<size_t>(result->width) * 3;
    for (size_t y = 0; y < rowCopied.size(); ++y) {
        if (rowCopied[y] || !driver.rowDone(static_cast<int>(y))) continue;
        std::memcpy(result->image.data() + y * rowBytes, traceRows.data() + y * rowBytes, rowBytes);
        if (!result->linear.empty())
            std::memcpy(result->linear.data() + y * rowBytes, traceLinear.data() + y * rowBytes,
                        rowBytes * sizeof(float));
        expose(*result, y, 1);
        rowCopied[y] = 1;
    }
}

void RenderSession::expose(Result& result, size_t firstRow, size_t rows) const {
    // At the default the tracer's own bytes stand: the same as lab-render's without --exposure.
    if (result.linear.empty() || exposureNow.isDefault()) return;
    // Row 2 at width 100 starts at element 600; the length passed on counts pixels, not channels.
    const size_t at = firstRow * static_cast<size_t>(result.width) * 3;
    applyExposure(result.linear.data() + at, rows * static_cast<size_t>(result.width), exposureNow,
                  result.image.data() + at);
}

void RenderSession::setExposure(const Exposure& e) {
    // Stored for the rows and passes copied later too, which go through expose() with this value.
    exposureNow = e;
    Result& result = results[static_cast<size_t>(RenderType::physical)];
    // Back at the default, the standard view at 0 stops gives the tracer's own bytes again.
    if (!result.linear.empty())
        applyExposure(result.linear.data(), result.linear.size() / 3, exposureNow, result.image.data());
}

void RenderSession::end() {
    const bool traced = typeAt(renderingType) != RenderType::scanline;
    // Copied before the wait, which lets the driver's pass state go.
    copyFinishedRows();
    driver.wait();
    copyFinishedRows();
    const bool progressive = traced && driver.isProgressive();
    // A stop that arrives after the last row or sample is done does not count as cut. The traced
    // test comes first because a scanline render leaves the driver with an earlier render's
    // counts.
    cut = traced && (progressive ? driver.samplesReached() < driver.samplesWanted()
                                 : driver.rowsDone() < driver.rows());
    // A sampled render in one pass (a single sample) holds all it asked for.
    Result* result = resultFor(renderingType);
    if (!cut && samplesPaths(typeAt(renderingType)) && result) result->samples = lastSamples;
    endProgress = cut ? driver.progress() : 1.0;
    rendering = false;
    traceRows = {};
    rowCopied = {};
    traceLinear = {};
}

double RenderSession::progress() const { return rendering ? driver.progress() : endProgress; }

int RenderSession::shownSamples() const {
    const Result* result = resultFor(renderingType);
    return result ? result->samples : 0;
}

std::string RenderSession::samplesText() const {
    return std::to_string(shownSamples()) + " of " + std::to_string(lastSamples) + " samples";
}

bool RenderSession::seeded() const {
    const RenderType type = typeAt(renderingType);
    return samplesPaths(type) || (type == RenderType::ray && lastRequest.aa > 1);
}

std::string RenderSession::reproduceCommand() const {
    // A render stopped before its first pass holds no picture to make again.
    if (renderingType < 0 || !seeded() ||
        (cutShort() && samplesPaths(typeAt(renderingType)) && shownSamples() == 0))
        return "";
    static const char* const names[renderTypeCount] = {"scanline", "ray", "path", "physical"};
    const RenderType type = typeAt(renderingType);
    // Quoted for a POSIX shell: a name with spaces or quotes pastes as one word.
    std::string scene = "'";
    // A quote inside the name closes the string, adds an escaped quote and opens it again: a'b
    // becomes 'a'\''b'.
    for (char c : lastRequest.sceneFile) scene += c == '\'' ? std::string("'\\''") : std::string(1, c);
    scene += "'";
    std::string command = "lab-render " + scene + " --type " + names[renderingType] + " --size " +
                          std::to_string(lastRequest.width) + "x" + std::to_string(lastRequest.height);
    if (type == RenderType::ray) command += " --aa " + std::to_string(lastRequest.aa);
    command += " --seed " + std::to_string(lastSeed);
    if (samplesPaths(type)) {
        // The picture shown: the samples it holds once a pass has come in, else those asked for.
        const int samples = shownSamples() > 0 ? shownSamples() : lastSamples;
        command += " --samples " + std::to_string(samples);
    }
    if (type == RenderType::physical) {
        command += " --max-depth " + std::to_string(lastRequest.maxDepth);
        if (!exposureNow.isDefault()) {
            char stops[32];
            // %g drops trailing zeros: 1.5 stops prints as 1.5, where std::to_string would give
            // 1.500000.
            std::snprintf(stops, sizeof stops, "%g", exposureNow.stops);
            command += std::string(" --exposure ") + stops + " --view " + viewTransformName(exposureNow.view);
        }
    }
    return command + " -o render.png";
}

std::string RenderSession::seedNote() const {
    // Each part brings its own leading newline, so the note can follow any status line; the
    // warning stands even when there is no command.
    std::string note = warning.empty() ? "" : "\n" + warning;
    const std::string command = reproduceCommand();
    if (command.empty()) return note;
    return note + "\n" + renderTypeLabels[renderingType] + " seed " + std::to_string(lastSeed) + ": " +
           command;
}

std::string RenderSession::statusText() const {
    if (rendering)
        return (shownSamples() > 0 ? "Rendering: " + samplesText() : std::string("Starting rendering")) +
               seedNote();
    if (cut) {
        // A single-sample render reports a percentage instead of a sample count; the cast
        // truncates, so 0.379 shows as 37 %.
        const bool progressive = samplesPaths(typeAt(renderingType)) && lastSamples > 1;
        const std::string where =
            progressive ? samplesText() : std::to_string(static_cast<int>(endProgress * 100)) + " %";
        return "Stopped at " + where + seedNote();
    }
    return renderingType < 0 ? std::string() : "Ending rendering" + seedNote();
}
