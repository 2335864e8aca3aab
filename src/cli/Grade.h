#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/Grading.h"

// `lab-render grade --reference DIR --submissions DIR -o REPORT_DIR/ ...`.
// Returns 0 when the report was written whatever the marks, 1 when a folder
// could not be read, no student was found or the report not written, 2 for
// bad arguments. With terminal set (standard error is one), a run of more than
// a second shows "N of M students" there.
int runGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool terminal = false);

std::string gradeUsageText();
