#pragma once

#include <string>
#include <vector>

#include "cli/GradingRules.h"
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
    double points = 0;         // earned: the task's points on a pass, else 0
    std::string submittedAs;   // the student's own name for it, when it differs
    long long differing = -1;  // pixels, blocks or lines; -1 when not compared
    long long total = 0;       // pixels, blocks, or the longer text's lines
    int largest = -1;          // largest pixel (or block mean) difference, pictures only
    double psnr = 0;
    std::string note;
    // The page's copies, relative to the report folder; empty when there is none.
    std::string submissionImage;
    std::string differenceImage;
    std::string cropImage;              // reference, hand-in and difference around the largest difference
    std::vector<LineDifference> lines;  // the first differences of a text
};

struct GradedStudent {
    std::string name;
    std::vector<GradedFile> files;    // in the reference's order
    std::vector<std::string> extras;  // files not graded (folders end in '/')
    double points = 0;
    int problems = 0;        // files that did not pass
    std::string unlistable;  // why the folder could not be listed; then every file is unreadable
};

struct ReferenceFile {
    std::string name;
    bool picture = false;
    TaskRule rule;
    RgbImage image;
    std::string text;
    std::string pageImage;  // its PNG copy for the page
};

struct GradeSettings {
    TaskRule defaults;   // the command line's rule, for files without a row in grading.csv
    int threads = 0;     // 0: one per core
    bool table = false;  // whether the reference folder held grading.csv
};

struct ClassGrades {
    std::vector<ReferenceFile> reference;
    std::vector<GradedStudent> students;  // by name
    std::vector<std::string> ignored;     // entries of the submissions folder that are no student, with why
    std::vector<std::string> skipped;     // entries of the reference folder not graded, with why
    GradeSettings settings;
    double maximum() const;
};

// The rules' file in the reference folder; never an expected file itself.
constexpr const char* kGradingTableName = "grading.csv";

// Text hand-ins (and the reference's texts) larger than this are refused
// unread: a report of this lab is well under a megabyte.
constexpr long long kMaxTextBytes = 64LL << 20;

// Whether a file is graded as a picture (by its name's extension, any case).
bool isPictureName(const std::string& name);

// Reads the reference folder: its files (pictures decoded, texts read), and
// the rules of grading.csv, else settings.defaults for every file. Sub-folders
// and other entries are listed in grades.skipped. False with a message.
bool loadReference(const std::string& folder, ClassGrades& grades, std::string& error);

// Writes the reference pictures' PNG copies for the page into the report folder.
bool writeReferenceCopies(const std::string& reportDir, ClassGrades& grades, std::string& error);

// Grades one student's folder. `index` numbers the report's pictures of this
// student; they are written below reportDir/pictures. Every file of a folder that
// cannot be listed is unreadable, with the reason.
GradedStudent gradeStudent(const std::string& name, const std::string& folder, std::size_t index,
                           const ClassGrades& grades, const std::string& submissionsRoot,
                           const std::string& reportDir);
