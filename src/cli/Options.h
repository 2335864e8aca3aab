#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rendering/TraceAccel.h"

// The renderer a batch run uses; the values are the scene's render type numbers.
enum class BatchRenderType { scanline = 0, ray = 1, path = 2 };

enum class ImageFormat { png, bmp, ppm };

struct BatchOptions {
    std::string scenePath;
    std::string outputPath;
    ImageFormat format = ImageFormat::png;
    BatchRenderType type = BatchRenderType::ray;
    int width = 256;
    int height = 256;
    int threads = 0;    // 0: one per core
    int samples = 128;  // path tracer samples at the primary hit
    std::uint64_t seed = 1;
    TraceAccel accel = TraceAccel::bvh;  // what the tracers find hits with
};

struct ParseResult {
    enum Outcome { run, showHelp, failed };
    Outcome outcome = run;
    BatchOptions options;
    std::string error;  // one line, without the program name, for Outcome::failed
};

// Parses the arguments after the program name. Accepts "--opt VALUE" and "--opt=VALUE".
ParseResult parseArguments(const std::vector<std::string>& args);

// The format chosen by the output name's extension (case-insensitive); false when unknown.
bool formatFromPath(const std::string& path, ImageFormat& format);

const char* renderTypeName(BatchRenderType type);

// The text printed by --help.
std::string usageText();
