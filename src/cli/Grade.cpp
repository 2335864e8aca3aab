#include "cli/Grade.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "cli/CommandLine.h"
#include "cli/Compare.h"
#include "cli/GradePage.h"
#include "image/PictureDiff.h"

namespace {

// Larger hand-ins are refused unread: a report of this lab is well under a megabyte.
constexpr long long kMaxTextBytes = 64LL << 20;

std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The path with every link resolved; empty when it does not exist.
std::string resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out(real);
    std::free(real);
    return out;
}

bool isInside(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root == "/" || path[root.size()] == '/'));
}

// The names in a folder, sorted, without "." and ".." and without hidden
// files (a desktop's .DS_Store is no hand-in). False when it cannot be listed.
bool listFolder(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// Reads a regular file whole. Links were resolved before, so one appearing
// now is refused rather than followed; a pipe would never end.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (!ok) why = "is not a regular file";
    if (ok && status.st_size > kMaxTextBytes) {
        ok = false;
        why = "is larger than " + std::to_string(kMaxTextBytes >> 20) + " MiB";
    }
    bytes.clear();
    char chunk[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            why = std::string("cannot be read: ") + std::strerror(errno);
        }
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (static_cast<long long>(bytes.size()) > kMaxTextBytes) {
            ok = false;
            why = "is larger than " + std::to_string(kMaxTextBytes >> 20) + " MiB";
        }
    }
    ::close(fd);
    return ok;
}

// What a student's folder holds: files that may be read, and the rest.
struct HandIn {
    std::string name;
    std::string realPath;  // empty when it must not be read
    std::string why;       // then, why not
    bool folder = false;
    bool used = false;
};

// The rule for links: one is followed only when it leads to a file inside the
// submissions folder, so a student cannot make the grader read (and copy into
// the report) anything else on the machine.
HandIn inspect(const std::string& folder, const std::string& name, const std::string& submissionsRoot) {
    HandIn in;
    in.name = name;
    const std::string path = folder + "/" + name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        in.why = "cannot be read";
        return in;
    }
    if (S_ISLNK(status.st_mode)) {
        const std::string target = resolved(path);
        if (target.empty()) {
            in.why = "is a link leading nowhere";
            return in;
        }
        if (!isInside(target, submissionsRoot)) {
            in.why = "is a link leading outside the submissions folder";
            return in;
        }
        if (::stat(target.c_str(), &status) != 0) {
            in.why = "cannot be read";
            return in;
        }
        if (S_ISREG(status.st_mode)) in.realPath = target;
    } else if (S_ISREG(status.st_mode)) {
        in.realPath = path;
    }
    in.folder = S_ISDIR(status.st_mode);
    if (in.realPath.empty() && !in.folder) in.why = "is not a regular file";
    return in;
}

// The hand-in for an expected name: the same name, else the one name that
// differs from it only in case.
HandIn* findHandIn(std::vector<HandIn>& handIns, const std::string& expected, std::string& ambiguity) {
    for (HandIn& in : handIns)
        if (in.name == expected) return &in;
    std::vector<HandIn*> matches;
    for (HandIn& in : handIns)
        if (!in.used && lowered(in.name) == lowered(expected)) matches.push_back(&in);
    if (matches.size() > 1) {
        ambiguity = "several files differ from it only in case:";
        // None is graded, so all of them are listed as extra files too.
        for (const HandIn* in : matches) ambiguity += " " + in->name;
        return nullptr;
    }
    return matches.empty() ? nullptr : matches[0];
}

// A refusal reads "The image file "PATH" WHY."; the row needs WHY alone, the file being its own.
std::string reasonOnly(const std::string& sentence, const std::string& path) {
    const std::string start = "The image file \"" + path + "\" ";
    if (sentence.compare(0, start.size(), start) != 0) return "cannot be read";
    std::string why = sentence.substr(start.size());
    if (!why.empty() && why.back() == '.') why.pop_back();
    return why;
}

std::string pictureName(const std::string& kind, std::size_t student, std::size_t file) {
    char name[64];
    std::snprintf(name, sizeof name, "pictures/%s%03zu-%02zu.png", kind.c_str(), student + 1, file + 1);
    return name;
}

