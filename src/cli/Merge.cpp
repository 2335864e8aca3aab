/*
 * Joins band files into one picture and offers that as the merge command. runMerge reads the
 * arguments, mergeParts loads and checks the parts one by one and copies their rows into a single
 * buffer, and writeImage runs only after mergeParts has succeeded. The first part read fixes the
 * size, band count and render settings the others must share. Errors come back as one line of
 * text, which runMerge prints before it returns the exit status.
 */
#include "cli/Merge.h"

#include <cstdint>

#include "files/RegularFile.h"
#include "image/ImageWriter.h"
#include "cli/Options.h"
#include "cli/Tiles.h"
#include "scene/Scene.h"

namespace {

// A part holds at most one whole picture of the largest size, with its header.
constexpr std::uint64_t maxPartBytes = 3ULL * Scene::maxImageSide * Scene::maxImageSide + (1 << 16);

bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    std::string text, why;
    if (!readRegularFile(path, maxPartBytes, text, why)) {
        // Drops this opening from the reader's message, so the line says cannot read "a.ppm": and
        // the reason, without saying twice that it failed.
        const std::string opening = "cannot open the file: ";
        if (why.compare(0, opening.size(), opening) == 0) why.erase(0, opening.size());
        error = "cannot read \"" + path + "\": " + why;
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string bandName(int index, int count) { return std::to_string(index) + "/" + std::to_string(count); }

}  // namespace

// Bands are copied as they are read, so after a failure bottomUpRgb may be partly filled; width
// and height are set only on success.
bool mergeParts(const std::vector<std::string>& paths, int& width, int& height,
                std::vector<unsigned char>& bottomUpRgb, std::string& error) {
    if (paths.empty()) {
        error = "no parts given";
        return false;
    }
    PartHeader first;
    // Has one entry per band, empty until that band arrives. This one list marks the first part,
    // finds repeats and, at the end, the missing bands.
    std::vector<std::string> sources;  // the file each band came from
    std::vector<unsigned char> bytes;
    for (const std::string& path : paths) {
        if (!readFile(path, bytes, error)) return false;
        PartHeader part;
        std::string why;
        if (!parsePart(bytes, part, why)) {
            error = quoted(path) + ": " + why;
            return false;
        }
        if (sources.empty()) {
            first = part;
            sources.assign(static_cast<std::size_t>(part.band.count), std::string());
            // The cast comes first so that the whole product is computed as std::size_t rather
            // than int.
            bottomUpRgb.assign(static_cast<std::size_t>(part.fullWidth) * part.fullHeight * 3, 0);
        } else if (part.fullWidth != first.fullWidth || part.fullHeight != first.fullHeight ||
                   part.band.count != first.band.count) {
            error = quoted(path) + " is band " + bandName(part.band.index, part.band.count) + " of a " +
                    std::to_string(part.fullWidth) + "x" + std::to_string(part.fullHeight) + " picture, " +
                    quoted(paths[0]) + " band " + bandName(first.band.index, first.band.count) + " of a " +
                    std::to_string(first.fullWidth) + "x" + std::to_string(first.fullHeight) + " one";
            // Size and band count are compared before the index is used: sources and the buffer
            // were sized for the first part only.
            return false;
        } else if (part.render != first.render) {
            error = quoted(path) + " was rendered as \"" + part.render + "\", " + quoted(paths[0]) +
                    " as \"" + first.render + "\"";
            return false;
        }
        std::string& source = sources[static_cast<std::size_t>(part.band.index)];
        if (!source.empty()) {
            error = "band " + bandName(part.band.index, part.band.count) +
                    " is given twice: " + quoted(source) + " and " + quoted(path);
            return false;
        }
        source = path;
        // The file holds the band top row first; the picture is kept bottom row first.
        const BandRows rows = bandRows(part.fullHeight, part.band.index, part.band.count);
        // Three bytes per pixel and no padding between rows. With a width of 2, rowBytes is 6: in
        // a band starting at row 2, row 3 begins 6 bytes after dataOffset. In a picture 4 rows
        // high it goes to buffer row 0, and top row 0 goes to buffer row 3.
        const std::size_t rowBytes = static_cast<std::size_t>(part.fullWidth) * 3;
        for (int top = rows.first; top < rows.end; ++top) {
            const auto from =
                bytes.begin() + static_cast<long>(part.dataOffset + (top - rows.first) * rowBytes);
            std::copy(from, from + static_cast<long>(rowBytes),
                      bottomUpRgb.begin() + static_cast<long>((part.fullHeight - 1 - top) * rowBytes));
        }
    }
    std::string missing;
    int missingCount = 0;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (!sources[k].empty()) continue;
        // Names the first eight at most but counts them all, so nine missing bands give "9 bands
        // are missing:", eight names and ", ...".
        if (missingCount++ < 8)
            missing += (missing.empty() ? "" : ", ") + bandName(static_cast<int>(k), first.band.count);
    }
    if (missingCount == 1) {
        error = "band " + missing + " is missing";
        return false;
    }
    if (missingCount > 1) {
        error = std::to_string(missingCount) + " bands are missing: " + missing +
                (missingCount > 8 ? ", ..." : "");
        return false;
    }
    width = first.fullWidth;
    height = first.fullHeight;
    return true;
}

