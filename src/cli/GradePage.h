#pragma once

#include <string>

#include "cli/Grading.h"

// index.html: first the summary (per task its rule and how many passed, per
// student the points and problems, most problems first, one coloured cell per
// task), then a section per student in the same order: each failing file with
// the reference, the hand-in, their difference and an enlarged crop at the
// largest difference (a text: its first differing lines, the differing numbers
// marked), and each passing file on one line without pictures.
std::string gradesPage(const ClassGrades& grades);

std::string htmlEscaped(const std::string& text);
