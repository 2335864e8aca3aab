#pragma once

#include <ostream>
#include <string>
#include <vector>

// `lab-render report intersection|camera ...`, args being those after "report":
// the reference texts the Intersection and Camera modes write, without a window.
// Returns the exit status: 0 written, 1 the output file could not be written,
// 2 bad arguments.
int runReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string reportUsageText();

// What "Print camera" shows once "Next Frame" has been pressed `steps` times on
// the sequence from the mode's start, the canvas being width x height.
std::string cameraReportAfterSteps(int sequence, long steps, int width, int height);
