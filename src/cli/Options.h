#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rendering/ImageWriter.h"

// The renderer a batch run uses; the values are the scene's render type numbers.
enum class BatchRenderType { scanline = 0, ray = 1, path = 2 };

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
};

struct ParseResult {
    enum Outcome { run, showHelp, failed };
    Outcome outcome = run;
    BatchOptions options;
    std::string error;  // one line, without the program name, for Outcome::failed
};

// Parses the arguments after the program name. Accepts "--opt VALUE" and "--opt=VALUE".
ParseResult parseArguments(const std::vector<std::string>& args);

const char* renderTypeName(BatchRenderType type);

// The text printed by --help.
std::string usageText();
