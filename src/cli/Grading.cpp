/*
 * Loads the reference folder with its rules, then marks one student's folder at a time against it.
 * loadReference fills the reference list that everything else walks by index; gradeStudent looks
 * up a hand-in for each entry through StudentFolder, sends it to the picture or the text
 * comparison, and adds up points and problems. StudentFolder marks which entries were used, so
 * that one file does not serve two tasks by a looser match and the leftovers can be listed at the
 * end. Trouble with a student's file becomes a status and a note, whereas trouble with a reference
 * file stops the load with an error.
 */
#include "cli/Grading.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

#include "cli/GradeFolder.h"
#include "image/PictureDiff.h"

namespace {

// std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char
// first.
std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only the last extension goes: "a.b.png" gives "a.b". Without a dot find_last_of returns npos and
// the whole name is kept.
std::string stemOf(const std::string& name) { return name.substr(0, name.find_last_of('.')); }

// A hand-in as found: an entry of the student's folder or of one folder below it.
struct HandIn {
    FolderEntry entry;
    std::string shownName;   // "hw3/lights.png" for one a folder deeper
    std::size_t parent = 0;  // the index + 1 of the sub-folder it lies in; 0 at the top
    // Set by gradeStudent once the entry is chosen; it bars the entry from later inexact matches
    // and from extras().
    bool used = false;
};

// What a student's folder holds, with its sub-folders listed when first needed.
class StudentFolder {
public:
    // expected: every name the reference expects; a file of one of them is never taken for another.
    StudentFolder(const std::string& folder, const std::string& root, std::set<std::string> expected)
        : root_(root), expected_(std::move(expected)) {
        // If the listing fails, listed() is false and why() holds the reason; gradeStudent then
        // does not call find.
        std::vector<std::string> names;
        listed_ = listFolder(folder, names, why_);
        for (const std::string& name : names) {
            HandIn in;
            in.entry = inspectEntry(folder, name, root);
            in.shownName = name;
            handIns_.push_back(std::move(in));
        }
        // Fixed before any sub-folder entry is appended: indices below it are the top level and
        // the rest lie one folder deeper. find, extras and listSubFolders all rely on this split.
        topCount_ = handIns_.size();
    }
    bool listed() const { return listed_; }
    const std::string& why() const { return why_; }

