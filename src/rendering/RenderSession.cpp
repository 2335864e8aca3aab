#include "rendering/RenderSession.h"

#include <cstring>
#include <new>

#include "rendering/Render.h"

namespace {

// The Render Type choice lists the renderers in RenderType's order.
RenderType typeAt(int choice) { return static_cast<RenderType>(choice); }

}  // namespace

RenderSession::Result* RenderSession::resultFor(int choice) {
    if (choice < 0 || choice >= renderTypeCount) return nullptr;
    return &results[static_cast<size_t>(choice)];
}

const RenderSession::Result* RenderSession::resultFor(int choice) const {
    return const_cast<RenderSession*>(this)->resultFor(choice);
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
    const size_t bytes = static_cast<size_t>(request.width) * static_cast<size_t>(request.height) * 3;
    const char* const noMemory = "Can't render: not enough memory for an image of that size\n";
    try {
        result->image.assign(bytes, 0);
        if (tracing) {
            traceRows.assign(bytes, 0);
            rowCopied.assign(static_cast<size_t>(request.height), 0);
        }
    } catch (const std::bad_alloc&) {
        result->image.clear();
        traceRows = {};
        rowCopied = {};
        refusal = noMemory;
        return false;
    }
    result->width = request.width;
    result->height = request.height;
    result->samples = 0;
    renderingType = request.choice;
    if (sampled) {
        lastSeed = nextSeed++;
        lastSamples = request.samples;
    }
    // Lamps light the other pictures, so a black path trace would look like a fault.
    warning = type == RenderType::path ? darkPathTraceWarning(scene) : "";
    cut = false;
    endProgress = 0;
    rendering = true;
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
    if (!driver.start(scene, job, traceRows.data())) {
        // Only a job the checks above let through reaches here; memory for the passes may run out.
        result->image.clear();
        traceRows = {};
        rowCopied = {};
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

void RenderSession::end() {
    const bool traced = typeAt(renderingType) != RenderType::scanline;
    // Copied before the wait, which lets the driver's pass state go.
    copyFinishedRows();
    driver.wait();
    copyFinishedRows();
    const bool progressive = traced && driver.isProgressive();
    cut = traced && (progressive ? driver.samplesReached() < driver.samplesWanted()
                                 : driver.rowsDone() < driver.rows());
    // A sampled render in one pass (a single sample) holds all it asked for.
    Result* result = resultFor(renderingType);
    if (!cut && samplesPaths(typeAt(renderingType)) && result) result->samples = lastSamples;
    endProgress = cut ? driver.progress() : 1.0;
    rendering = false;
    traceRows = {};
    rowCopied = {};
}

double RenderSession::progress() const { return rendering ? driver.progress() : endProgress; }

int RenderSession::shownSamples() const {
    const Result* result = resultFor(renderingType);
    return result ? result->samples : 0;
}

std::string RenderSession::samplesText() const {
    return std::to_string(shownSamples()) + " of " + std::to_string(lastSamples) + " samples";
}

std::string RenderSession::seedNote() const {
    const RenderType type = typeAt(renderingType);
    if (!samplesPaths(type)) return "";
    const std::string seed = std::to_string(lastSeed);
    const std::string samples = std::to_string(lastSamples);
    if (type == RenderType::physical)
        return "\nPhysical path trace seed " + seed + " (lab-render --type physical --seed " + seed +
               " --samples " + samples + ")";
    const std::string note =
        "\nPath trace seed " + seed + " (lab-render --seed " + seed + " --samples " + samples + ")";
    return warning.empty() ? note : note + "\n" + warning;
}

std::string RenderSession::statusText() const {
    if (rendering)
        return (shownSamples() > 0 ? "Rendering: " + samplesText() : std::string("Starting rendering")) +
               seedNote();
    if (cut) {
        const bool progressive = samplesPaths(typeAt(renderingType)) && lastSamples > 1;
        const std::string where =
            progressive ? samplesText() : std::to_string(static_cast<int>(endProgress * 100)) + " %";
        return "Stopped at " + where + seedNote();
    }
    return renderingType < 0 ? std::string() : "Ending rendering" + seedNote();
}
