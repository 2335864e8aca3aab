/*
 * Marks a class of hand-ins against a reference folder and writes the tables and the page of the
 * report. runGrade first settles options, folder positions, the student list and the reference,
 * and only then makes the report folder. Pool workers each grade one student into that student's
 * own slot of the shared ClassGrades, while the calling thread stays in watchProgress until they
 * finish. The four report texts are then built from the filled grades, so nothing may read the
 * marks before the pool is done. Refused arguments give status 2, and trouble with folders, the
 * reference, memory or writing gives 1.
 */
#include "cli/Grade.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cli/CommandLine.h"
#include "cli/Compare.h"
#include "cli/GradeFolder.h"
#include "cli/GradePage.h"
#include "cli/GradeTables.h"
#include "image/ImageWriter.h"
#include "parallel/WorkerPool.h"
#include "text/TerminalText.h"

namespace {

int usageError(std::ostream& err, const std::string& message) {
    err << "lab-render grade: " << message << " (see lab-render grade --help)\n";
    return 2;
}

// Names from hand-ins as a terminal may show them: no escape sequence reaches it.
std::string printable(const std::string& text) { return escapeForTerminal(text); }

bool writeText(const std::string& text, const std::string& path, std::string& error) {
    return writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()), error);
}

// Where the report folder is or would be, links resolved, without making it. Empty with why when it cannot
// be.
std::string reportLocation(const std::string& reportDir, std::string& why) {
    struct stat status {};
    // stat follows links, so a link to a folder counts as a folder. When stat fails, the path is
    // treated as one still to be made.
    if (::stat(reportDir.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            why = "is not a folder";
            return std::string();
        }
        return resolvedPath(reportDir);
    }
    // Expects no trailing slash, which the caller has cut off. "out/report" splits into "out" and
    // "report", a bare "report" has the parent ".", and "/report" has "/". The parent must exist,
    // so just the last part of the path may be new.
    const auto slash = reportDir.find_last_of('/');
    const std::string parent =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : reportDir.substr(0, slash));
    const std::string base = slash == std::string::npos ? reportDir : reportDir.substr(slash + 1);
    const std::string real = resolvedPath(parent);
    if (real.empty()) {
        why = "cannot be made: the folder \"" + parent + "\" does not exist";
        return std::string();
    }
    // A parent of "/" already ends in the slash, and adding another would give "//report", which
    // would not match the resolved path later.
    return real == "/" ? "/" + base : real + "/" + base;
}

// Shows "N of M students" on one redrawn line of a terminal, from a second into
// the run, until the pool's workers are done.
void watchProgress(WorkerPool& pool, const std::atomic<std::size_t>& done, std::size_t total,
                   std::ostream& err, bool terminal) {
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    // Wakes every 250 ms to redraw. Without a terminal, or in the first second, it goes straight
    // back to waiting, so short runs and redirected output show no progress line.
    while (!pool.waitFor(std::chrono::milliseconds(250))) {
        if (!terminal || std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) continue;
        err << "\rgrading: " << done.load() << " of " << total << " students" << std::flush;
        shown = true;
    }
    pool.wait();
    // Blanks the line so that the summary does not land on its remains. The fixed words take 22 of
    // the 40 columns, which leaves 18 for the digits of the two counts.
    if (shown) err << "\r" << std::string(40, ' ') << "\r" << std::flush;
}

}  // namespace

