/*
 * Parses the render command line into BatchOptions and writes the usage text, both from one table
 * of options. parseArguments looks each option up in optionTable, lets the row's read function
 * check and store the value, and after the last argument checks the options against each other,
 * since they may come in any order. Read functions answer with an empty string or a one-line
 * error, and the first error ends the parsing. folderOutputPaths works out where each scene's
 * picture goes when the output is a folder. usageText prints the rows in table order, so a new row
 * shows up in both places.
 */
#include "cli/Options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "cli/CommandLine.h"
#include "image/FloatMap.h"
#include "rendering/RenderDriver.h"
#include "scene/Scene.h"

namespace {

// parseSize, the --size help and its error message all use this limit, so they agree.
constexpr long maxImageSide = Scene::maxImageSide;

// Reads into locals first, so a refused size such as 1x600 leaves width and height as they were;
// 2x2 is the smallest accepted.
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
    // Counts through the enumerators from 0, so the types must stay consecutive, and a new one
    // needs its case in renderTypeName before --type can select it.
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
    // strtod by itself would skip leading spaces and accept a sign, "inf" or "nan"; asking for a
    // digit or a point first keeps those out, while ".5" passes.
    if (text.empty() || ((text[0] < '0' || text[0] > '9') && text[0] != '.')) return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // errno is cleared beforehand because strtod only sets it on overflow or underflow. Text left
    // over, as in "10s", is refused, as are 0 and anything above 1e9.
    if (errno != 0 || *end != '\0' || !(parsed > 0) || parsed > 1e9) return false;
    seconds = parsed;
    return true;
}

// Stops within the limit either way, decimals and a sign allowed.
bool parseStops(const std::string& text, double& stops) {
    const char first = text.empty() ? '\0' : text[0];
    if (!((first >= '0' && first <= '9') || first == '.' || first == '-' || first == '+')) return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // Written as a negated <= so that a NaN fails too: "+nan" gets past the test of the first
    // character, but no comparison with NaN is true.
    if (errno != 0 || *end != '\0' || !(std::abs(parsed) <= kMaxExposureStops)) return false;
    stops = parsed;
    return true;
}

bool parseSeed(const std::string& text, std::uint64_t& seed) {
    // strtoull accepts a minus sign and wraps the number around, so "-1" would become the largest
    // seed; only a leading digit is let in.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    // A number above 64 bits, such as 18446744073709551616, sets errno to ERANGE and is refused
    // instead of being cut to the maximum.
    if (errno != 0 || *end != '\0') return false;
    seed = parsed;
    return true;
}

}  // namespace

// Joins folder and name as they are, so folder must be empty or end in '/'. With "out/",
// "a/room.v2.sc" gives "out/room.v2.png": the directories go, and only the last extension is
// replaced.
std::string folderOutputPath(const std::string& folder, const std::string& scenePath) {
    const auto slash = scenePath.find_last_of('/');
    std::string name = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A dot at the very start is part of the name, not an extension: ".sc" becomes ".sc.png".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return folder + name + ".png";
}

// Keeps the scenes' folders below their deepest common one. For /w/ann/s.sc and /w/bob/s.sc that
// is /w, so "out/" receives out/ann/s.png and out/bob/s.png. The results follow the order of
// scenePaths, index by index, which parseArguments uses to name clashing scenes.
std::vector<std::string> folderOutputPaths(const std::string& folder,
                                           const std::vector<std::string>& scenePaths) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    files.reserve(scenePaths.size());
    // Absolute, normalized paths make "a/s.sc" and "./b/../a/s.sc" compare equal. This works on
    // the text of the paths only; symbolic links are not followed.
    for (const std::string& path : scenePaths) files.push_back(fs::absolute(path).lexically_normal());
    // Begins with the whole folder of the first file, and the loop can only shorten it. A single
    // scene therefore lands directly in the output folder.
    fs::path common = files.empty() ? fs::path() : files[0].parent_path();
    for (const fs::path& file : files) {
        fs::path shared;
        const fs::path parent = file.parent_path();  // iterators must not outlive their path
        auto a = common.begin();
        auto b = parent.begin();
        // Compares whole path components, not characters: /w/ann and /w/anna share /w, not /w/ann.
        for (; a != common.end() && b != parent.end() && *a == *b; ++a, ++b) shared /= *a;
        common = shared;
    }
    std::vector<std::string> outputs;
    outputs.reserve(files.size());
    for (const fs::path& file : files) {
        // A file directly in the common folder gives ".", which must become an empty string;
        // otherwise its output would read out/./s.png.
        const fs::path below = file.parent_path().lexically_relative(common);
        const std::string sub = below.empty() || below == "." ? "" : below.generic_string() + "/";
        outputs.push_back(folderOutputPath(folder + sub, file.filename().string()));
    }
    return outputs;
}

