/*
 * Picks the paths for reading and writing data files, both beside a ../data folder and in an
 * installed layout. The installed folder is located from the executable's own path, and without
 * one the fixed paths come back unchanged.
 */
#include "paths/DataPaths.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#ifndef LAB_DATA_FROM_BIN
#define LAB_DATA_FROM_BIN "../share/graphics-lab/data"
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDataPrefix = "../data/";

bool isFolder(const fs::path& path) {
    // With an error code, a failed lookup reads as false instead of throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

std::string installedDataFolder(const std::string& exePath) {
    if (exePath.empty()) return "";
    // With the default macro, /usr/bin/app leads to /usr/share/graphics-lab/data.
    const fs::path folder = (fs::path(exePath).parent_path() / LAB_DATA_FROM_BIN).lexically_normal();
    return isFolder(folder) ? folder.string() : "";
}

std::string installedDataFolder() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? "" : installedDataFolder(exe.string());
}

std::string readableDataPath(const std::string& fixedPath, const std::string& dataFolder) {
    // An existing fixed path wins over the installed copy.
    if (dataFolder.empty() || fileExists(fixedPath) ||
        fixedPath.compare(0, kDataPrefix.size(), kDataPrefix) != 0)
        return fixedPath;
    // Subfolders are kept: ../data/a/b.txt becomes a/b.txt under dataFolder.
    const fs::path installed = fs::path(dataFolder) / fixedPath.substr(kDataPrefix.size());
    return fileExists(installed) ? installed.string() : fixedPath;
}

std::string readableDataPath(const std::string& fixedPath) {
    return readableDataPath(fixedPath, installedDataFolder());
}

std::string writableDataPath(const std::string& fixedPath, const std::string& dataFolder) {
    if (dataFolder.empty() || isFolder("../data")) return fixedPath;
    // Drops the folders, so the file goes to the current directory: ../data/a/b.txt becomes b.txt.
    return fs::path(fixedPath).filename().string();
}

std::string writableDataPath(const std::string& fixedPath) {
    return writableDataPath(fixedPath, installedDataFolder());
}
