#pragma once

#include <ostream>
#include <string>
#include <vector>

// The whole lab-render run for the arguments after the program name: parse,
// load, render, write. Errors go to err, the summary to out; the progress bar
// is drawn on err only when showProgress is set (err is a terminal).
// Returns the exit status: 0 written, 1 scene or output failure, 2 bad arguments.
int runBatchRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool showProgress);