// These words are also what --type accepts, through parseRenderType, so changing one changes the
// command line as well as the messages.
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

namespace {

// A count from 1 to high into into; the option's one-line error otherwise.
std::string readCount(const std::string& name, const std::string& value, long high, int& into) {
    // Stores the number only when it is in range and otherwise leaves into alone; the empty string
    // returned on success is what parseArguments takes as no error.
    long number = 0;
    if (parseInteger(value, 1, high, number)) {
        into = static_cast<int>(number);
        return {};
    }
    return "bad " + name + " '" + value + "': use a number from 1 to " + std::to_string(high);
}

// What parseArguments needs of an option, and what the usage text says of it.
struct OptionRow {
    // The spelling matters: longName takes what follows the last space and isShortName what
    // precedes the comma, so a row is written "--long" or "-s, --long".
    std::string names;      // as the usage shows them: "-o, --output"
    // Being empty is also what tells parseArguments not to take the next argument as a value.
    std::string valueName;  // "FILE"; empty for a flag
    // Written without indentation; usageText moves the lines into their column.
    std::string help;       // the usage lines beside the names, '\n' between
    // Reads the value into the options: empty, or the one-line error.
    std::string (*read)(const std::string& name, const std::string& value, BatchOptions& o);
    // When set, the render types the option applies to once given, named in
    // "NAME applies to --type APPLIESTO only, not TYPE" followed by appliesNote.
    bool (*fits)(const BatchOptions& o) = nullptr;
    std::string appliesTo;
    std::string appliesNote;
    // A flag that ends parsing with this outcome (--help); run: none.
    ParseResult::Outcome stops = ParseResult::run;
};

// A row, with the render types it applies to when fits is set.
OptionRow optionRow(std::string names, std::string valueName, std::string help,
                    std::string (*read)(const std::string&, const std::string&, BatchOptions&),
                    bool (*fits)(const BatchOptions&) = nullptr, std::string appliesTo = {},
                    std::string appliesNote = {}) {
    // Leaves stops at run, so a row that ends parsing has to set it afterwards, as the one for
    // --help does.
    OptionRow row;
    row.names = std::move(names);
    row.valueName = std::move(valueName);
    row.help = std::move(help);
    row.read = read;
    row.fits = fits;
    row.appliesTo = std::move(appliesTo);
    row.appliesNote = std::move(appliesNote);
    return row;
}

// Includes the comma in the comparison: "-o" is checked as "-o," against the first three
// characters of "-o, --output". Rows without a short name hold no comma and so cannot match.
bool isShortName(const OptionRow& row, const std::string& name) {
    return row.names.compare(0, 1 + name.size(), name + ",") == 0;
}

// The long name, "--output" of "-o, --output".
std::string longName(const OptionRow& row) { return row.names.substr(row.names.rfind(' ') + 1); }

std::string readOutput(const std::string& name, const std::string& value, BatchOptions& o) {
    // Has to come first, because back() on an empty string is undefined.
    if (value.empty()) return "option '" + name + "' needs a file name";
    // The trailing slash alone decides; the disk is not consulted, so a folder given without it is
    // treated as a file name and must have a known extension.
    o.outputIsFolder = value.back() == '/';
    if (o.outputIsFolder)
        o.format = ImageFormat::png;
    else if (isFloatMapPath(value))
        o.linearOutput = true;
    else if (!formatFromPath(value, o.format))
        return "output '" + value + "' must end in .png, .bmp or .ppm (or .pfm, linear floats)";
    o.outputPath = value;
    return {};
}

// Every option of a render, in the order the usage text lists them.
const std::vector<OptionRow>& optionTable() {
    // Built once, on the first call, and constant from then on. The rows therefore keep their
    // addresses, which findOption hands out and parseArguments stores and compares.
    static const std::vector<OptionRow> table = [] {
        std::vector<OptionRow> rows;
        rows.push_back(optionRow("-o, --output", "FILE",
                                 "image to write; the format follows the extension:\n"
                                 ".png, .bmp (24-bit) or .ppm (binary P6), or .pfm: the\n"
                                 "linear colours as floats, before the 8-bit encoding\n"
                                 "(scanline: its bytes / 255). The file is\n"
                                 "written under a temporary name and renamed when\n"
                                 "complete, so a failed run leaves nothing behind.\n"
                                 "With DIR/ (ending in '/'; made if missing) each scene\n"
                                 "is written to DIR/NAME.png, below it in the folders\n"
                                 "the scenes are in under their common folder\n"
                                 "(students/ann/scene.sc to DIR/ann/scene.png); a scene\n"
                                 "that fails is reported and the others still rendered.",
                                 readOutput));
        rows.push_back(optionRow("--type", "TYPE",
                                 "scanline (OpenGL, off-screen), ray (default), path or\n"
                                 "physical (physically based: lamps, background, glass)",
                                 [](const std::string&, const std::string& value, BatchOptions& o) {
                                     return parseRenderType(value, o.type)
                                                ? std::string()
                                                : "bad --type '" + value +
                                                      "': use scanline, ray, path or physical";
                                 }));
        rows.push_back(optionRow("--size", "WxH",
                                 "image size in pixels, default " + std::to_string(defaultImageSide) + "x" +
                                     std::to_string(defaultImageSide) + "; each side from\n2 to " +
                                     std::to_string(maxImageSide) + " (the Rendering mode's limit too)",
                                 [](const std::string&, const std::string& value, BatchOptions& o) {
                                     return parseSize(value, o.width, o.height)
                                                ? std::string()
                                                : "bad --size '" + value +
                                                      "': use WxH with each side from 2 to " +
                                                      std::to_string(maxImageSide);
                                 }));
        // Has no fits function, so parseArguments accepts --threads with every render type.
        rows.push_back(optionRow("--threads", "N", "tracing threads, default one per core (ray and path)",
                                 [](const std::string& name, const std::string& value, BatchOptions& o) {
                                     return readCount(name, value, maxRenderThreads, o.threads);
                                 }));
        // The last two strings complete the message for a wrong type. With --type ray it reads
        // "--samples applies to --type path only, not ray; --type physical takes it too".
        rows.push_back(optionRow(
            "--samples", "N",
            "samples per pixel, default " + std::to_string(defaultPathSamples) + " (path and physical)",
            [](const std::string& name, const std::string& value, BatchOptions& o) {
                return readCount(name, value, maxPathSamples, o.samples);
            },
            [](const BatchOptions& o) { return samplesPaths(o.type); }, "path",
            "; --type physical takes it too"));
        rows.push_back(optionRow(
            "--max-depth", "N",
            "physical: scattering events after the camera's hit, at\nmost, default " +
                std::to_string(defaultMaxDepth),
            [](const std::string& name, const std::string& value, BatchOptions& o) {
                return readCount(name, value, maxMaxDepth, o.maxDepth);
            },
            [](const BatchOptions& o) { return o.type == RenderType::physical; }, "physical", ""));
        // A seed for a renderer that draws no samples would be silently ignored;
        // the ray tracer draws its jitter from the seed only when it anti-aliases.
        rows.push_back(optionRow(
            "--seed", "N",
            "path and physical seed, default " + std::to_string(defaultRenderSeed) +
                "; every pixel draws\n"
                "from its own stream derived from it, so the image\n"
                "depends on the seed only, not on the number of\n"
                "threads (also the ray tracer's jitter with --aa)",
            [](const std::string&, const std::string& value, BatchOptions& o) {
                return parseSeed(value, o.seed)
                           ? std::string()
                           : "bad --seed '" + value + "': use a number from 0 to " +
                                 std::to_string(std::numeric_limits<std::uint64_t>::max());
            },
            [](const BatchOptions& o) {
                // Called once all arguments are parsed, so --seed 3 --aa 2 and --aa 2 --seed 3 are
                // judged alike.
                return samplesPaths(o.type) || (o.type == RenderType::ray && o.aa > 1);
            },
            "path", " (nor to ray without --aa above 1); --type physical takes it too"));
        rows.push_back(optionRow(
            "--aa", "N",
            "ray tracer anti-aliasing: N x N jittered rays per pixel\n"
            "averaged, N from 1 (default, one central ray) to " +
                std::to_string(kMaxAntiAliasing),
            [](const std::string& name, const std::string& value, BatchOptions& o) {
                // Only whether readCount's message is empty matters here; the text is replaced by
                // one that explains N x N. The number itself is stored by readCount.
                return readCount(name, value, kMaxAntiAliasing, o.aa).empty()
                           ? std::string()
                           : "bad --aa '" + value + "': use N from 1 to " + std::to_string(kMaxAntiAliasing) +
                                 " for N x N rays per pixel";
            },
            [](const BatchOptions& o) { return o.type == RenderType::ray; }, "ray", ""));
        rows.push_back(optionRow(
            "--time-limit", "S",
            "path and physical: render in passes of 1, 2, 4, 8, 16,\n"
            "32, then 16 more samples, until the next pass would\n"
            "end after S seconds, counted from the scene's loading;\n"
            "the samples reached are printed. The picture is that\n"
            "of --samples REACHED. When S passes before the first\n"
            "pass ends, it is cut short and nothing is written",
            [](const std::string&, const std::string& value, BatchOptions& o) {
                return parseSeconds(value, o.timeLimit)
                           ? std::string()
                           : "bad --time-limit '" + value + "': use a number of seconds above 0";
            },
            [](const BatchOptions& o) { return samplesPaths(o.type); }, "path",
            "; --type physical takes it too"));
        rows.push_back(optionRow("--tile", "K/N",
                                 "render only band K (from 0, the top one) of N bands of\n"
                                 "rows into a .ppm part; lab-render merge puts the parts\n"
                                 "together, byte for byte the picture of one run",
                                 [](const std::string&, const std::string& value, BatchOptions& o) {
                                     return parseBand(value, o.tile)
                                                ? std::string()
                                                : "bad --tile '" + value +
                                                      "': use K/N, band K of N counted from 0";
                                 }));
        // Dispatched before the options are parsed (see isSceneCheck); listed for the usage.
        rows.push_back(optionRow("--check", "",
                                 "load each scene file given and print \"FILE: ok\" or its\n"
                                 "error, rendering nothing; exit 1 if any failed",
                                 [](const std::string&, const std::string&, BatchOptions&) {
                                     // Reaching this function means --check stood among render
                                     // options, so it gives an error whatever the value.
                                     return std::string("--check takes only scene files");
                                 }));
        rows.push_back(optionRow("--confine", "DIR",
                                 "every file a scene names (meshes, textures) must be\n"
                                 "inside DIR, links followed, or the scene fails: for\n"
                                 "rendering scenes others wrote",
                                 [](const std::string&, const std::string& value, BatchOptions& o) {
                                     // stat follows links, so a link to a folder is accepted.
                                     // Checking here makes a mistyped DIR a bad argument, reported
                                     // before any scene is loaded.
                                     struct stat info {};
                                     if (value.empty() || ::stat(value.c_str(), &info) != 0 ||
                                         !S_ISDIR(info.st_mode))
                                         return "bad --confine '" + value + "': not a folder";
                                     o.confine = value;
                                     return std::string();
                                 }));
        rows.push_back(optionRow("--accel", "grid|bvh",
                                 "what the tracers find hits with: the bounding volume\n"
                                 "hierarchy (default) or the uniform grid; the images\n"
                                 "are the same",
                                 [](const std::string&, const std::string& value, BatchOptions& o) {
                                     if (value == "grid")
                                         o.accel = TraceAccel::grid;
                                     else if (value == "bvh")
                                         o.accel = TraceAccel::bvh;
                                     else
                                         return "bad --accel '" + value + "': use grid or bvh";
                                     return std::string();
                                 }));
        rows.push_back(optionRow("--camera", "NAME",
                                 "glTF scenes (.gltf, .glb): look through the camera of\n"
                                 "that name (default: the file's first; a file without\n"
                                 "cameras is seen from +z, framing its objects)",
                                 [](const std::string&, const std::string& value, BatchOptions& o) {
                                     // The std::string is spelled out because the return
                                     // statements of a lambda must all deduce the same type; a
                                     // bare literal would be a const char*.
                                     if (value.empty()) return std::string("--camera needs a camera's name");
                                     o.camera = value;
                                     return std::string();
                                 }));
        rows.push_back(optionRow(
            "--exposure", "EV",
            "physical: exposure in stops, the radiance times 2^EV\n"
            "before the view transform; default 0, from -20 to 20",
            [](const std::string&, const std::string& value, BatchOptions& o) {
                // parseStops takes its limit from kMaxExposureStops, while the help and this
                // message spell the range out, so a changed limit means editing both texts.
                return parseStops(value, o.exposure.stops)
                           ? std::string()
                           : "bad --exposure '" + value + "': use a number of stops from -20 to 20";
            },
            [](const BatchOptions& o) { return o.type == RenderType::physical; }, "physical", ""));
        rows.push_back(optionRow(
            "--view", "standard|filmic",
            "physical: how radiance becomes 8-bit colour: standard\n"
            "(default; the sRGB curve, clipped at 1) or filmic (a\n"
            "shoulder that rolls highlights off towards white).\n"
            "A .pfm keeps the linear colours, neither exposed nor\n"
            "viewed",
            [](const std::string&, const std::string& value, BatchOptions& o) {
                return parseViewTransform(value, o.exposure.view)
                           ? std::string()
                           : "bad --view '" + value + "': use standard or filmic";
            },
            [](const BatchOptions& o) { return o.type == RenderType::physical; }, "physical", ""));
        // The null read is never called: parseArguments returns as soon as it sees that stops is
        // not run.
        OptionRow help = optionRow("-h, --help", "", "show this text", nullptr);
        help.stops = ParseResult::showHelp;
        rows.push_back(help);
        // Answered by main when it is the only argument; listed for the usage.
        rows.push_back(optionRow("--version", "", "show the version",
                                 [](const std::string&, const std::string&, BatchOptions&) {
                                     return std::string("--version takes no other arguments");
                                 }));
        return rows;
    }();
    return table;
}

// Takes exact names only, so "--out" does not find --output; null means the option is unknown.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : optionTable())
        if (longName(row) == name || isShortName(row, name)) return &row;
    return nullptr;
}

}  // namespace

