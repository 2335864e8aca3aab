#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/TextCompare.h"
#include "image/ImageIO.h"

// Marking a class: every sub-folder of the submissions folder is one student,
// holding files named as the reference folder's files.

enum class GradeStatus { pass, fail, missing, unreadable };
const char* gradeStatusName(GradeStatus status);

// One student's mark on one expected file.
struct GradedFile {
    std::string expected;  // the reference file's name
    bool picture = false;
    GradeStatus status = GradeStatus::missing;
    std::string submittedAs;   // the student's own name for it, when it differs in case
    long long differing = -1;  // pixels or lines; -1 when not compared
    long long total = 0;       // pixels, or the longer text's lines
    int largest = -1;          // largest pixel difference, pictures only
    double psnr = 0;
    std::string note;
    // The page's copies, relative to the report folder; empty when there is none.
    std::string submissionImage;
    std::string differenceImage;
    std::vector<LineDifference> lines;  // the first differing lines of a text
};

struct GradedStudent {
    std::string name;
    std::vector<GradedFile> files;    // in the reference's order
    std::vector<std::string> extras;  // files not graded (folders end in '/')
};

struct ReferenceFile {
    std::string name;
    bool picture = false;
    RgbImage image;
    std::string text;
    std::string pageImage;  // its PNG copy for the page
};

struct GradeSettings {
    int tolerance = 0;  // pixel tolerance, as compare's
    double textTolerance = kDefaultTextTolerance;
    int threads = 0;  // 0: one per core
};

struct ClassGrades {
    std::vector<ReferenceFile> reference;
    std::vector<GradedStudent> students;  // by name
    std::vector<std::string> ignored;     // entries of the submissions folder that are no student, with why
    GradeSettings settings;
};

// Whether a file is graded as a picture (by its name's extension, any case).
bool isPictureName(const std::string& name);

// `lab-render grade --reference DIR --submissions DIR -o REPORT_DIR/ ...`.
// Returns 0 when the report was written whatever the marks, 1 when a folder
// could not be read or the report not written, 2 for bad arguments.
int runGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string gradeUsageText();
