/*
 * Loads scene files without rendering them and turns each failure into a message for the user.
 * loadSceneFile first probes the file through readable, which catches unopenable files and
 * pictures, and only then lets Scene parse the path. runSceneCheck sends every named file through
 * it, while isSceneCheck tells beforehand whether the arguments ask for this mode.
 */
#include "cli/SceneCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/RegularFile.h"
#include "scene/Scene.h"

namespace {

// The parser reads a folder or an unopenable file as an empty one; a batch
// user is better served by the system's reason.
bool readable(const std::string& path, std::string& reason) {
    std::FILE* f = openRegularFile(path, reason);
    if (!f) {
        // Compares the whole text, so it must match the wording openRegularFile uses or the
        // general reason shows instead.
        if (reason == "is a folder, not a file") reason = "is a folder, not a scene file";
        return false;
    }
    // 18 bytes reach the end of the BMP size field at offsets 14 to 17, the furthest
    // pictureFormatOf looks.
    unsigned char start[18];
    const std::size_t got = std::fread(start, 1, sizeof start, f);
    std::fclose(f);
    if (const char* format = pictureFormatOf(start, got)) {
        reason = std::string("is a ") + format + " picture, not a scene file";
        return false;
    }
    return true;
}

}  // namespace

// Each test checks size before touching bytes, so a short or empty file simply matches nothing.
const char* pictureFormatOf(const unsigned char* bytes, std::size_t size) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof png && std::memcmp(bytes, png, sizeof png) == 0) return "PNG";
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return "JPEG";
    // "BM" alone could begin a word; the info header's size must follow at byte 14.
    if (size >= 18 && bytes[0] == 'B' && bytes[1] == 'M') {
        // Little-endian: 28 00 00 00 in hex gives 40. The top byte is cast before its shift, since
        // 0x80 or more moved up 24 bits would not fit an int.
        const unsigned info =
            bytes[14] | bytes[15] << 8 | bytes[16] << 16 | static_cast<unsigned>(bytes[17]) << 24;
        for (unsigned known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
            if (info == known) return "BMP";
    }
    return nullptr;
}

bool loadSceneFile(Scene& scene, const std::string& path, std::string& error) {
    std::string reason;
    if (!readable(path, reason)) {
        error = path + ": " + reason;
        return false;
    }
    if (scene.load(path)) return true;
    std::string place = path + ":";
    if (scene.getErrorLine() > 0)
        place += std::to_string(scene.getErrorLine()) + ":" + std::to_string(scene.getErrorColumn()) + ":";
    error = place + " " + scene.getErrorMessage();
    if (!scene.getErrorDetail().empty()) error += "\n" + place + " " + scene.getErrorDetail();
    return false;
}

// Stops at "--", after which "--check" is a file name, matching how runSceneCheck reads the same
// arguments.
bool isSceneCheck(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--check") return true;
    }
    return false;
}

int runSceneCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // A lone "-" and an empty argument also land here as file names, as does a second
            // "--".
            files.push_back(arg);
        } else if (arg != "--check") {
            err << "lab-render: --check takes only scene files, not '" << arg
                << "' (see lab-render --help)\n";
            return 2;
        }
    }
    if (files.empty()) {
        err << "lab-render: --check needs at least one scene file (see lab-render --help)\n";
        return 2;
    }
    int status = 0;
    for (const std::string& file : files) {
        // A new Scene for each file keeps one file's contents and errors out of the next.
        Scene scene;
        std::string error;
        if (loadSceneFile(scene, file, error)) {
            out << file << ": ok\n";
        } else {
            err << error << "\n";
            // The loop goes on, so one run reports every failing file, and a later success does
            // not reset the status.
            status = 1;
        }
    }
    return status;
}
