#pragma once

#include <string>

#include "cli/Grading.h"

// The marks as files for other programs: grades.csv (a row per student and
// expected file), totals.csv (a row per student, for a gradebook) and
// grades.json (everything both hold, and the rules).
//
// Names come from students' folders and may hold any bytes: the CSV and JSON
// are valid UTF-8, a byte that is not written as the four characters \xNN.
// CSV fields are quoted as spreadsheets expect; a field starting with = + - @
// gets a leading apostrophe so that a spreadsheet shows it rather than running
// it as a formula.
std::string gradesCsv(const ClassGrades& grades);
std::string totalsCsv(const ClassGrades& grades);
std::string gradesJson(const ClassGrades& grades);

std::string csvField(const std::string& text, bool guardFormula);

// The text with every byte that is not part of valid UTF-8 written as \xNN.
std::string utf8Escaped(const std::string& text);