    // The hand-in for an expected name, and how it was named when not exactly:
    // the same name; else the one name differing only in case; else, for a
    // picture, the one of another picture format with the same stem; else the
    // same name (or in other case) in one sub-folder. Several candidates at one
    // step leave the file ungraded with them listed.
    HandIn* find(const std::string& expected, bool picture, std::string& how, std::string& ambiguity) {
        // The returned pointer points into handIns_, which a later call may enlarge and so move.
        // The caller must be done with it, including setting used, before it calls find again.
        const std::size_t top = topCount();
        // An exact name wins even when it is a folder; the search stops there and gradeStudent
        // reports the file as missing, with a note that the name is a folder.
        for (std::size_t i = 0; i < top; ++i)
            if (handIns_[i].entry.name == expected) return &handIns_[i];
        // A null result means either no candidate or several; only a filled ambiguity tells them
        // apart, so it is checked after each step before a looser match is tried.
        auto pick = [&](const std::vector<std::size_t>& found, const char* kind) -> HandIn* {
            if (found.size() > 1) {
                ambiguity = std::string("several files ") + kind + ":";
                for (const std::size_t i : found) ambiguity += " " + handIns_[i].shownName;
                return nullptr;
            }
            return found.empty() ? nullptr : &handIns_[found[0]];
        };
        // At the top level a file bearing another expected name is kept for its own task: if the
        // reference holds both plot.png and plot.jpg, a lone plot.jpg does not also stand in for
        // plot.png. Entries in sub-folders are exempt, as they are reached by the expected name
        // itself.
        auto readable = [this](std::size_t i) {
            const HandIn& in = handIns_[i];
            return !in.used && !in.entry.folder && (in.parent != 0 || expected_.count(in.entry.name) == 0);
        };
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < top; ++i)
            if (readable(i) && lowered(handIns_[i].entry.name) == lowered(expected)) found.push_back(i);
        // Set before the pick because the caller reads it only when a hand-in under another name
        // is returned; a step without a match has it overwritten by the next.
        how = "case differs";
        if (HandIn* in = pick(found, "differ from it only in case")) return in;
        if (!ambiguity.empty()) return nullptr;
        // found is empty again here without being cleared: one candidate would have been returned
        // and several would have set ambiguity. The same holds before the sub-folders are
        // searched.
        if (picture) {
            // Both the extension and the case may differ, so Lights.JPG is accepted for
            // lights.png. Lights.jpg and lights.bmp together are ambiguous.
            for (std::size_t i = 0; i < top; ++i)
                if (readable(i) && isPictureName(handIns_[i].entry.name) &&
                    lowered(stemOf(handIns_[i].entry.name)) == lowered(stemOf(expected)))
                    found.push_back(i);
            how = "another picture format";
            if (HandIn* in = pick(found, "of other picture formats have its stem")) return in;
            if (!ambiguity.empty()) return nullptr;
        }
        // May append to handIns_, so the loop below reads the size afresh, while top still marks
        // where the sub-folders' entries begin.
        listSubFolders();
        for (std::size_t i = top; i < handIns_.size(); ++i)
            if (readable(i) && lowered(handIns_[i].entry.name) == lowered(expected)) found.push_back(i);
        // An exact name wins over names in other case.
        std::vector<std::size_t> exact;
        // With hw3/lights.png and old/Lights.png the first is taken. With hw3/lights.png and
        // old/lights.png both are exact, so the choice stays ambiguous and both are listed.
        for (const std::size_t i : found)
            if (handIns_[i].entry.name == expected) exact.push_back(i);
        HandIn* in = pick(exact.empty() ? found : exact, "one folder deeper have its name");
        how = in && in->entry.name != expected ? "one folder deeper, case differs" : "one folder deeper";
        return in;
    }

    // What was not graded: unused files of the top level, and sub-folders none of whose files were used.
    std::vector<std::string> extras() const {
        // Indexed by HandIn::parent, which is the folder's index plus 1; slot 0 stands for the top
        // level and stays unset.
        std::vector<bool> usedInside(topCount() + 1, false);
        // If no search got as far as the sub-folders, there are no such entries and every
        // sub-folder counts as unused.
        for (std::size_t k = topCount(); k < handIns_.size(); ++k)
            if (handIns_[k].used) usedInside[handIns_[k].parent] = true;
        std::vector<std::string> out;
        for (std::size_t i = 0; i < topCount(); ++i) {
            const HandIn& in = handIns_[i];
            if (!in.used && !usedInside[i + 1]) out.push_back(in.entry.name + (in.entry.folder ? "/" : ""));
        }
        return out;
    }

private:
    std::size_t topCount() const { return topCount_; }

    // Runs once per student, and only when some expected file was not settled at the top level.
    // Bounding the loop by top keeps it to one level: folders found inside a sub-folder are
    // recorded but not opened.
    void listSubFolders() {
        if (subListed_) return;
        subListed_ = true;
        const std::size_t top = topCount();
        for (std::size_t i = 0; i < top; ++i) {
            if (!handIns_[i].entry.folder || handIns_[i].entry.realPath.empty()) continue;
            // Copies, not references: push_back below may reallocate handIns_ and would leave
            // references into it dangling.
            const std::string path = handIns_[i].entry.realPath;
            const std::string folderName = handIns_[i].entry.name;
            std::vector<std::string> names;
            std::string why;
            // A sub-folder that cannot be listed is passed over without a note; it still shows up
            // among the extras.
            if (!listFolder(path, names, why)) continue;
            for (const std::string& name : names) {
                HandIn in;
                in.entry = inspectEntry(path, name, root_);
                in.shownName = folderName;
                in.shownName += '/';
                in.shownName += name;
                in.parent = i + 1;
                handIns_.push_back(std::move(in));
            }
        }
    }