void gradePicture(const ReferenceFile& reference, const HandIn& in, const GradeSettings& settings,
                  const std::string& reportDir, std::size_t student, std::size_t file, GradedFile& graded) {
    RgbImage image;
    std::string why;
    if (!readPicture(in.realPath, image, why)) {
        graded.status = GradeStatus::unreadable;
        graded.note = reasonOnly(why, in.realPath);
        return;
    }
    const RgbImage& expected = reference.image;
    std::string error;
    auto keep = [&](const RgbImage& picture, const std::string& name, std::string& into) {
        if (writePicture(reportDir + "/" + name, picture, error))
            into = name;
        else
            graded.note +=
                (graded.note.empty() ? "" : "; ") + std::string("its copy for the page failed: ") + error;
    };
    if (image.width != expected.width || image.height != expected.height) {
        graded.status = GradeStatus::fail;
        graded.note = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                      ", expected " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
        keep(image, pictureName("s", student, file), graded.submissionImage);
        return;
    }
    const PictureDiff diff = comparePictures(expected, image, settings.tolerance);
    graded.differing = diff.differing;
    graded.total = diff.pixels;
    graded.largest = diff.largest;
    graded.psnr = diff.psnr;
    graded.status = diff.differing == 0 ? GradeStatus::pass : GradeStatus::fail;
    graded.note = differingRegion(diff);
    if (diff.largest == 0) {
        // The same pixels: the reference's copy shows it as well.
        graded.submissionImage = reference.pageImage;
        return;
    }
    keep(image, pictureName("s", student, file), graded.submissionImage);
    keep(differencePicture(expected, image, settings.tolerance), pictureName("d", student, file),
         graded.differenceImage);
}

void gradeText(const ReferenceFile& reference, const HandIn& in, const GradeSettings& settings,
               GradedFile& graded) {
    std::string text, why;
    if (!readWholeFile(in.realPath, text, why)) {
        graded.status = GradeStatus::unreadable;
        graded.note = why;
        return;
    }
    if (text.empty()) {
        graded.status = GradeStatus::unreadable;
        graded.note = "is empty";
        return;
    }
    if (text.find('\0') != std::string::npos) {
        graded.status = GradeStatus::unreadable;
        graded.note = "is not a text file";
        return;
    }
    const TextComparison comparison = compareTexts(reference.text, text, settings.textTolerance);
    graded.differing = comparison.differing;
    graded.total = comparison.lines;
    graded.lines = comparison.first;
    graded.status = comparison.differing == 0 ? GradeStatus::pass : GradeStatus::fail;
    if (comparison.differing > 0)
        graded.note = "first difference on line " + std::to_string(comparison.first[0].line);
}

GradedStudent gradeStudent(const std::string& name, const std::string& folder, std::size_t index,
                           const ClassGrades& grades, const std::string& submissionsRoot,
                           const std::string& reportDir) {
    GradedStudent student;
    student.name = name;
    std::vector<std::string> names;
    listFolder(folder, names);
    std::vector<HandIn> handIns;
    handIns.reserve(names.size());
    for (const std::string& entry : names) handIns.push_back(inspect(folder, entry, submissionsRoot));
    for (std::size_t f = 0; f < grades.reference.size(); ++f) {
        const ReferenceFile& reference = grades.reference[f];
        GradedFile graded;
        graded.expected = reference.name;
        graded.picture = reference.picture;
        std::string ambiguity;
        HandIn* in = findHandIn(handIns, reference.name, ambiguity);
        if (!ambiguity.empty()) {
            graded.status = GradeStatus::unreadable;
            graded.note = ambiguity;
        } else if (!in || in->folder) {
            graded.status = GradeStatus::missing;
            if (in) graded.note = in->name + " is a folder";
        } else {
            in->used = true;
            if (in->name != reference.name) graded.submittedAs = in->name;
            if (in->realPath.empty()) {
                graded.status = GradeStatus::unreadable;
                graded.note = in->why;
            } else if (reference.picture) {
                gradePicture(reference, *in, grades.settings, reportDir, index, f, graded);
            } else {
                gradeText(reference, *in, grades.settings, graded);
            }
        }
        if (!graded.submittedAs.empty())
            graded.note = "submitted as " + graded.submittedAs + " (case differs)" +
                          (graded.note.empty() ? "" : "; " + graded.note);
        student.files.push_back(std::move(graded));
    }
    for (const HandIn& in : handIns)
        if (!in.used) student.extras.push_back(in.name + (in.folder ? "/" : ""));
    return student;
}

