#include "cli/BatchRender.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/HeadlessGL.h"
#include "image/FloatMap.h"
#include "image/ImageWriter.h"
#include "cli/Options.h"
#include "rendering/Render.h"
#include "cli/Progress.h"
#include "cli/SceneCheck.h"
#include "cli/Tiles.h"
#include "rendering/Render.h"
#include "rendering/RenderType.h"
#include "rendering/RenderDriver.h"
#include "scene/GltfReader.h"
#include "scene/Scene.h"
#include "gldraw/ScanlineRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What parts of one picture must agree on besides its size: the renderer,
// its settings and the scene file's contents (FNV-1a of its bytes).
std::string bandRenderDescription(const BatchOptions& o) {
    std::ifstream in(o.scenePath, std::ios::binary);
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
        hash = (hash ^ static_cast<unsigned char>(*it)) * 0x100000001B3ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    std::string text = renderTypeName(o.type);
    if (samplesPaths(o.type))
        text += ", " + std::to_string(o.samples) + " samples, seed " + std::to_string(o.seed);
    if (o.type == RenderType::ray && o.aa > 1)
        text += ", aa " + std::to_string(o.aa) + ", seed " + std::to_string(o.seed);
    if (o.type == RenderType::physical) text += ", depth " + std::to_string(o.maxDepth);
    if (!o.exposure.isDefault()) {
        char stops[32];
        std::snprintf(stops, sizeof stops, "%+g", o.exposure.stops);
        text += ", exposure " + std::string(stops) + ", view " + viewTransformName(o.exposure.view);
    }
    return text + ", scene " + hex;
}