    std::string root_;
    std::set<std::string> expected_;
    std::vector<HandIn> handIns_;  // the top level first, then the sub-folders' entries
    std::size_t topCount_ = 0;
    bool listed_ = false;
    bool subListed_ = false;
    std::string why_;
};

// A refusal reads "The image file "PATH" WHY."; the row needs WHY alone, the file being its own.
std::string reasonOnly(const std::string& sentence, const std::string& path) {
    // For the path /a/b.png, the sentence 'The image file "/a/b.png" is damaged.' is cut to "is
    // damaged". This depends on the exact wording of the message; any other sentence becomes
    // "cannot be read".
    const std::string start = "The image file \"" + path + "\" ";
    if (sentence.compare(0, start.size(), start) != 0) return "cannot be read";
    std::string why = sentence.substr(start.size());
    if (!why.empty() && why.back() == '.') why.pop_back();
    return why;
}

// Indices count from 0 and names from 1: kind "s", student 0, file 1 gives pictures/s001-02.png.
// The widths are minimums, so the thousandth student simply gets four digits. The kinds in use are
// s for the hand-in, d for the difference and c for the crop.
std::string pictureName(const std::string& kind, std::size_t student, std::size_t file) {
    char name[64];
    std::snprintf(name, sizeof name, "pictures/%s%03zu-%02zu.png", kind.c_str(), student + 1, file + 1);
    return name;
}

// The size of the square shown around the largest difference, and how far it is enlarged at most.
constexpr int kCropSide = 32;
constexpr int kCropShown = 128;

// The square of `side` pixels around (x, y) of each picture, enlarged and set side by side.
RgbImage cropsAround(const std::vector<const RgbImage*>& pictures, int x, int y) {
    // Needs at least one picture, and all of them in the size of the first, because the offsets
    // are computed from its width alone. gradePicture gets here only after the sizes were found
    // equal.
    const RgbImage& first = *pictures[0];
    const int w = std::min(kCropSide, first.width), h = std::min(kCropSide, first.height);
    // The square is shifted inwards at the borders, not cut: in a picture 640 wide, x = 5 gives x0
    // = 0 and x = 639 gives 608 instead of 623. A picture smaller than the square is shown whole.
    const int x0 = std::clamp(x - w / 2, 0, first.width - w), y0 = std::clamp(y - h / 2, 0, first.height - h);
    // A whole factor, at least 1: a 32 pixel square is enlarged 4 times, an 8x8 picture 16 times.
    const int scale = std::max(1, kCropShown / std::max(w, h));
    const int gap = 4;
    const int n = static_cast<int>(pictures.size());
    RgbImage out;
    // Three crops of 32 pixels at scale 4 give 3 * 128 + 2 * 4 = 392 columns.
    out.width = n * w * scale + (n - 1) * gap;
    out.height = h * scale;
    // Filled with white, which remains visible as the gaps between the crops.
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 3, 255);
    for (int p = 0; p < n; ++p)
        for (int oy = 0; oy < out.height; ++oy)
            for (int ox = 0; ox < w * scale; ++ox) {
                // Integer division repeats each source pixel scale times in both directions, so
                // single pixels stay sharp squares instead of being blended.
                const std::size_t from =
                    (static_cast<std::size_t>(y0 + oy / scale) * first.width + (x0 + ox / scale)) * 3;
                const std::size_t to = (static_cast<std::size_t>(oy) * out.width +
                                        static_cast<std::size_t>(p) * (w * scale + gap) + ox) *
                                       3;
                for (int c = 0; c < 3; ++c) out.pixels[to + c] = pictures[p]->pixels[from + c];
            }
    return out;
}

// maxDiffering is a percentage, and reaching it exactly still passes: with 0.5 and 307200 pixels,
// 1536 differing ones give 153600 on both sides. Multiplying instead of dividing also avoids a
// division by zero.
bool passes(const PictureDiff& diff, const TaskRule& rule) {
    return static_cast<double>(diff.differing) * 100.0 <=
           rule.maxDiffering * static_cast<double>(diff.pixels);
}