std::string mergeUsageText() {
    return "Usage: lab-render merge PART.ppm... -o OUT.(png|bmp|ppm)\n"
           "\n"
           "Puts the bands written by lab-render --tile K/N back into one picture.\n"
           "The parts may be given in any order; every band of the picture must be\n"
           "given exactly once, all of the same size and render settings, or nothing\n"
           "is written.\n"
           "\n"
           "Exit status: 0 image written, 1 a part is missing, repeated, unreadable or\n"
           "does not fit, or the image could not be written, 2 bad arguments.\n";
}

int runMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> parts;
    std::string output;
    ImageFormat format = ImageFormat::png;
    bool optionsEnded = false;
    // Prints the message and gives back 2, so that a bad argument can be reported and returned in
    // one statement.
    auto usageError = [&err](const std::string& message) {
        err << "lab-render merge: " << message << " (see lab-render merge --help)\n";
        return 2;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is taken as a file name, and so is everything after "--", which lets a part's
        // name begin with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parts.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            out << mergeUsageText();
            return 0;
        } else if (arg == "-o" || arg == "--output" || arg.rfind("--output=", 0) == 0) {
            // The value is what follows the nine characters of "--output=" or the whole next
            // argument, even one starting with a dash. When the option is repeated, the last one
            // counts.
            if (arg.rfind("--output=", 0) == 0)
                output = arg.substr(9);
            else if (i + 1 < args.size())
                output = args[++i];
            else
                return usageError("option '" + arg + "' needs a value");
            if (!formatFromPath(output, format))
                return usageError("output '" + output + "' must end in .png, .bmp or .ppm");
        } else {
            return usageError("unknown option '" + arg + "'");
        }
    }
    if (parts.empty()) return usageError("no parts given");
    if (output.empty()) return usageError("no output file given (-o OUT.png|OUT.bmp|OUT.ppm)");
    // Writing the picture over one of its parts would destroy it.
    for (const std::string& part : parts) {
        // Compares the files rather than their spellings, and does so before any part is read.
        if (!sameExistingFile(output, part)) continue;
        std::string message = "the output '" + output + "' is the part '";
        message += part + "': choose another name";
        return usageError(message);
    }

    int width = 0, height = 0;
    std::vector<unsigned char> image;
    std::string error;
    // The || stops at a failed merge, so nothing is written then; either step leaves its reason in
    // error.
    if (!mergeParts(parts, width, height, image, error) ||
        !writeImage(output, format, width, height, image, error)) {
        err << "lab-render merge: " << error << "\n";
        return 1;
    }
    // parts.size() equals the number of bands here, because mergeParts accepts each band exactly
    // once.
    out << output << ": " << width << "x" << height << " from " << parts.size() << " bands\n";
    return 0;
}
