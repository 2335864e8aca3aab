#include "cli/Options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "cli/CommandLine.h"
#include "image/FloatMap.h"
#include "rendering/RenderDriver.h"
#include "scene/Scene.h"

namespace {

constexpr long maxImageSide = Scene::maxImageSide;
constexpr long maxThreads = 1024;
constexpr long maxSamples = 1 << 20;
constexpr long maxDepth = 1000;

bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    // The tracers divide by width - 1 and height - 1, so two pixels each way at least.
    if (!parseWidthHeight(text, maxImageSide, w, h) || w < 2 || h < 2) return false;
    width = w;
    height = h;
    return true;
}

// The type renderTypeName() names so.
bool parseRenderType(const std::string& text, RenderType& type) {
    for (int i = 0; i < renderTypeCount; ++i) {
        if (text == renderTypeName(static_cast<RenderType>(i))) {
            type = static_cast<RenderType>(i);
            return true;
        }
    }
    return false;
}

// A positive number of seconds, decimals allowed.
bool parseSeconds(const std::string& text, double& seconds) {
    if (text.empty() || ((text[0] < '0' || text[0] > '9') && text[0] != '.')) return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(parsed > 0) || parsed > 1e9) return false;
    seconds = parsed;
    return true;
}

bool parseSeed(const std::string& text, std::uint64_t& seed) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    seed = parsed;
    return true;
}

}  // namespace

std::string folderOutputPath(const std::string& folder, const std::string& scenePath) {
    const auto slash = scenePath.find_last_of('/');
    std::string name = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return folder + name + ".png";
}

std::vector<std::string> folderOutputPaths(const std::string& folder,
                                           const std::vector<std::string>& scenePaths) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    files.reserve(scenePaths.size());
    for (const std::string& path : scenePaths) files.push_back(fs::absolute(path).lexically_normal());
    fs::path common = files.empty() ? fs::path() : files[0].parent_path();
    for (const fs::path& file : files) {
        fs::path shared;
        const fs::path parent = file.parent_path();  // iterators must not outlive their path
        auto a = common.begin();
        auto b = parent.begin();
        for (; a != common.end() && b != parent.end() && *a == *b; ++a, ++b) shared /= *a;
        common = shared;
    }
    std::vector<std::string> outputs;
    outputs.reserve(files.size());
    for (const fs::path& file : files) {
        const fs::path below = file.parent_path().lexically_relative(common);
        const std::string sub = below.empty() || below == "." ? "" : below.generic_string() + "/";
        outputs.push_back(folderOutputPath(folder + sub, file.filename().string()));
    }
    return outputs;
}