// Works in two stages: the loop reads and stores the options one at a time, then the checks below
// it look at combinations, which are known only at the end. scenePath and scenePaths are filled
// last, after every check has passed.
ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    BatchOptions& o = result.options;
    // Sets the failure and returns a copy of result, so a caller can write return fail(...) in one
    // step. The options read so far stay in it.
    auto fail = [&result](const std::string& message) {
        result.outcome = ParseResult::failed;
        result.error = message;
        return result;
    };
    std::vector<std::string> positional;
    // Remembers which rows were used, because the stored options alone do not show whether a value
    // was typed or is the default.
    std::vector<const OptionRow*> given;
    bool optionsEnded = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as scene names, as does everything after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        const auto equals = arg.find('=');
        // Splits at the first '=' only, so "--camera=a=b" asks for the camera "a=b". Short options
        // are not split: "-o=x.png" is looked up whole and is unknown.
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        const OptionRow* row = findOption(name);
        if (!row) return fail("unknown option '" + name + "'");
        // Returns at once, without looking at later arguments or asking for a scene; an error in
        // an earlier argument has already ended the parsing.
        if (row->stops != ParseResult::run) {
            result.outcome = row->stops;
            return result;
        }
        // The next argument is taken whatever it looks like, which is what lets --exposure -2 work
        // with its leading dash.
        if (!row->valueName.empty() && !inlineValue) {
            if (i + 1 >= args.size()) return fail("option '" + name + "' needs a value");
            value = args[++i];
        }
        const std::string error = row->read(name, value, o);
        if (!error.empty()) return fail(error);
        given.push_back(row);
    }

    if (positional.empty()) return fail("no scene file given");
    // An option for another renderer would be silently ignored.
    for (const OptionRow& row : optionTable()) {
        // Comparing addresses works since given points into this same table. Walking the table
        // rather than given means that, of several misplaced options, the first in usage order is
        // reported.
        if (!row.fits || std::find(given.begin(), given.end(), &row) == given.end() || row.fits(o)) continue;
        return fail(longName(row) + " applies to --type " + row.appliesTo + " only, not " +
                    renderTypeName(o.type) + row.appliesNote);
    }
    // Looks at the values rather than at given, so options that leave the exposure at its default
    // do not clash with a .pfm.
    if (o.linearOutput && !o.exposure.isDefault())
        return fail(
            "--exposure and --view make the 8-bit picture: a .pfm keeps the linear colours, "
            "unexposed");
    // Above 0 stands for given here: parseSeconds accepts nothing lower.
    if (o.timeLimit > 0 && o.tile.count > 0)
        return fail("--time-limit cannot split into --tile bands: each would reach its own samples");
    if (o.outputPath.empty()) return fail("no output file given (-o OUT.png|OUT.bmp|OUT.ppm)");
    // Names the second scene, the first one too many for a single output file.
    if (positional.size() > 1 && !o.outputIsFolder)
        return fail("more than one scene file given ('" + positional[1] +
                    "'): use -o DIR/ to write each to DIR/NAME.png");
    if (o.tile.count > 0) {
        if (o.type == RenderType::scanline)
            return fail("--tile works with --type ray or path (and physical)");
        // A folder sets the format to png, so the folder test repeats that refusal openly; a
        // single band needs a .ppm name.
        if (o.outputIsFolder || o.format != ImageFormat::ppm)
            return fail("--tile writes one band as a .ppm part: use -o PART.ppm");
        // Waits until now because --size may follow --tile. With a height of 4, 4 bands get a row
        // each, and a fifth would have none.
        if (o.tile.count > o.height)
            return fail("bad --tile '" + std::to_string(o.tile.index) + "/" + std::to_string(o.tile.count) +
                        "': at most " + std::to_string(o.height) + " bands, one a row");
    }
    // Two scenes of the same name in one folder would overwrite each other's picture.
    const std::vector<std::string> outputs =
        o.outputIsFolder ? folderOutputPaths(o.outputPath, positional) : std::vector<std::string>();
    // Compares each output with the earlier ones. room.sc and room.gltf in one folder both become
    // room.png, and so does a scene given twice. Without a folder, outputs is empty and the loops
    // do nothing.
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (outputs[i] == outputs[j])
                return fail("'" + positional[j] + "' and '" + positional[i] + "' would both be written to '" +
                            outputs[i] + "'");
    // scenePath repeats the first entry of scenePaths; with a folder as output, the others are
    // found only in the list.
    o.scenePath = positional[0];
    o.scenePaths = positional;
    return result;
}

