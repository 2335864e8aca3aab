/*
 * Runs the lab-render binary through the shell and hands back its exit status with both output
 * streams. Standard output comes through the popen pipe, which carries one stream, while standard
 * error goes to a file in a temporary directory and is read once the child has ended.
 */
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CliFixtures.h"

// The real lab-render binary run with the given arguments, without a display.
struct LabRenderRun {
    // Stays -1 when popen fails or the shell does not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

// A quote inside the word closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
inline std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline LabRenderRun runLabRender(const std::vector<std::string>& args) {
    TempDir scratch;
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(LAB_RENDER_BINARY);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    command += " 2>" + shellQuoted(scratch.file("err"));
    LabRenderRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
    // pclose waits for the child, so the error file is complete before it is read.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<unsigned char> err = fileBytes(scratch.file("err"));
    run.err.assign(err.begin(), err.end());
    return run;
}
