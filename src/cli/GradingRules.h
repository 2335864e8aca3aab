#pragma once

#include <string>
#include <vector>

// How one expected file is marked: its points and what counts as a pass.
struct TaskRule {
    double points = 1;
    int tolerance = 0;            // pixels: the largest channel difference that still agrees
    int block = 1;                // pictures: compare block x block means (1: pixels)
    double maxDiffering = 0;      // pictures: percent of pixels (or blocks) allowed over the tolerance
    double textTolerance = 1e-3;  // texts, as compareTexts takes it
    bool fromTable = false;       // set by a row of grading.csv
};

// The optional grading.csv of the reference folder, a header naming some of
// the columns file,points,tolerance,block,max_differing,text_tolerance and a
// row per expected file; an empty cell takes the default. Spreadsheet exports
// are read as written: a byte-order mark, quoted cells and \r\n line ends.
// Fills one rule per name of `files` (the reference folder's files, with
// whether each is a picture), the others from defaults. False with every
// problem found, one line each: a bad header or cell, a rule that does not
// apply to its file's kind, a row twice, a row for a file the reference folder
// does not hold and a file without a row; nothing is guessed.
bool parseGradingTable(const std::string& text, const std::vector<std::string>& files,
                       const std::vector<bool>& pictures, const TaskRule& defaults,
                       std::vector<TaskRule>& rules, std::vector<std::string>& problems);

// "1", "2.5": points as the reports print them.
std::string formatPoints(double points);
