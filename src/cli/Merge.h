#pragma once

#include <ostream>
#include <string>
#include <vector>

// Puts the bands written by `lab-render --tile K/N` back into one picture.
// The parts may come in any order; they must all be bands of the same
// picture rendered the same way, each band exactly once. On success fills
// width, height and the picture (bottom row first); on failure a one-line
// reason naming the file at fault.
bool mergeParts(const std::vector<std::string>& paths, int& width, int& height,
                std::vector<unsigned char>& bottomUpRgb, std::string& error);

// `lab-render merge PART... -o OUT.(png|bmp|ppm)`, args being those after
// "merge". Returns the exit status: 0 written, 1 a part is missing, unreadable
// or does not fit (nothing is written), 2 bad arguments.
int runMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string mergeUsageText();
