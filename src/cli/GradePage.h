#pragma once

#include <string>

#include "cli/Grade.h"

// grades.csv: a header, then a row per student and expected file. Fields are
// quoted as spreadsheets expect; a name starting with = + - @ gets a leading
// apostrophe so that a spreadsheet shows it rather than running it as a formula.
std::string gradesCsv(const ClassGrades& grades);
bool writeGradesCsv(const ClassGrades& grades, const std::string& path, std::string& error);

// index.html: a summary table, then a section per student with failing rows first.
std::string gradesPage(const ClassGrades& grades);
bool writeGradesPage(const ClassGrades& grades, const std::string& path, std::string& error);

std::string htmlEscaped(const std::string& text);
std::string csvField(const std::string& text, bool guardFormula);