bool loadReference(const std::string& folder, const std::string& reportDir, ClassGrades& grades,
                   std::string& error) {
    std::vector<std::string> names;
    if (!listFolder(folder, names)) {
        error = "cannot read the reference folder \"" + folder + "\"";
        return false;
    }
    for (const std::string& name : names) {
        std::string path = folder;
        path += "/";
        path += name;
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        ReferenceFile file;
        file.name = name;
        file.picture = isPictureName(name);
        std::string why;
        if (file.picture) {
            if (!readPicture(path, file.image, why)) {
                error = "reference " + why;
                return false;
            }
            file.pageImage = "pictures/ref-" + std::to_string(grades.reference.size() + 1) + ".png";
            if (!writePicture(reportDir + "/" + file.pageImage, file.image, why)) {
                error = why;
                return false;
            }
        } else if (!readWholeFile(path, file.text, why)) {
            error = "the reference file \"";
            error += path;
            error += "\" ";
            error += why;
            return false;
        }
        grades.reference.push_back(std::move(file));
    }
    if (grades.reference.empty()) {
        error = "the reference folder \"" + folder + "\" holds no files";
        return false;
    }
    return true;
}

int usageError(std::ostream& err, const std::string& message) {
    err << "lab-render grade: " << message << " (see lab-render grade --help)\n";
    return 2;
}

}  // namespace

const char* gradeStatusName(GradeStatus status) {
    switch (status) {
        case GradeStatus::pass:
            return "pass";
        case GradeStatus::fail:
            return "fail";
        case GradeStatus::missing:
            return "missing";
        case GradeStatus::unreadable:
            return "unreadable";
    }
    return "?";
}

bool isPictureName(const std::string& name) {
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string end = lowered(name.substr(dot));
    return end == ".png" || end == ".jpg" || end == ".jpeg" || end == ".bmp" || end == ".ppm";
}

std::string gradeUsageText() {
    return "Usage: lab-render grade --reference DIR --submissions DIR -o REPORT_DIR/\n"
           "                        [--tolerance T] [--text-tolerance R] [--threads N]\n"
           "\n"
           "Marks a class. The reference folder holds the expected files: pictures\n"
           "(.png, .jpg, .bmp, .ppm) and text reports (anything else, such as\n"
           "intersections.txt). Each sub-folder of the submissions folder is one\n"
           "student holding files of the same names; a name differing only in case\n"
           "is taken when there is no exact one, and the row says so.\n"
           "\n"
           "Writes REPORT_DIR/grades.csv (a row per student and expected file:\n"
           "status pass, fail, missing or unreadable, and the measure) and\n"
           "REPORT_DIR/index.html (per student the reference, the submission and\n"
           "their difference side by side, failing rows first). REPORT_DIR is\n"
           "made when missing; it must lie outside both input folders.\n"
           "\n"
           "  --tolerance T       pixel tolerance, as for compare (0 to 255, default 0)\n"
           "  --text-tolerance R  numbers in text reports agree when they are at most\n"
           "                      R * max(1, |a|, |b|) apart (default 0.001); the text\n"
           "                      between numbers must match exactly\n"
           "  --threads N         students graded side by side, default one per core\n"
           "\n"
           "A link inside a student's folder is followed only when it leads to a file\n"
           "inside the submissions folder; otherwise the file is marked unreadable.\n"
           "\n"
           "Exit status: 0 report written (whatever the marks), 1 a folder or a\n"
           "reference file could not be read or the report not written, 2 bad\n"
           "arguments.\n";
}