const char* renderTypeName(RenderType type) {
    switch (type) {
        case RenderType::scanline:
            return "scanline";
        case RenderType::ray:
            return "ray";
        case RenderType::path:
            return "path";
        case RenderType::physical:
            return "physical";
    }
    return "?";
}

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    BatchOptions& o = result.options;
    auto fail = [&result](const std::string& message) {
        result.outcome = ParseResult::failed;
        result.error = message;
        return result;
    };
    std::vector<std::string> positional;
    bool optionsEnded = false;
    bool sawOutput = false;
    bool sawSamples = false;
    bool sawMaxDepth = false;
    bool sawAa = false;
    bool sawSeed = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            result.outcome = ParseResult::showHelp;
            return result;
        }
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        const auto equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        static const char* const known[] = {"-o",        "--output",  "--type",       "--size",
                                            "--threads", "--samples", "--seed",       "--tile",
                                            "--accel",   "--aa",      "--time-limit", "--max-depth"};
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || name == k;
        if (!isKnown) return fail("unknown option '" + name + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option '" + name + "' needs a value");
            value = args[++i];
        }

        // A count from 1 to high into the option's field; false when the value is not one.
        auto count = [&value](long high, int& into) {
            long number = 0;
            if (!parseInteger(value, 1, high, number)) return false;
            into = static_cast<int>(number);
            return true;
        };
        auto badCount = [&](long high) {
            std::string message = "bad " + name;
            message += " '" + value + "': use a number from 1 to " + std::to_string(high);
            return fail(message);
        };
        if (name == "-o" || name == "--output") {
            if (value.empty()) return fail("option '" + name + "' needs a file name");
            o.outputIsFolder = value.back() == '/';
            if (o.outputIsFolder)
                o.format = ImageFormat::png;
            else if (isFloatMapPath(value))
                o.linearOutput = true;
            else if (!formatFromPath(value, o.format))
                return fail("output '" + value + "' must end in .png, .bmp or .ppm (or .pfm, linear floats)");
            o.outputPath = value;
            sawOutput = true;
        } else if (name == "--type") {
            if (!parseRenderType(value, o.type))
                return fail("bad --type '" + value + "': use scanline, ray, path or physical");
        } else if (name == "--size") {
            if (!parseSize(value, o.width, o.height))
                return fail("bad --size '" + value + "': use WxH with each side from 2 to " +
                            std::to_string(maxImageSide));
        } else if (name == "--threads") {
            if (!count(maxThreads, o.threads)) return badCount(maxThreads);
        } else if (name == "--samples") {
            if (!count(maxSamples, o.samples)) return badCount(maxSamples);
            sawSamples = true;
        } else if (name == "--seed") {
            if (!parseSeed(value, o.seed))
                return fail("bad --seed '" + value + "': use a number from 0 to " +
                            std::to_string(std::numeric_limits<std::uint64_t>::max()));
            sawSeed = true;
        } else if (name == "--max-depth") {
            if (!count(maxDepth, o.maxDepth)) return badCount(maxDepth);
            sawMaxDepth = true;
        } else if (name == "--tile") {
            if (!parseBand(value, o.tile))
                return fail("bad --tile '" + value + "': use K/N, band K of N counted from 0");
        } else if (name == "--aa") {
            if (!count(kMaxAntiAliasing, o.aa))
                return fail("bad --aa '" + value + "': use N from 1 to " + std::to_string(kMaxAntiAliasing) +
                            " for N x N rays per pixel");
            sawAa = true;
        } else if (name == "--time-limit") {
            if (!parseSeconds(value, o.timeLimit))
                return fail("bad --time-limit '" + value + "': use a number of seconds above 0");
        } else if (name == "--accel") {
            if (value == "grid")
                o.accel = TraceAccel::grid;
            else if (value == "bvh")
                o.accel = TraceAccel::bvh;
            else
                return fail("bad --accel '" + value + "': use grid or bvh");
        }
    }

    if (positional.empty()) return fail("no scene file given");
    if (sawAa && o.type != RenderType::ray)
        return fail("--aa applies to --type ray only, not " + std::string(renderTypeName(o.type)));
    // A seed or a sample count for a renderer that draws no samples would be silently ignored;
    // the ray tracer draws its jitter from the seed only when it anti-aliases.
    if (sawSamples && !samplesPaths(o.type))
        return fail("--samples applies to --type path only, not " + std::string(renderTypeName(o.type)) +
                    "; --type physical takes it too");
    if (sawSeed && !samplesPaths(o.type) && !(o.type == RenderType::ray && o.aa > 1))
        return fail("--seed applies to --type path only, not " + std::string(renderTypeName(o.type)) +
                    " (nor to ray without --aa above 1); --type physical takes it too");
    if (o.timeLimit > 0 && !samplesPaths(o.type))
        return fail("--time-limit applies to --type path only, not " + std::string(renderTypeName(o.type)) +
                    "; --type physical takes it too");
    if (o.timeLimit > 0 && o.tile.count > 0)
        return fail("--time-limit cannot split into --tile bands: each would reach its own samples");
    if (sawMaxDepth && o.type != RenderType::physical)
        return fail("--max-depth applies to --type physical only, not " +
                    std::string(renderTypeName(o.type)));
    if (!sawOutput) return fail("no output file given (-o OUT.png|OUT.bmp|OUT.ppm)");
    if (positional.size() > 1 && !o.outputIsFolder)
        return fail("more than one scene file given ('" + positional[1] +
                    "'): use -o DIR/ to write each to DIR/NAME.png");
    if (o.tile.count > 0) {
        if (o.type == RenderType::scanline)
            return fail("--tile works with --type ray or path (and physical)");
        if (o.outputIsFolder || o.format != ImageFormat::ppm)
            return fail("--tile writes one band as a .ppm part: use -o PART.ppm");
        if (o.tile.count > o.height)
            return fail("bad --tile '" + std::to_string(o.tile.index) + "/" + std::to_string(o.tile.count) +
                        "': at most " + std::to_string(o.height) + " bands, one a row");
    }
    // Two scenes of the same name in one folder would overwrite each other's picture.
    const std::vector<std::string> outputs =
        o.outputIsFolder ? folderOutputPaths(o.outputPath, positional) : std::vector<std::string>();
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (outputs[i] == outputs[j])
                return fail("'" + positional[j] + "' and '" + positional[i] + "' would both be written to '" +
                            outputs[i] + "'");
    o.scenePath = positional[0];
    o.scenePaths = positional;
    return result;
}

