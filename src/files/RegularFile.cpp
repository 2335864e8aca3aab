/*
 * Opens and reads files by path, accepting only regular ones. openRegularFile checks the type on
 * the open descriptor and hands back a stdio stream the caller must close, or null with a reason.
 * readRegularFile builds on it, holding the size found at opening against a limit before it
 * allocates and reads.
 */
#include "files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

}  // namespace

std::FILE* openRegularFile(const std::string& path, std::string& reason, std::uint64_t* size) {
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY stops a terminal
    // device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Asking the descriptor, not the path, means the file checked is the file read, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = S_ISREG(info.st_mode) ? std::string("cannot be read: ") + std::strerror(errno)
                                       : std::string(kindOf(info.st_mode));
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes both.
    if (!file) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

bool readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes,
                     std::string& reason) {
    std::uint64_t size = 0;
    std::FILE* file = openRegularFile(path, reason, &size);
    if (!file) return false;
    if (size > maxBytes) {
        std::fclose(file);
        reason = "is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // An empty file skips the read: got and bytes.size() are both 0, which counts as success.
    const std::size_t got = size > 0 ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    // A file that grows while read is taken as it was when its size was checked.
    const bool failed = got != bytes.size() || std::ferror(file) != 0;
    // fclose may overwrite errno, so it is kept first.
    const int savedErrno = errno;
    std::fclose(file);
    if (failed) {
        reason = got != bytes.size() && savedErrno == 0
                     ? std::string("ended while being read")
                     : std::string("cannot be read: ") + std::strerror(savedErrno);
        return false;
    }
    return true;
}
