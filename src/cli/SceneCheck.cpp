#include "cli/SceneCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "scene/Scene.h"

namespace {

// The parser reads a folder or an unopenable file as an empty one; a batch
// user is better served by the system's reason.
bool readable(const std::string& path, std::string& reason) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        reason = "is a folder, not a scene file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

}  // namespace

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
        Scene scene;
        std::string error;
        if (loadSceneFile(scene, file, error)) {
            out << file << ": ok\n";
        } else {
            err << error << "\n";
            status = 1;
        }
    }
    return status;
}