void gradePicture(const ReferenceFile& reference, const std::string& path, const std::string& reportDir,
                  std::size_t student, std::size_t file, GradedFile& graded) {
    RgbImage image;
    std::string why;
    if (!readPicture(path, image, why)) {
        graded.status = GradeStatus::unreadable;
        graded.note = reasonOnly(why, path);
        return;
    }
    const RgbImage& expected = reference.image;
    const TaskRule& rule = reference.rule;
    std::string error;
    // A copy that cannot be written does not change the mark: the reason is added to the note and
    // the image name stays empty, which tells the page that there is none.
    auto keep = [&](const RgbImage& picture, const std::string& name, std::string& into) {
        if (writePicture(reportDir + "/" + name, picture, error))
            into = name;
        else
            graded.note +=
                (graded.note.empty() ? "" : "; ") + std::string("its copy for the page failed: ") + error;
    };
    // Pictures of different sizes cannot be compared point by point, so this is a fail with
    // differing left at -1; only the hand-in is copied, without a difference or a crop.
    if (image.width != expected.width || image.height != expected.height) {
        graded.status = GradeStatus::fail;
        graded.note = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                      ", expected " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
        keep(image, pictureName("s", student, file), graded.submissionImage);
        return;
    }
    const PictureDiff diff = compareBlockMeans(expected, image, rule.block, rule.tolerance);
    // Under a block rule these counts are in blocks, not pixels.
    graded.differing = diff.differing;
    graded.total = diff.pixels;
    graded.largest = diff.largest;
    graded.psnr = diff.psnr;
    graded.status = passes(diff, rule) ? GradeStatus::pass : GradeStatus::fail;
    graded.note = differingRegion(diff);
    // Puts the block size in front of the region, since the counts cannot be understood without
    // it.
    if (rule.block > 1)
        graded.note = "blocks of " + std::to_string(rule.block) + "x" + std::to_string(rule.block) +
                      (graded.note.empty() ? "" : ", " + graded.note);
    // A pass is one line on the page; only what failed is shown.
    if (graded.status == GradeStatus::pass) return;
    keep(image, pictureName("s", student, file), graded.submissionImage);
    // Under a block rule the heat map shows the blocks, as they were judged, not the pixels' noise.
    const RgbImage difference = rule.block > 1
                                    ? differencePicture(blockMeanPicture(expected, rule.block),
                                                        blockMeanPicture(image, rule.block), rule.tolerance)
                                    : differencePicture(expected, image, rule.tolerance);
    keep(difference, pictureName("d", student, file), graded.differenceImage);
    // A negative position means there is no largest difference to centre the crop on.
    if (diff.largestX >= 0)
        keep(cropsAround({&expected, &image, &difference}, diff.largestX, diff.largestY),
             pictureName("c", student, file), graded.cropImage);
}

std::string plural(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Refusals come before the comparison and leave differing at -1, so an empty or binary file is
// reported as unreadable and not as a text with every line wrong.
void gradeText(const ReferenceFile& reference, const std::string& path, GradedFile& graded) {
    std::string text, why;
    if (!readSmallFile(path, kMaxTextBytes, text, why)) {
        graded.status = GradeStatus::unreadable;
        graded.note = why;
        return;
    }
    if (text.empty()) {
        graded.status = GradeStatus::unreadable;
        graded.note = "is empty";
        return;
    }
    // A zero byte is taken as the sign of a binary file. UTF-16 text with ASCII letters contains
    // such bytes too and is refused as well.
    if (text.find('\0') != std::string::npos) {
        graded.status = GradeStatus::unreadable;
        graded.note = "is not a text file";
        return;
    }
    const TextComparison comparison = compareTexts(reference.text, text, reference.rule.textTolerance);
    // Texts have no allowance like maxDiffering: textTolerance is applied within compareTexts, and
    // a single differing line left after it fails the file.
    graded.differing = comparison.differing;
    graded.total = comparison.lines;
    graded.status = comparison.differing == 0 ? GradeStatus::pass : GradeStatus::fail;
    graded.lines = comparison.first;
    if (comparison.differing == 0) return;
    // Relies on compareTexts recording at least one entry whenever differing is not 0; the return
    // above covers the other case.
    const LineDifference& first = comparison.first[0];
    // An extra line has no counterpart in the reference, so the note names the reference line it
    // follows.
    graded.note = first.kind == LineDifference::extra
                      ? "first difference after line " + std::to_string(first.expectedLine)
                      : "first difference on line " + std::to_string(first.expectedLine);
    if (comparison.missing > 0)
        graded.note += "; " + plural(comparison.missing, "missing line", "missing lines");
    if (comparison.extra > 0) graded.note += "; " + plural(comparison.extra, "extra line", "extra lines");
    if (!comparison.aligned) graded.note += "; too different to re-align, compared line by line";
}

}  // namespace