// The option part is generated from optionTable, while the forms of the command above it and the
// notes below it are plain text to be kept up by hand.
std::string usageText() {
    std::string text =
        "Usage: lab-render SCENE.sc -o OUT.(png|bmp|ppm) [options]\n"
        "       lab-render SCENE.sc... -o DIR/ [options]\n"
        "       lab-render SCENE.sc -o PART.ppm --tile K/N [options]\n"
        "       lab-render merge PART.ppm... -o OUT.(png|bmp|ppm)\n"
        "       lab-render --check SCENE.sc...\n"
        "       lab-render report intersection|camera ...  (reference texts)\n"
        "       lab-render compare A B [--tolerance T] [-o DIFF.png]\n"
        "       lab-render grade --reference DIR --submissions DIR -o REPORT_DIR/\n"
        "       lab-render flatten SCENE.sc  (the parsed scene as JSON, for converters)\n"
        "\n"
        "Renders a scene file without a window, with the same renderers as the\n"
        "Rendering mode of graphics-lab.\n"
        "\n";
    // Names in a column of 19, the help two spaces right of it (below, when the names are longer).
    constexpr std::size_t helpColumn = 21;
    for (const OptionRow& row : optionTable()) {
        std::string left = "  " + row.names + (row.valueName.empty() ? "" : " " + row.valueName);
        // "  -o, --output FILE" is 19 characters, and with two spaces just reaches column 21. "
        // --view standard|filmic" is 24, so its help starts on the next line.
        left += left.size() + 2 <= helpColumn ? std::string(helpColumn - left.size(), ' ')
                                              : "\n" + std::string(helpColumn, ' ');
        std::string help = row.help;
        // Indents each further help line by inserting spaces after its '\n'. The search goes on
        // from at + 1, in the inserted spaces, so the same line end is not found again.
        for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
            help.insert(at + 1, helpColumn, ' ');
        text += left + help + "\n";
    }
    return text +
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