int runGrade(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(
            args,
            {"--reference", "--submissions", "--output", "--tolerance", "--text-tolerance", "--threads"},
            line, error))
        return usageError(err, error);
    if (line.help) {
        out << gradeUsageText();
        return 0;
    }
    if (!line.positional.empty()) return usageError(err, "unexpected '" + line.positional[0] + "'");
    for (const char* needed : {"--reference", "--submissions", "--output"})
        if (line.get(needed).empty()) return usageError(err, std::string("no ") + needed + " given");
    ClassGrades grades;
    if (line.has("--tolerance") && !parseTolerance(line.get("--tolerance"), grades.settings.tolerance))
        return usageError(err, "--tolerance must be a whole number from 0 to 255");
    if (line.has("--text-tolerance")) {
        const std::string text = line.get("--text-tolerance");
        char* end = nullptr;
        grades.settings.textTolerance = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(grades.settings.textTolerance >= 0) ||
            grades.settings.textTolerance > 1)
            return usageError(err, "--text-tolerance must be a number from 0 to 1");
    }
    long threads = 0;
    if (line.has("--threads") && !parseInteger(line.get("--threads"), 1, 256, threads))
        return usageError(err, "--threads must be a whole number from 1 to 256");

    const std::string referenceRoot = resolved(line.get("--reference"));
    const std::string submissionsRoot = resolved(line.get("--submissions"));
    if (referenceRoot.empty())
        return usageError(err, "no reference folder \"" + line.get("--reference") + "\"");
    if (submissionsRoot.empty())
        return usageError(err, "no submissions folder \"" + line.get("--submissions") + "\"");
    std::string reportDir = line.get("--output");
    while (reportDir.size() > 1 && reportDir.back() == '/') reportDir.pop_back();
    if (::mkdir(reportDir.c_str(), 0777) != 0 && errno != EEXIST) {
        err << "lab-render grade: cannot make the report folder \"" << reportDir
            << "\": " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::string reportRoot = resolved(reportDir);
    if (reportRoot.empty()) {
        err << "lab-render grade: cannot use the report folder \"" << reportDir << "\"\n";
        return 1;
    }
    if (isInside(reportRoot, submissionsRoot) || isInside(reportRoot, referenceRoot))
        return usageError(err, "the report folder must lie outside the reference and submissions folders");
    if (::mkdir((reportRoot + "/pictures").c_str(), 0777) != 0 && errno != EEXIST) {
        err << "lab-render grade: cannot make \"" << reportDir << "/pictures\": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    if (!loadReference(referenceRoot, reportRoot, grades, error)) {
        err << "lab-render grade: " << error << "\n";
        return 1;
    }

    std::vector<std::string> names;
    if (!listFolder(submissionsRoot, names)) {
        err << "lab-render grade: cannot read the submissions folder \"" << line.get("--submissions")
            << "\"\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> students;  // name, folder
    for (const std::string& name : names) {
        const HandIn in = inspect(submissionsRoot, name, submissionsRoot);
        if (in.folder)
            students.emplace_back(name, (submissionsRoot + "/").append(name));
        else
            grades.ignored.push_back(name + (in.why.empty() ? " is not a folder" : " " + in.why));
    }
    grades.students.resize(students.size());
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>(threads > 0 ? static_cast<std::size_t>(threads) : cores,
                                                      std::max<std::size_t>(1, students.size()));
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i = next++; i < students.size(); i = next++)
            grades.students[i] =
                gradeStudent(students[i].first, students[i].second, i, grades, submissionsRoot, reportRoot);
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    if (!writeGradesCsv(grades, reportDir + "/grades.csv", error) ||
        !writeGradesPage(grades, reportDir + "/index.html", error)) {
        err << "lab-render grade: " << error << "\n";
        return 1;
    }
    long counts[4] = {0, 0, 0, 0};
    for (const GradedStudent& student : grades.students)
        for (const GradedFile& file : student.files) ++counts[static_cast<int>(file.status)];
    out << "graded " << grades.students.size() << " students on " << grades.reference.size()
        << " files: " << counts[0] << " pass, " << counts[1] << " fail, " << counts[2] << " missing, "
        << counts[3] << " unreadable\n";
    for (const std::string& ignored : grades.ignored) out << "not graded: " << ignored << "\n";
    out << "report: " << reportDir << "/index.html and " << reportDir << "/grades.csv\n";
    return 0;
}