// The names go into the CSV and JSON without escaping, so they must stay free of quotes, commas
// and backslashes.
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
    // Reached only for a value outside the enumeration; the switch has no default, so compilers
    // can warn when a new status is not handled.
    return "?";
}

double ClassGrades::maximum() const {
    double sum = 0;
    for (const ReferenceFile& file : reference) sum += file.rule.points;
    return sum;
}

// Decides by the last extension alone, without looking at the contents. loadReference uses it to
// choose between decoding and reading as text, and StudentFolder to find other picture formats.
bool isPictureName(const std::string& name) {
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string end = lowered(name.substr(dot));
    return end == ".png" || end == ".jpg" || end == ".jpeg" || end == ".bmp" || end == ".ppm";
}

// settings.defaults must be set before the call, as it is the rule for files without a row of
// their own. On failure grades may already hold part of the reference and should not be graded
// with.
bool loadReference(const std::string& folder, ClassGrades& grades, std::string& error) {
    std::vector<std::string> names;
    std::string why;
    if (!listFolder(folder, names, why)) {
        error = "cannot read the reference folder \"" + folder + "\": " + why;
        return false;
    }
    std::string table;
    bool hasTable = false;
    for (const std::string& name : names) {
        std::string path = folder;
        path += '/';
        path += name;
        // Zeroed so that st_mode is defined when stat fails: the S_ISDIR test below is then false
        // and the entry is reported as not a regular file.
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            grades.skipped.push_back(S_ISDIR(status.st_mode)
                                         ? name +
                                               "/ is a folder; only the files directly in "
                                               "the reference folder are expected"
                                         : name + " is not a regular file");
            continue;
        }
        // The table is only read here and parsed after the loop, because the parser needs the
        // names and kinds of all reference files. It does not join the expected files, so a folder
        // holding nothing else is still refused as empty.
        if (name == kGradingTableName) {
            if (!readSmallFile(path, 1 << 20, table, why)) {
                error = "the grading table \"" + path;
                error += "\" " + why;
                return false;
            }
            hasTable = true;
            continue;
        }
        ReferenceFile file;
        file.name = name;
        file.picture = isPictureName(name);
        if (file.picture) {
            if (!readPicture(path, file.image, why)) {
                error = "reference " + why;
                return false;
            }
        } else if (!readSmallFile(path, kMaxTextBytes, file.text, why)) {
            error = "the reference file \"" + path;
            error += "\" " + why;
            return false;
        }
        grades.reference.push_back(std::move(file));
    }
    if (grades.reference.empty()) {
        error = "the reference folder \"" + folder + "\" holds no files";
        return false;
    }
    grades.settings.table = hasTable;
    std::vector<std::string> files;
    std::vector<bool> pictures;
    for (const ReferenceFile& file : grades.reference) {
        files.push_back(file.name);
        pictures.push_back(file.picture);
    }
    // One rule per file in the order of files, starting from the defaults; the parser receives the
    // same vector, and its entries are copied back by index below.
    std::vector<TaskRule> rules(files.size(), grades.settings.defaults);
    std::vector<std::string> problems;
    if (hasTable && !parseGradingTable(table, files, pictures, grades.settings.defaults, rules, problems)) {
        error = std::string(kGradingTableName) + " of the reference folder:";
        for (const std::string& problem : problems) error += "\n  " + problem;
        return false;
    }
    for (std::size_t f = 0; f < files.size(); ++f) grades.reference[f].rule = rules[f];
    return true;
}

