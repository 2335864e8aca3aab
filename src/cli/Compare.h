#pragma once

#include <ostream>
#include <string>
#include <vector>

// `lab-render compare A B [--tolerance T] [-o DIFF.png]`, args being those
// after "compare". Returns the exit status: 0 no pixel differs by more than
// T, 1 some do or the sizes differ, 2 bad arguments or a picture that cannot
// be read (or a difference picture that cannot be written).
int runCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string compareUsageText();

// "--tolerance" as a channel difference, 0 to 255.
bool parseTolerance(const std::string& text, int& tolerance);