// The usage text names the limit.
static_assert(maxImageSide == 8192, "update the --size line of the usage text");

std::string usageText() {
    return "Usage: lab-render SCENE.sc -o OUT.(png|bmp|ppm) [options]\n"
           "       lab-render SCENE.sc... -o DIR/ [options]\n"
           "       lab-render SCENE.sc -o PART.ppm --tile K/N [options]\n"
           "       lab-render merge PART.ppm... -o OUT.(png|bmp|ppm)\n"
           "       lab-render --check SCENE.sc...\n"
           "       lab-render report intersection|camera ...  (reference texts)\n"
           "       lab-render compare A B [--tolerance T] [-o DIFF.png]\n"
           "       lab-render grade --reference DIR --submissions DIR -o REPORT_DIR/\n"
           "\n"
           "Renders a scene file without a window, with the same renderers as the\n"
           "Rendering mode of graphics-lab.\n"
           "\n"
           "  -o, --output FILE  image to write; the format follows the extension:\n"
           "                     .png, .bmp (24-bit) or .ppm (binary P6), or .pfm: the\n"
           "                     linear colours as floats, before the 8-bit encoding\n"
           "                     (scanline: its bytes / 255). The file is\n"
           "                     written under a temporary name and renamed when\n"
           "                     complete, so a failed run leaves nothing behind.\n"
           "                     With DIR/ (ending in '/'; made if missing) each scene\n"
           "                     is written to DIR/NAME.png, below it in the folders\n"
           "                     the scenes are in under their common folder\n"
           "                     (students/ann/scene.sc to DIR/ann/scene.png); a scene\n"
           "                     that fails is reported and the others still rendered.\n"
           "  --type TYPE        scanline (OpenGL, off-screen), ray (default), path or\n"
           "                     physical (physically based: lamps, background, glass)\n"
           "  --size WxH         image size in pixels, default 256x256; each side from\n"
           "                     2 to 8192 (the Rendering mode's limit too)\n"
           "  --threads N        tracing threads, default one per core (ray and path)\n"
           "  --samples N        samples per pixel, default 128 (path and physical)\n"
           "  --max-depth N      physical: scattering events after the camera's hit, at\n"
           "                     most, default 16\n"
           "  --seed N           path and physical seed, default 1; every pixel draws\n"
           "                     from its own stream derived from it, so the image\n"
           "                     depends on the seed only, not on the number of\n"
           "                     threads (also the ray tracer's jitter with --aa)\n"
           "  --aa N             ray tracer anti-aliasing: N x N jittered rays per pixel\n"
           "                     averaged, N from 1 (default, one central ray) to 16\n"
           "  --time-limit S     path and physical: render in passes of 1, 2, 4, 8, 16,\n"
           "                     32, then 16 more samples, until the next pass would\n"
           "                     end after S seconds (the first always runs); the\n"
           "                     samples reached\n"
           "                     are printed. The picture is that of --samples REACHED\n"
           "  --tile K/N         render only band K (from 0, the top one) of N bands of\n"
           "                     rows into a .ppm part; lab-render merge puts the parts\n"
           "                     together, byte for byte the picture of one run\n"
           "  --check            load each scene file given and print \"FILE: ok\" or its\n"
           "                     error, rendering nothing; exit 1 if any failed\n"
           "  --accel grid|bvh   what the tracers find hits with: the bounding volume\n"
           "                     hierarchy (default) or the uniform grid; the images\n"
           "                     are the same\n"
           "  -h, --help         show this text\n"
           "\n"
           "Options also take the form --option=VALUE. A progress bar is shown on\n"
           "standard error when it is a terminal; a one-line summary ends every run.\n"
           "\n"
           "A scene error is printed as FILE:LINE:COLUMN: MESSAGE, LINE and COLUMN\n"
           "(from 1) being where the parser stopped.\n"
           "\n"
           "Exit status: 0 image written, 1 scene or output error, 2 bad arguments.\n"
           "\n"
           "For instructors: lab-render report|compare|grade --help tells more.\n";
}