// One scene into one picture, or into one band of it with --tile.
int renderScene(const BatchOptions& o, std::ostream& out, std::ostream& err, bool showProgress) {
    Scene scene;
    std::string reason;
    if (!o.camera.empty()) {
        if (!hasGltfFileEnding(o.scenePath)) {
            err << o.scenePath << ": --camera applies to glTF scenes (.gltf, .glb) only\n";
            return 1;
        }
        scene.setGltfCameraName(o.camera);
    }
    if (!loadSceneFile(scene, o.scenePath, reason)) {
        err << reason << "\n";
        return 1;
    }
    if (!o.camera.empty()) {
        const std::vector<std::string>& names = scene.getGltfCameraNames();
        if (std::find(names.begin(), names.end(), o.camera) == names.end()) {
            err << o.scenePath << ": no camera named \"" << o.camera << "\"";
            if (names.empty()) err << "; the file has no cameras";
            for (std::size_t i = 0; i < names.size(); ++i)
                err << (i ? ", \"" : "; its cameras: \"") << names[i] << "\"";
            err << "\n";
            return 1;
        }
    }
    if (o.type == RenderType::path) {
        const std::string warning = darkPathTraceWarning(scene);
        if (!warning.empty()) err << o.scenePath << ": " << warning << "\n";
    }

    // A band renders only its own rows, into a buffer of just those rows.
    const BandRows band = bandRows(o.height, o.tile.index, o.tile.count);
    const int rows = band.end - band.first;
    std::vector<unsigned char> image(static_cast<size_t>(o.width) * rows * 3, 0);
    // The physical type's picture under another exposure or view is made
    // from its linear colours.
    const bool exposed = o.type == RenderType::physical && !o.exposure.isDefault();
    std::vector<float> linear(o.linearOutput || exposed ? image.size() : 0, 0.0f);
    RenderSummary summary;
    summary.width = o.width;
    summary.height = rows;
    summary.type = o.type;
    summary.threads =
        o.type == RenderType::scanline ? 1 : (o.threads > 0 ? o.threads : defaultRenderThreads());
    summary.samples = o.samples;
    summary.aa = o.aa;
    std::string limitNote;

    const Clock::time_point start = Clock::now();
    auto drawProgress = [&](double fraction) {
        if (!showProgress) return;
        err << '\r' << progressLine(fraction, secondsSince(start)) << std::flush;
    };

    if (o.type == RenderType::scanline) {
        HeadlessGL gl;
        if (!gl.open(o.width, o.height, reason)) {
            err << "lab-render: " << reason << "\n";
            return 1;
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        drawProgress(0.0);
        renderScanline(scene, o.width, o.height, image.data());
        glFinish();
        drawProgress(1.0);
    } else {
        RenderJob job;
        job.type = o.type;
        job.accel = o.accel;
        job.width = o.width;
        job.height = o.height;
        job.threads = summary.threads;
        job.samples = o.samples;
        job.seed = o.seed;
        job.maxDepth = o.maxDepth;
        if (!linear.empty()) job.linear = linear.data();
        job.rowBegin = o.height - band.end;  // the tracers count rows from the bottom
        job.rowEnd = o.height - band.first;
        job.aa = o.aa;
        job.progressive = o.timeLimit > 0;
        job.timeLimit = o.timeLimit;
        const int reached = renderRows(scene, job, image.data(), drawProgress);
        if (exposed) applyExposure(linear.data(), image.size() / 3, o.exposure, image.data());
        if (job.progressive) {
            summary.samples = reached;
            limitNote = ", " + std::to_string(reached) + " of " + std::to_string(o.samples) +
                        " samples reached in the time limit";
        }
    }
    summary.seconds = secondsSince(start);
    if (showProgress) err << "\n";

    std::string bandText;
    bool written = false;
    if (o.tile.count > 0) {
        PartHeader part;
        part.band = o.tile;
        part.fullWidth = o.width;
        part.fullHeight = o.height;
        part.render = bandRenderDescription(o);
        written = writeFileBytes(o.outputPath, encodePart(part, image), reason);
        bandText = "band " + std::to_string(o.tile.index) + "/" + std::to_string(o.tile.count) + " of " +
                   std::to_string(o.width) + "x" + std::to_string(o.height) + ", ";
    } else if (o.linearOutput) {
        // The scanline picture has no colours before its bytes.
        if (o.type == RenderType::scanline)
            for (size_t i = 0; i < image.size(); ++i) linear[i] = static_cast<float>(image[i]) / 255.0f;
        written = writeFileBytes(o.outputPath, encodeFloatMap(o.width, o.height, linear), reason);
    } else {
        written = writeImage(o.outputPath, o.format, o.width, o.height, image, reason);
    }
    if (!written) {
        err << "lab-render: " << reason << "\n";
        return 1;
    }
    out << o.outputPath << ": " << bandText << summaryLine(summary) << limitNote << "\n";
    return 0;
}

}  // namespace

int runBatchRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool showProgress) {
    if (isSceneCheck(args)) return runSceneCheck(args, out, err);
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
    if (!o.outputIsFolder) return renderScene(o, out, err, showProgress);

    // Several scenes: each below DIR, carrying on past failures. The folder
    // and those below it are made as needed.
    std::error_code error;
    std::filesystem::create_directories(o.outputPath, error);
    if (error) {
        err << "lab-render: cannot write into \"" << o.outputPath << "\": " << error.message() << "\n";
        return 1;
    }
    const std::vector<std::string> outputs = folderOutputPaths(o.outputPath, o.scenePaths);
    int status = 0;
    for (size_t i = 0; i < o.scenePaths.size(); ++i) {
        BatchOptions one = o;
        one.scenePath = o.scenePaths[i];
        one.outputPath = outputs[i];
        const std::string folder = std::filesystem::path(outputs[i]).parent_path().string();
        std::filesystem::create_directories(folder, error);
        if (error) {
            err << "lab-render: cannot write into \"" << folder << "/\": " << error.message() << "\n";
            status = 1;
        } else if (renderScene(one, out, err, showProgress) != 0) {
            status = 1;
        }
    }
    return status;
}
