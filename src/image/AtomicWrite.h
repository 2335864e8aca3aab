#pragma once

#include <string>
#include <vector>

// Every file lab-render and the lab write goes through here: the bytes go to a
// temporary file beside the target (.lab-PID-N.tmp, short so that any name the
// folder allows still fits), which is synced and renamed over the target only
// when complete, so a failure or a signal never leaves a partial file under the
// final name. On failure returns false with a one-line reason in error.
bool writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

// Removes the temporary files of the writes in progress on any thread. Safe to
// call from a signal handler, so an interrupted run leaves nothing behind.
void removePendingImage();

// Whether the two names are one existing file (links followed).
bool sameExistingFile(const std::string& a, const std::string& b);
