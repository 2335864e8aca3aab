#include "cli/BatchRender.h"

#include <GL/gl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cli/HeadlessGL.h"
#include "cli/ImageWriter.h"
#include "cli/Options.h"
#include "cli/Progress.h"
#include "rendering/ParallelTracer.h"
#include "scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

// The parser treats an unopenable file as an empty one; a batch user is
// better served by the system's reason.
bool readable(const std::string& path, std::string& reason) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

}  // namespace

int runBatchRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool showProgress) {
    const ParseResult parsed = parseArguments(args);
    if (parsed.outcome == ParseResult::showHelp) {
        out << usageText();
        return 0;
    }
    if (parsed.outcome == ParseResult::failed) {
        err << "lab-render: " << parsed.error << " (see lab-render --help)\n";
        return 2;
    }
    const BatchOptions& o = parsed.options;

    Scene scene;
    scene.traceAccel = o.accel;
    std::string reason;
    if (!readable(o.scenePath, reason) || !scene.load(o.scenePath)) {
        if (reason.empty()) reason = scene.getErrorMessage();
        err << "Error loading scene file: \"" << o.scenePath << "\":\n" << reason << "\n";
        return 1;
    }

    std::vector<unsigned char> image(static_cast<size_t>(o.width) * o.height * 3, 0);
    RenderSummary summary;
    summary.width = o.width;
    summary.height = o.height;
    summary.type = o.type;
    summary.threads =
        o.type == BatchRenderType::scanline ? 1 : (o.threads > 0 ? o.threads : defaultThreads());
    summary.samples = o.samples;

    const Clock::time_point start = Clock::now();
    auto drawProgress = [&](double fraction) {
        if (!showProgress) return;
        err << '\r' << progressLine(fraction, secondsSince(start)) << std::flush;
    };

    if (o.type == BatchRenderType::scanline) {
        HeadlessGL gl;
        if (!gl.open(o.width, o.height, reason)) {
            err << "lab-render: " << reason << "\n";
            return 1;
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        drawProgress(0.0);
        scene.render(static_cast<int>(o.type), o.width, o.height, image.data());
        glFinish();
        drawProgress(1.0);
    } else {
        ParallelRenderSettings settings;
        settings.threads = summary.threads;
        settings.samples = o.samples;
        settings.seed = o.seed;
        settings.progress = drawProgress;
        if (o.type == BatchRenderType::ray)
            parallelRayTrace(scene, o.width, o.height, image.data(), settings);
        else
            parallelPathTrace(scene, o.width, o.height, image.data(), settings);
    }
    summary.seconds = secondsSince(start);
    if (showProgress) err << "\n";

    if (!writeImage(o.outputPath, o.format, o.width, o.height, image, reason)) {
        err << "lab-render: " << reason << "\n";
        return 1;
    }
    out << o.outputPath << ": " << summaryLine(summary) << "\n";
    return 0;
}
