/*
 * Reads folders and files through POSIX calls and gives failures back as a text reason.
 * inspectEntry is the step between listing and reading: it takes a name such as listFolder yields,
 * decides through resolvedPath and isInsideFolder whether the entry may be read, and leaves in
 * realPath the path to hand to readSmallFile. Nothing is shared between calls, so the file system
 * may change from one to the next.
 */
#include "cli/GradeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

std::string resolvedPath(const std::string& path) {
    // With a null buffer realpath allocates the result itself, and it has to be released with
    // free.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out(real);
    std::free(real);
    return out;
}

// The character after the prefix must be a slash: with root /a/b the path /a/b/c is inside and
// /a/bc is not. Root / already ends in that slash and so needs its own case.
bool isInsideFolder(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root == "/" || path[root.size()] == '/'));
}

bool listFolder(const std::string& path, std::vector<std::string>& names, std::string& why) {
    names.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        why = std::strerror(errno);
        return false;
    }
    // readdir returns null both at the end and on failure. Only errno tells them apart, so it is
    // zeroed before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        errno = 0;
    }
    // Taken before closedir, which may overwrite errno.
    const int failure = errno;
    ::closedir(dir);
    if (failure != 0) {
        why = std::strerror(failure);
        names.clear();
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

bool readSmallFile(const std::string& path, long long maxBytes, std::string& bytes, std::string& why) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    const std::string tooLarge = "is larger than " + (maxBytes >= (1LL << 20) && maxBytes % (1LL << 20) == 0
                                                          ? std::to_string(maxBytes >> 20) + " MiB"
                                                          : std::to_string(maxBytes) + " bytes");
    struct stat status {};
    // Asked of the open descriptor rather than the path, so the file checked is the one read.
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (!ok) why = "is not a regular file";
    if (ok && status.st_size > maxBytes) {
        ok = false;
        why = tooLarge;
    }
    if (ok) bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            why = std::string("cannot be read: ") + std::strerror(errno);
        }
        if (n <= 0) break;
        // The file may have grown since it was measured.
        if (static_cast<long long>(bytes.size()) + n > maxBytes) {
            ok = false;
            why = tooLarge;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Swapping also releases the buffer, which clear would usually keep.
    if (!ok) std::string().swap(bytes);
    return ok;
}

FolderEntry inspectEntry(const std::string& folder, const std::string& name, const std::string& root) {
    FolderEntry in;
    in.name = name;
    const std::string path = folder + "/" + name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        in.why = "cannot be read";
        return in;
    }
    if (S_ISLNK(status.st_mode)) {
        const std::string target = resolvedPath(path);
        if (target.empty()) {
            in.why = "is a link leading nowhere";
            return in;
        }
        if (!isInsideFolder(target, root)) {
            in.why = "is a link leading outside the submissions folder";
            return in;
        }
        // Overwrites the link's own status, so the folder test below sees the target.
        if (::stat(target.c_str(), &status) != 0) {
            in.why = "cannot be read";
            return in;
        }
        if (S_ISREG(status.st_mode)) in.realPath = target;
        if (S_ISDIR(status.st_mode)) in.realPath = target;
    } else if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        in.realPath = path;
    }
    in.folder = S_ISDIR(status.st_mode);
    if (in.realPath.empty() && !in.folder) in.why = "is not a regular file";
    return in;
}
