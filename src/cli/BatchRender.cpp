#include "cli/BatchRender.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <cstdio>
#include <filesystem>

#include "cli/HeadlessGL.h"
#include "files/RegularFile.h"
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
#include "text/TerminalText.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// FNV-1a of a file's bytes continued from hash, read in pieces; false when it cannot be read.
bool hashFile(const std::string& path, std::uint64_t& hash, std::string& reason) {
    std::FILE* file = openRegularFile(path, reason);
    if (!file) return false;
    std::vector<unsigned char> chunk(1 << 16);
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) hash = fnv1a(chunk.data(), n, hash);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) reason = "cannot be read";
    return !failed;
}

// What parts of one picture must agree on besides its size: the renderer, its
// settings and the contents of the scene file and of every file it names
// (meshes, textures), FNV-1a over all their bytes in the order they were read.
bool bandRenderDescription(const BatchOptions& o, const Scene& scene, std::string& text, std::string& error) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    std::vector<std::string> files = {o.scenePath};
    files.insert(files.end(), scene.filesRead().begin(), scene.filesRead().end());
    for (const std::string& file : files) {
        std::string reason;
        if (!hashFile(file, hash, reason)) {
            error = "cannot hash \"" + escapeForTerminal(file) + "\" for the part: " + reason;
            return false;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    text = renderTypeName(o.type);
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
    text += ", scene " + std::string(hex);
    return true;
}

// One scene into one picture, or into one band of it with --tile.
int renderScene(const BatchOptions& o, std::ostream& out, std::ostream& err, bool showProgress) {
    // --time-limit counts the scene's loading and the tracers' set-up in.
    const Clock::time_point sceneStart = Clock::now();
    Scene scene;
    if (!o.confine.empty()) scene.confineTo(o.confine);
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
    // Writing the picture over the scene or a file it names would destroy it.
    std::vector<std::string> inputs = {o.scenePath};
    inputs.insert(inputs.end(), scene.filesRead().begin(), scene.filesRead().end());
    for (const std::string& input : inputs) {
        if (!sameExistingFile(o.outputPath, input)) continue;
        err << "lab-render: the output \"" << escapeForTerminal(o.outputPath) << "\" is \""
            << escapeForTerminal(input) << "\", which the scene is read from: choose another name\n";
        return 2;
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
        // What the scene's loading left of the limit; the tracers' set-up is
        // counted by the stop below.
        job.timeLimit = job.progressive ? std::max(1e-9, o.timeLimit - secondsSince(sceneStart)) : 0;
        RenderDriver driver;
        // A limit the loading used up already leaves no time for one sample.
        const bool timeLeft = !job.progressive || secondsSince(sceneStart) < o.timeLimit;
        if (timeLeft && !driver.start(scene, job, image.data())) {
            // The job is checked already: only the passes' running sums can be missing.
            err << "lab-render: " << escapeForTerminal(o.scenePath)
                << ": not enough memory for the passes of " << o.width << "x" << rows
                << " pixels (--time-limit keeps a running sum a pixel)\n";
            return 1;
        }
        while (timeLeft) {
            drawProgress(driver.progress());
            // A limit that passes during a pass (the first included) cuts it
            // short; the picture is then that of the last finished pass.
            if (job.progressive && secondsSince(sceneStart) > o.timeLimit) driver.stop();
            if (driver.waitFor(std::chrono::milliseconds(50))) break;
        }
        driver.wait();
        drawProgress(driver.progress());
        const int reached = job.progressive ? driver.samplesReached() : job.samples;
        if (reached == 0) {
            if (showProgress) err << "\n";
            err << "lab-render: " << escapeForTerminal(o.scenePath) << ": the time limit of " << o.timeLimit
                << " s passed before every pixel had one sample (" << secondsSince(sceneStart)
                << " s with the scene's set-up); nothing written\n";
            return 1;
        }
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
        written = bandRenderDescription(o, scene, part.render, reason) &&
                  writeFileBytes(o.outputPath, encodePart(part, image), reason);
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

// One scene, with running out of memory anywhere in it an error of that scene
// alone: the batch goes on with the next.
int renderSceneWithin(const BatchOptions& o, std::ostream& out, std::ostream& err, bool showProgress) {
    try {
        return renderScene(o, out, err, showProgress);
    } catch (const std::bad_alloc&) {
        err << "\nlab-render: " << escapeForTerminal(o.scenePath) << ": not enough memory for this scene at "
            << o.width << "x" << o.height << " with --type " << renderTypeName(o.type) << "\n";
        return 1;
    }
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
    if (!o.outputIsFolder) return renderSceneWithin(o, out, err, showProgress);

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
        } else if (renderSceneWithin(one, out, err, showProgress) != 0) {
            status = 1;
        }
    }
    return status;
}
