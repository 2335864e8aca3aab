#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/BatchRender.h"
#include "cli/Merge.h"
#include "image/ImageWriter.h"

namespace {

void interrupted(int signal) {
    removePendingImage();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, interrupted);
    std::vector<std::string> args(argv + 1, argv + argc);
    // A scene file called "merge" is still reachable as ./merge.
    if (!args.empty() && args[0] == "merge")
        return runMerge(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    return runBatchRender(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
