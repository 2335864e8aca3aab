#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/Tiles.h"
#include "image/ImageWriter.h"
#include "rendering/RenderDefaults.h"
#include "rendering/RenderType.h"
#include "rendering/TracingConstants.h"
#include "rendering/TraceAccel.h"
#include "rendering/ViewTransform.h"

struct BatchOptions {
    std::string scenePath;
    std::string outputPath;
    ImageFormat format = ImageFormat::png;
    RenderType type = RenderType::ray;
    int width = defaultImageSide;
    int height = defaultImageSide;
    int threads = 0;                   // 0: one per core
    int samples = defaultPathSamples;  // path tracer samples at the primary hit
    int maxDepth = defaultMaxDepth;    // physical path tracer's scattering events
    bool linearOutput = false;         // -o NAME.pfm: linear floats
    std::uint64_t seed = defaultRenderSeed;
    // Several scenes: scenePath is the first. With -o DIR/ each scene is
    // written below DIR (see folderOutputPaths).
    std::vector<std::string> scenePaths;
    bool outputIsFolder = false;
    Band tile;                           // --tile K/N; count 0: the whole picture
    TraceAccel accel = TraceAccel::bvh;  // what the tracers find hits with
    int aa = 1;                          // ray tracer: aa x aa rays per pixel
    double timeLimit = 0;                // path tracer: seconds for passes; 0: all samples
    std::string camera;                  // glTF scenes: the camera of this name; empty: the first
    Exposure exposure;                   // physical: stops and view transform of the bytes
    std::string confine;                 // --confine DIR: the folder a scene's files must be in
};

struct ParseResult {
    enum Outcome { run, showHelp, failed };
    Outcome outcome = run;
    BatchOptions options;
    std::string error;  // one line, without the program name, for Outcome::failed
};

// Parses the arguments after the program name. Accepts "--opt VALUE" and "--opt=VALUE".
ParseResult parseArguments(const std::vector<std::string>& args);

const char* renderTypeName(RenderType type);

// DIR/NAME.png for the scene file DIR/.../NAME.sc, folder ending in '/'.
std::string folderOutputPath(const std::string& folder, const std::string& scenePath);
// The pictures of several scenes in folder (ending in '/'): each scene's path
// below the scenes' deepest common folder, its extension replaced by .png, so
// students/ann/scene.sc and students/bob/scene.sc go to ann/ and bob/, and the
// scenes of one folder straight into it.
std::vector<std::string> folderOutputPaths(const std::string& folder,
                                           const std::vector<std::string>& scenePaths);

// The text printed by --help.
std::string usageText();