std::string gradeUsageText() {
    return "Usage: lab-render grade --reference DIR --submissions DIR -o REPORT_DIR/\n"
           "                        [--tolerance T] [--block N] [--max-differing P]\n"
           "                        [--text-tolerance R] [--threads N]\n"
           "\n"
           "Marks a class. The reference folder holds the expected files: pictures\n"
           "(.png, .jpg, .bmp, .ppm) and text reports (anything else, such as\n"
           "intersections.txt), and optionally grading.csv with a rule and points\n"
           "per file (columns file,points,tolerance,block,max_differing,\n"
           "text_tolerance; an empty cell takes the option's value). Each sub-folder\n"
           "of the submissions folder is one student holding files of the same\n"
           "names; failing an exact name, a name differing only in case, a picture\n"
           "of another format with the same stem, or the name one folder deeper is\n"
           "taken, and the row says so.\n"
           "\n"
           "Writes into REPORT_DIR: grades.csv (a row per student and expected file:\n"
           "status pass, fail, missing or unreadable, and the measure), totals.csv\n"
           "(a row per student: points per file, total and maximum), grades.json\n"
           "(both, and the rules) and index.html (a summary, then per student the\n"
           "failures with reference, hand-in and difference). REPORT_DIR is made\n"
           "when missing; it and the input folders must not lie inside one another.\n"
           "\n"
           "  --tolerance T       pixel tolerance, as for compare (0 to 255, default 0)\n"
           "  --block N           compare the means of N x N blocks instead of pixels,\n"
           "                      for noisy renders (default 1: pixels)\n"
           "  --max-differing P   percent of pixels (or blocks) that may differ by more\n"
           "                      than the tolerance in a passing picture (default 0)\n"
           "  --text-tolerance R  numbers in text reports agree when they are at most\n"
           "                      R * max(1, |a|, |b|) apart, whole numbers R apart\n"
           "                      (default 0.001); the text between numbers must match;\n"
           "                      a byte-order mark, line-end style and blank lines at\n"
           "                      the end are not minded, inserted lines are found\n"
           "  --threads N         students graded side by side, default one per core\n"
           "\n"
           "A link inside a student's folder is followed only when it leads to a file\n"
           "inside the submissions folder; otherwise the file is marked unreadable.\n"
           "\n"
           "Exit status: 0 report written (whatever the marks), 1 a folder or a\n"
           "reference file could not be read, no student folder was found or the\n"
           "report not written, 2 bad arguments.\n";
}

int runGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args,
                          {"--reference", "--submissions", "--output", "--tolerance", "--block",
                           "--max-differing", "--text-tolerance", "--threads"},
                          line, error))
        return usageError(err, error);
    if (line.help) {
        out << gradeUsageText();
        return 0;
    }
    if (!line.positional.empty()) return usageError(err, "unexpected '" + line.positional[0] + "'");
    // get gives an empty string for an absent option and for one such as "--output=", so both are
    // refused here.
    for (const char* needed : {"--reference", "--submissions", "--output"})
        if (line.get(needed).empty()) return usageError(err, std::string("no ") + needed + " given");
    ClassGrades grades;
    // A reference into grades: the options read below land directly in the settings that the
    // reference loading, the grading and the report work from.
    TaskRule& defaults = grades.settings.defaults;
    if (line.has("--tolerance") && !parseTolerance(line.get("--tolerance"), defaults.tolerance))
        return usageError(err, "--tolerance must be a whole number from 0 to 255");
    // Shared by --block and --threads, so each value has to be copied out before the next is
    // parsed.
    long number = 0;
    if (line.has("--block")) {
        if (!parseInteger(line.get("--block"), 1, 4096, number))
            return usageError(err, "--block must be a whole number from 1 to 4096");
        defaults.block = static_cast<int>(number);
    }
    // Reads an option as a decimal number from 0 to high. An absent option succeeds and leaves the
    // preset default alone; a refused one may already have changed value, which does not matter as
    // the caller then gives up.
    auto fraction = [&line](const char* option, double high, double& value) {
        if (!line.has(option)) return true;
        const std::string text = line.get(option);
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        // The empty text needs its own test, because strtod stops at once on the terminator and
        // would look finished. "5%" stops at the percent sign, and NaN fails the comparison with
        // 0.
        return !text.empty() && *end == '\0' && value >= 0 && value <= high;
    };
    if (!fraction("--max-differing", 100, defaults.maxDiffering))
        return usageError(err, "--max-differing must be a percentage from 0 to 100");
    if (!fraction("--text-tolerance", 1, defaults.textTolerance))
        return usageError(err, "--text-tolerance must be a number from 0 to 1");
    if (line.has("--threads") && !parseInteger(line.get("--threads"), 1, 256, number))
        return usageError(err, "--threads must be a whole number from 1 to 256");
    // 0 stands for no choice made, and leaves the number of workers to the pool.
    const long threads = line.has("--threads") ? number : 0;

    // Resolved paths are compared from here on, so links and different spellings of one folder do
    // not upset the tests of which folder lies inside which.
    const std::string referenceRoot = resolvedPath(line.get("--reference"));
    const std::string submissionsRoot = resolvedPath(line.get("--submissions"));
    if (referenceRoot.empty())
        return usageError(err, "no reference folder \"" + printable(line.get("--reference")) + "\"");
    if (submissionsRoot.empty())
        return usageError(err, "no submissions folder \"" + printable(line.get("--submissions")) + "\"");
    // "out///" becomes "out", but a lone "/" is kept. reportLocation splits at the last slash and
    // would find an empty name after a trailing one.
    std::string reportDir = line.get("--output");
    while (reportDir.size() > 1 && reportDir.back() == '/') reportDir.pop_back();
    // Everything is checked before the report folder is made: a refused run leaves nothing behind.
    const std::string reportRoot = reportLocation(reportDir, error);
    if (reportRoot.empty()) {
        err << "lab-render grade: the report folder \"" << printable(reportDir) << "\" " << error << "\n";
        return 1;
    }
    // Inside the submissions folder, the report would itself be listed as a student on the next
    // run.
    if (isInsideFolder(reportRoot, submissionsRoot) || isInsideFolder(reportRoot, referenceRoot))
        return usageError(err, "the report folder must lie outside the reference and submissions folders");
    // The other direction: an output folder that contains an input folder is refused as well.
    if (isInsideFolder(submissionsRoot, reportRoot) || isInsideFolder(referenceRoot, reportRoot))
        return usageError(err, "the report folder must not hold the reference or submissions folder");

    std::vector<std::string> names;
    if (!listFolder(submissionsRoot, names, error)) {
        err << "lab-render grade: cannot read the submissions folder \""
            << printable(line.get("--submissions")) << "\": " << error << "\n";
        return 1;
    }
    // The position in this list is the student's number throughout: the pool item, the slot in
    // grades.students and the index given to gradeStudent.
    std::vector<std::pair<std::string, std::string>> students;  // name, folder
    // Entries that cannot be taken as a student folder do not stop the run. They are kept with the
    // reason and listed after the summary; an empty why means a plain file or the like.
    for (const std::string& name : names) {
        const FolderEntry in = inspectEntry(submissionsRoot, name, submissionsRoot);
        if (in.folder)
            students.emplace_back(name, in.realPath);
        else
            grades.ignored.push_back(name + (in.why.empty() ? " is not a folder" : " " + in.why));
    }
    if (students.empty()) {
        err << "lab-render grade: warning: no student folder in \"" << printable(line.get("--submissions"))
            << "\" (each student's files go in a sub-folder of their own); nothing graded\n";
        return 1;
    }
    if (!loadReference(referenceRoot, grades, error)) {
        // One problem a line: each line escaped on its own.
        err << "lab-render grade:";
        // std::min turns "no further newline" into the length of the text, so the last line is
        // printed and the next start lies past the end. For "a\nb" the starts are 0, 2 and then 4,
        // which ends the loop.
        for (std::size_t at = 0; at <= error.size();) {
            const std::size_t end = std::min(error.find('\n', at), error.size());
            err << (at == 0 ? " " : "\n") << printable(error.substr(at, end - at));
            at = end + 1;
        }
        err << "\n";
        return 1;
    }

    // A folder that is already there is fine, so a class can be graded again into the same place.
    if (::mkdir(reportDir.c_str(), 0777) != 0 && errno != EEXIST) {
        err << "lab-render grade: cannot make the report folder \"" << printable(reportDir)
            << "\": " << std::strerror(errno) << "\n";
        return 1;
    }
    // The tests above were made on reportRoot. If the folder now resolves to another place, they
    // say nothing about it, and the run stops before writing into it.
    if (resolvedPath(reportDir) != reportRoot) {
        err << "lab-render grade: the report folder \"" << printable(reportDir)
            << "\" changed while checked\n";
        return 1;
    }
    if (::mkdir((reportRoot + "/pictures").c_str(), 0777) != 0 && errno != EEXIST) {
        err << "lab-render grade: cannot make \"" << printable(reportDir)
            << "/pictures\": " << std::strerror(errno) << "\n";
        return 1;
    }
    // Done before the grading starts, so a report folder that cannot be written to is noticed
    // before the long part of the run.
    if (!writeReferenceCopies(reportRoot, grades, error)) {
        err << "lab-render grade: " << printable(error) << "\n";
        return 1;
    }

    // Sized before the workers start. Each one assigns to its own element, which needs no lock as
    // long as the vector does not grow or move meanwhile.
    grades.students.resize(students.size());
    // Atomic because the workers add to it while the calling thread reads it for the progress
    // line.
    std::atomic<std::size_t> done{0};
    std::atomic<bool> outOfMemory{false};
    // Declared after everything the worker function captures by reference, so on leaving the
    // function the pool is destroyed first, while those variables still exist.
    WorkerPool pool;
    pool.start(static_cast<long long>(students.size()), static_cast<int>(threads), [&](long long item) {
        const auto i = static_cast<std::size_t>(item);
        try {
            grades.students[i] =
                gradeStudent(students[i].first, students[i].second, i, grades, submissionsRoot, reportRoot);
        } catch (const std::bad_alloc&) {
            // Marks taken without one student's files would be wrong marks: no report at all.
            outOfMemory = true;
            return false;
        }
        // Counted after the marks are stored, so the progress line shows students finished and not
        // students begun.
        ++done;
        return true;
    });
    // Blocks until the workers are done; outOfMemory and the marks are read only after this.
    watchProgress(pool, done, students.size(), err, terminal);
    if (outOfMemory) {
        err << "lab-render grade: not enough memory for grading the class; no report written\n";
        return 1;
    }

    // All four texts are built before the first file is written. index.html comes last, so a table
    // that fails to be written ends the run before the page appears.
    const std::pair<std::string, std::string> outputs[] = {{"grades.csv", gradesCsv(grades)},
                                                           {"totals.csv", totalsCsv(grades)},
                                                           {"grades.json", gradesJson(grades)},
                                                           {"index.html", gradesPage(grades)}};
    for (const auto& output : outputs) {
        if (!writeText(output.second, reportDir + "/" + output.first, error)) {
            err << "lab-render grade: " << printable(error) << "\n";
            return 1;
        }
    }
    // Indexed by the numeric value of the status, so the order of the status values must stay
    // pass, fail, missing, unreadable to match the words printed below. A fifth status would need
    // a longer array.
    long counts[4] = {0, 0, 0, 0};
    for (const GradedStudent& student : grades.students)
        for (const GradedFile& file : student.files) ++counts[static_cast<int>(file.status)];
    out << "graded " << grades.students.size() << " students on " << grades.reference.size()
        << " files: " << counts[0] << " pass, " << counts[1] << " fail, " << counts[2] << " missing, "
        << counts[3] << " unreadable\n";
    // What was left out is listed after the counts, since the counts alone would not show that an
    // entry or a reference file took no part.
    for (const std::string& ignored : grades.ignored) out << "not graded: " << printable(ignored) << "\n";
    for (const std::string& skipped : grades.skipped)
        out << "not graded: reference " << printable(skipped) << "\n";
    for (const GradedStudent& student : grades.students)
        if (!student.unlistable.empty())
            out << "unreadable: " << printable(student.name) << "/ cannot be listed: " << student.unlistable
                << "\n";
    // Escaped once for the four paths shown; the files themselves were written under the unescaped
    // name.
    const std::string shownDir = printable(reportDir);
    out << "report: " << shownDir << "/index.html, " << shownDir << "/grades.csv, " << shownDir
        << "/totals.csv and " << shownDir << "/grades.json\n";
    // The marks do not affect the status: a class in which every file fails still ends with 0.
    return 0;
}
