#include "image/AtomicWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

namespace {

// The temporary files being written, for a signal handler to remove: one slot
// a write, claimed and released with atomics, so concurrent writers (grade's
// threads) never share one.
struct PendingSlot {
    std::atomic<int> state{0};  // free, being filled, or holding a live temporary file
    char path[4096] = {};
};
enum : int { slotFree, slotFilling, slotLive };
std::array<PendingSlot, 64> pendingSlots;

// The slot now naming temp, or null when every slot is taken (the write then
// goes on, unprotected from signals but otherwise the same).
PendingSlot* registerTemp(const std::string& temp) {
    if (temp.size() >= sizeof(PendingSlot::path)) return nullptr;
    for (PendingSlot& slot : pendingSlots) {
        int expected = slotFree;
        if (!slot.state.compare_exchange_strong(expected, slotFilling)) continue;
        std::memcpy(slot.path, temp.c_str(), temp.size() + 1);
        slot.state.store(slotLive);
        return &slot;
    }
    return nullptr;
}

void release(PendingSlot* slot) {
    if (slot) slot->state.store(slotFree);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The process id in a temporary name: ".lab-PID-N.tmp", or the older
// ".NAME.tmp-PID-N"; 0 when the name is neither.
long temporaryOwner(const std::string& name) {
    // The digits in [from, to), or -1.
    auto number = [&name](std::size_t from, std::size_t to) -> long {
        if (from >= to || to - from > 9) return -1;
        long value = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (name[i] < '0' || name[i] > '9') return -1;
            value = value * 10 + (name[i] - '0');
        }
        return value;
    };
    if (name.empty() || name[0] != '.') return 0;
    if (name.compare(0, 5, ".lab-") == 0 && name.size() > 9 &&
        name.compare(name.size() - 4, 4, ".tmp") == 0) {
        const std::size_t dash = name.find('-', 5);
        if (dash == std::string::npos || number(dash + 1, name.size() - 4) < 0) return 0;
        return std::max(0L, number(5, dash));
    }
    const std::size_t tmp = name.rfind(".tmp-");
    if (tmp == std::string::npos || tmp == 0) return 0;
    const std::size_t dash = name.find('-', tmp + 5);
    if (dash == std::string::npos || number(dash + 1, name.size()) < 0) return 0;
    return std::max(0L, number(tmp + 5, dash));
}

// Temporary files left in folder by a killed writer (kill -9 runs no handler).
// One counts as left over when its process is gone and it is older than a
// write takes: another machine sharing the folder may run a process of the
// same number, so age decides, not the number alone. Each folder is swept once
// a run.
void sweepLeftovers(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!swept.insert(folder).second) return;
    }
    constexpr std::time_t staleAfter = 600;  // seconds; an encoded picture is written in far less
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long owner = temporaryOwner(name);
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        std::string path = folder + "/";
        path += name;
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime > staleAfter)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    if (path.empty() || path.back() == '/') {
        error = "cannot write \"" + path + "\": not a file name";
        return false;
    }
    // A hidden name in the target's own folder, so the final rename stays on one file system.
    static std::atomic<unsigned> counter{0};
    const std::string folder = directoryOf(path);
    sweepLeftovers(folder);
    const std::string temp =
        folder + "/.lab-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    PendingSlot* slot = registerTemp(temp);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int savedErrno = errno;
        release(slot);
        error = "cannot write \"" + path + "\": " + std::strerror(savedErrno);
        return false;
    }
    bool ok = writeAll(fd, bytes);
    int savedErrno = errno;
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
        ok = false;
        savedErrno = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) ::unlink(temp.c_str());
    release(slot);
    if (!ok) {
        error = "cannot write \"" + path + "\": " + std::strerror(savedErrno);
        return false;
    }
    return true;
}

void removePendingImage() {
    for (PendingSlot& slot : pendingSlots)
        if (slot.state.load() == slotLive) ::unlink(slot.path);
}

bool sameExistingFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
