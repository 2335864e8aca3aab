#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/BatchRender.h"
#include "cli/Compare.h"
#include "cli/FlatScene.h"
#include "cli/Grade.h"
#include "cli/Merge.h"
#include "cli/Report.h"
#include "image/ImageWriter.h"

namespace {

void interrupted(int signal) {
    removePendingImage();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Standard output is where --check, report and every summary go: a full disk
// or a closed pipe there is a failed run, not a quiet success.
int withOutputChecked(int status) {
    errno = 0;
    std::cout.flush();
    int reason = errno;
    if (std::fflush(stdout) != 0 && reason == 0) reason = errno;
    if (!std::ferror(stdout) && std::cout) return status;
    std::cerr << "lab-render: cannot write to standard output"
              << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << "\n";
    return status == 0 ? 1 : status;
}

int dispatch(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "lab-render " << LAB_VERSION << "\n";
        return 0;
    }
    // A scene file called "merge" (or "report", ...) is still reachable as ./merge.
    if (!args.empty()) {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (args[0] == "merge") return runMerge(rest, std::cout, std::cerr);
        if (args[0] == "report") return runReport(rest, std::cout, std::cerr);
        if (args[0] == "compare") return runCompare(rest, std::cout, std::cerr);
        if (args[0] == "grade") return runGrade(rest, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
        if (args[0] == "flatten") return runFlatten(rest, std::cout, std::cerr);
    }
    return runBatchRender(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, interrupted);
    return withOutputChecked(dispatch(std::vector<std::string>(argv + 1, argv + argc)));
}