// Numbered by place in the reference, texts included: if the first file is a text and the second a
// picture, the picture becomes ref-2.png. The first failed write ends the work.
bool writeReferenceCopies(const std::string& reportDir, ClassGrades& grades, std::string& error) {
    for (std::size_t f = 0; f < grades.reference.size(); ++f) {
        ReferenceFile& file = grades.reference[f];
        if (!file.picture) continue;
        file.pageImage = "pictures/ref-" + std::to_string(f + 1) + ".png";
        if (!writePicture(reportDir + "/" + file.pageImage, file.image, error)) return false;
    }
    return true;
}

// grades is only read, and the pictures written carry index in their names, so each student needs
// a different index or their pictures would overwrite one another.
GradedStudent gradeStudent(const std::string& name, const std::string& folder, std::size_t index,
                           const ClassGrades& grades, const std::string& submissionsRoot,
                           const std::string& reportDir) {
    GradedStudent student;
    student.name = name;
    std::set<std::string> expected;
    for (const ReferenceFile& reference : grades.reference) expected.insert(reference.name);
    StudentFolder handIns(folder, submissionsRoot, std::move(expected));
    if (!handIns.listed()) student.unlistable = handIns.why();
    // Adds exactly one entry per reference file, whatever happens to the hand-in; totalsCsv
    // depends on this order and count.
    for (std::size_t f = 0; f < grades.reference.size(); ++f) {
        const ReferenceFile& reference = grades.reference[f];
        GradedFile graded;
        graded.expected = reference.name;
        graded.picture = reference.picture;
        std::string how, ambiguity;
        HandIn* in =
            handIns.listed() ? handIns.find(reference.name, reference.picture, how, ambiguity) : nullptr;
        // The order matters: with several candidates find returns null too, so ambiguity must be
        // tested before the missing case or those hand-ins would be reported as absent.
        if (!handIns.listed()) {
            graded.status = GradeStatus::unreadable;
            graded.note = "the student's folder cannot be listed: " + handIns.why();
        } else if (!ambiguity.empty()) {
            graded.status = GradeStatus::unreadable;
            graded.note = ambiguity;
        } else if (!in || in->entry.folder) {
            graded.status = GradeStatus::missing;
            if (in) graded.note = in->entry.name + " is a folder";
        } else {
            // Marked before the file is opened, so a hand-in that turns out unreadable still
            // counts as this task's and is not listed among the extras.
            in->used = true;
            if (in->shownName != reference.name) graded.submittedAs = in->shownName;
            // Without a resolved path there is nothing to open; inspectEntry left the reason in
            // why.
            if (in->entry.realPath.empty()) {
                graded.status = GradeStatus::unreadable;
                graded.note = in->entry.why;
            } else if (reference.picture) {
                gradePicture(reference, in->entry.realPath, reportDir, index, f, graded);
            } else {
                gradeText(reference, in->entry.realPath, graded);
            }
        }
        // Put in front after grading, because the graders assign the note anew. An example is
        // "submitted as hw3/lights.png (one folder deeper); size 10x10, expected 20x20".
        if (!graded.submittedAs.empty())
            graded.note = "submitted as " + graded.submittedAs + " (" + how + ")" +
                          (graded.note.empty() ? "" : "; " + graded.note);
        // All or nothing: a pass earns the task's full points, while any other status keeps 0 and
        // counts as a problem.
        if (graded.status == GradeStatus::pass) graded.points = reference.rule.points;
        student.points += graded.points;
        if (graded.status != GradeStatus::pass) ++student.problems;
        student.files.push_back(std::move(graded));
    }
    // Must follow the loop, when all used marks have been set; earlier, files of later tasks would
    // be listed as extras.
    student.extras = handIns.extras();
    return student;
}
