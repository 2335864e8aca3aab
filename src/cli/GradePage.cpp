/*
 * Builds the report on a graded class as one HTML string. gradesPage fixes one order of students,
 * then appends the task table, the student table and a section for each student, whose id the
 * student table links to. A student's files are matched to grades.reference by index alone, so
 * both lists must have the same length and order. Nothing is kept between calls. Names, notes and
 * sample lines go through shown before they enter the markup.
 */
#include "cli/GradePage.h"

#include <algorithm>
#include <cstdio>

#include "cli/GradeTables.h"
#include "image/PictureDiff.h"

namespace {

// Failing rows first, then those with nothing to compare.
int rank(GradeStatus status) {
    // Without a default label a compiler can warn when a new status is not handled here. The
    // return after the switch puts a value outside the enum last.
    switch (status) {
        case GradeStatus::fail:
            return 0;
        case GradeStatus::unreadable:
            return 1;
        case GradeStatus::missing:
            return 2;
        case GradeStatus::pass:
            return 3;
    }
    return 4;
}

// Names and texts from hand-ins: valid UTF-8 and escaped.
std::string shown(const std::string& text) { return htmlEscaped(utf8Escaped(text)); }

// With block 8, tolerance 2 and maxDiffering 0.5 this gives "8x8 block means within 2, 0.5% may
// differ". A block of 1 or less is described as a comparison of single pixels.
std::string ruleText(const ReferenceFile& file) {
    const TaskRule& r = file.rule;
    char text[160];
    if (!file.picture) {
        std::snprintf(text, sizeof text, "text tolerance %g", r.textTolerance);
    } else if (r.block > 1) {
        std::snprintf(text, sizeof text, "%dx%d block means within %d, %g%% may differ", r.block, r.block,
                      r.tolerance, r.maxDiffering);
    } else {
        std::snprintf(text, sizeof text, "pixels within %d, %g%% may differ", r.tolerance, r.maxDiffering);
    }
    return text;
}

std::string measure(const GradedFile& file, const ReferenceFile& reference) {
    // A negative count stands for a file that was not compared. Callers test for the empty text to
    // leave out separators, so it must not become a placeholder. Zero is a real result and reads
    // "0 of 10 lines differ".
    if (file.differing < 0) return std::string();
    if (!file.picture)
        return std::to_string(file.differing) + " of " + std::to_string(file.total) + " lines differ";
    // Uses the same test as ruleText, so the unit counted here agrees with the rule shown in the
    // task table.
    const char* unit = reference.rule.block > 1 ? " blocks" : " pixels";
    return std::to_string(file.differing) + " of " + std::to_string(file.total) + unit + " differ, largest " +
           std::to_string(file.largest) + ", PSNR " + formatPsnr(file.psnr) + " dB";
}

// Returns a whole table cell. Without an image the alt text becomes the cell's content, so an
// empty alt gives a blank cell and the row keeps its number of columns. With one, the picture
// links to itself in full size, and lazy loading lets the browser put off fetching pictures far
// down a long page.
std::string thumbnail(const std::string& image, const std::string& alt, const char* cls = "thumb") {
    if (image.empty()) return "<td class=\"none\">" + htmlEscaped(alt) + "</td>";
    const std::string src = htmlEscaped(image);
    return "<td><a href=\"" + src + "\"><img src=\"" + src + "\" class=\"" + cls + "\" alt=\"" +
           htmlEscaped(alt) + "\" loading=\"lazy\"></a></td>";
}

// The shown part of a line with its differing parts marked.
std::string marked(const std::string& line, const Marks& marks, std::size_t cut) {
    // Marks are byte ranges with an exclusive end, in rising order. For the line "a=12;" and the
    // mark 2 to 4, "a=" is copied, "12" is wrapped, and the tail from byte 4 adds ";". Each piece
    // is escaped on its own, because escaping the whole line first would shift the offsets and
    // escape the mark tags too.
    std::string out;
    std::size_t at = 0;
    for (const auto& m : marks) {
        // A range that overlaps the previous one or runs past the shown part is dropped. Its text
        // still appears, unmarked, with the next piece copied. This also keeps at within the line,
        // which substr requires.
        if (m.first < at || m.second > line.size()) continue;
        out += shown(line.substr(at, m.first - at)) + "<mark>" +
               shown(line.substr(m.first, m.second - m.first)) + "</mark>";
        at = m.second;
    }
    out += shown(line.substr(at));
    if (cut > 0) out += "<span class=\"cut\"> \xE2\x80\xA6 " + std::to_string(cut) + " more bytes</span>";
    return out;
}

// Writes the stored sample lines as preformatted text, so the line breaks and the padding after
// "got" line up the two versions. For a missing line gotLine is the hand-in line it should have
// followed, and for an extra line expectedLine plays that part.
std::string lineSamples(const GradedFile& file) {
    if (file.lines.empty()) return std::string();
    std::string out = "<pre>";
    for (const LineDifference& d : file.lines) {
        switch (d.kind) {
            case LineDifference::changed:
                out += "line " + std::to_string(d.expectedLine);
                if (d.gotLine != d.expectedLine) out += " (hand-in line " + std::to_string(d.gotLine) + ")";
                out += "\n  expected " + marked(d.expected, d.expectedMarks, d.expectedCut) +
                       "\n  got      " + marked(d.got, d.gotMarks, d.gotCut) + "\n";
                break;
            case LineDifference::missing:
                out += "line " + std::to_string(d.expectedLine) + " missing (after hand-in line " +
                       std::to_string(d.gotLine) + ")\n  expected " +
                       marked(d.expected, d.expectedMarks, d.expectedCut) + "\n";
                break;
            case LineDifference::extra:
                out += "extra hand-in line " + std::to_string(d.gotLine) + " (after line " +
                       std::to_string(d.expectedLine) + ")\n  got      " +
                       marked(d.got, d.gotMarks, d.gotCut) + "\n";
                break;
        }
    }
    // The samples may be fewer than the differences: 12 differing lines with 5 samples end in "...
    // and 7 more". The size is cast to a signed type so that comparison and subtraction stay
    // signed.
    if (file.differing > static_cast<long long>(file.lines.size()))
        out += "... and " + std::to_string(file.differing - static_cast<long long>(file.lines.size())) +
               " more\n";
    return out + "</pre>";
}

// Red through yellow to green by the share passed.
std::string shade(double share) {
    char colour[32];
    // Hue 0 is red, 60 yellow and 120 green, so a share of 0.5 gives 60. Clamping keeps shares
    // outside 0 to 1 from running on into other colours.
    const int hue = static_cast<int>(std::clamp(share, 0.0, 1.0) * 120);
    std::snprintf(colour, sizeof colour, "hsl(%d,70%%,80%%)", hue);
    return colour;
}

// The status selectors must match the texts of gradeStatusName, which are used as class names on
// rows and cells. In the tick's escape the first space ends the code and the second is the visible
// gap.
const char* const kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "table{border-collapse:collapse;margin:.5em 0}"
    "th,td{border:1px solid #ccc;padding:3px 7px;text-align:left;vertical-align:top}"
    "th{background:#eee}td.n{text-align:right}"
    "img.thumb{width:128px;height:auto;image-rendering:pixelated;border:1px solid #999;display:block}"
    "img.crop{height:100px;width:auto;image-rendering:pixelated;border:1px solid #999;display:block}"
    "tr.fail td.status,td.fail{background:#f4b6b0}tr.unreadable td.status,td.unreadable{background:#f7d08a}"
    "tr.missing td.status,td.missing{background:#ddd}td.pass{background:#b9e4b0}"
    "td.cell{width:18px;padding:0;font-size:11px;text-align:center;vertical-align:middle}"
    "td.measure{min-width:200px;max-width:300px}"
    "td.cell a{display:block;color:inherit;text-decoration:none}"
    "td.none{color:#888;font-style:italic}"
    "pre{margin:0;font-size:12px;white-space:pre-wrap;word-break:break-all}"
    "mark{background:#ffd84d}.cut{color:#888}"
    "ul.passes{columns:4 240px;margin:.3em 0;padding-left:1.2em;font-size:13px}"
    "ul.passes li{list-style:none;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}"
    "ul.passes li:before{content:'\\2713  ';color:#2a7a2a}"
    "section{margin-top:1.5em}h2{font-size:1.15em;margin:.2em 0}"
    ".warn{background:#fff3cd;border:1px solid #e0c36a;padding:.4em .8em}";

// The students in the page's order: most problems first, then fewest points, then by name.
std::vector<std::size_t> studentOrder(const ClassGrades& grades) {
    // Indices are sorted instead of students, since the index also forms a student's anchor.
    // Problems 3, 1, 3 with points 5, 9, 2 give the order 2, 0, 1. The stable sort leaves full
    // ties in the order of grades.students.
    std::vector<std::size_t> order(grades.students.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&grades](std::size_t a, std::size_t b) {
        const GradedStudent &x = grades.students[a], &y = grades.students[b];
        if (x.problems != y.problems) return x.problems > y.problems;
        return x.points < y.points;
    });
    return order;
}

std::string taskSummary(const ClassGrades& grades) {
    std::string html =
        "<h2>Per task</h2>\n<table "
        "class=\"tasks\">\n<tr><th>#</th><th>File</th><th>Rule</th><th>Points</th><th>pass</th>"
        "<th>fail</th><th>missing</th><th>unreadable</th></tr>\n";
    for (std::size_t f = 0; f < grades.reference.size(); ++f) {
        const ReferenceFile& file = grades.reference[f];
        // Indexed by the numeric value of the status. The columns are right only while the enum
        // runs pass, fail, missing, unreadable from 0, and a fifth status would need a larger
        // array and another heading.
        int counts[4] = {0, 0, 0, 0};
        for (const GradedStudent& student : grades.students)
            ++counts[static_cast<int>(student.files[f].status)];
        // With no students the share is set to 1, which avoids dividing zero by zero.
        const double share = grades.students.empty() ? 1
                                                     : static_cast<double>(counts[0]) /
                                                           static_cast<double>(grades.students.size());
        html += "<tr><td class=\"n\">" + std::to_string(f + 1) + "</td><td>" + shown(file.name) +
                "</td><td>" + htmlEscaped(ruleText(file)) + "</td><td class=\"n\">" +
                formatPoints(file.rule.points) + "</td><td class=\"n\" style=\"background:" + shade(share) +
                "\">" + std::to_string(counts[0]) + "</td>";
        for (int k = 1; k < 4; ++k) html += "<td class=\"n\">" + std::to_string(counts[k]) + "</td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string studentSummary(const ClassGrades& grades, const std::vector<std::size_t>& order) {
    const double maximum = grades.maximum();
    std::string html =
        "<h2>Per student</h2>\n<table class=\"students\">\n<tr><th>Student</th><th>Points</th>"
        "<th>Problems</th>";
    for (std::size_t f = 0; f < grades.reference.size(); ++f)
        html += "<th title=\"" + shown(grades.reference[f].name) + "\">" + std::to_string(f + 1) + "</th>";
    html += "</tr>\n";
    for (const std::size_t s : order) {
        const GradedStudent& student = grades.students[s];
        // Numbered by position in grades.students, not by row, so it equals the section id that
        // studentSection writes whatever the page order.
        const std::string anchor = "#s" + std::to_string(s + 1);
        html += "<tr><td><a href=\"" + anchor + "\">" + shown(student.name) +
                "</a></td><td class=\"n\" style=\"background:" +
                shade(maximum > 0 ? student.points / maximum : 1) + "\">" + formatPoints(student.points) +
                " / " + formatPoints(maximum) + "</td><td class=\"n\">" + std::to_string(student.problems) +
                "</td>";
        for (const GradedFile& file : student.files) {
            const char* status = gradeStatusName(file.status);
            // The cell shows the status's first letter in upper case, "fail" giving F. The
            // arithmetic needs a name that starts with a lower-case ASCII letter.
            html += std::string("<td class=\"cell ") + status + "\" title=\"" + shown(file.expected) + ": " +
                    status + "\"><a href=\"" + anchor + "\">" + static_cast<char>(status[0] - 'a' + 'A') +
                    "</a></td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string studentSection(const ClassGrades& grades, std::size_t s) {
    const GradedStudent& student = grades.students[s];
    std::string html = "<section id=\"s" + std::to_string(s + 1) + "\">\n<h2>" + shown(student.name) +
                       "</h2>\n<p>" + formatPoints(student.points) + " of " + formatPoints(grades.maximum()) +
                       " points, " + std::to_string(student.problems) + " of " +
                       std::to_string(student.files.size()) + " files with problems</p>\n";
    // Again indices are sorted, because the same index must reach both the file and its reference.
    // Within one status the files keep the reference order.
    std::vector<std::size_t> order(student.files.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&student](std::size_t a, std::size_t b) {
        return rank(student.files[a].status) < rank(student.files[b].status);
    });
    // The table is opened at the first file that did not pass, so a student without problems gets
    // no empty table. Passes are gathered apart and follow it as a compact list.
    bool table = false;
    std::string passes;
    for (const std::size_t i : order) {
        const GradedFile& file = student.files[i];
        const ReferenceFile& reference = grades.reference[i];
        const char* status = gradeStatusName(file.status);
        if (file.status == GradeStatus::pass) {
            std::string detail = measure(file, reference);
            // The tooltip joins measure and note, with "; " only when both exist. The note is also
            // printed in the visible text when submittedAs is set.
            if (!file.note.empty()) detail += (detail.empty() ? "" : "; ") + file.note;
            passes += "<li title=\"" + shown(detail) + "\">" + shown(file.expected) + " (" +
                      formatPoints(file.points) + ")" +
                      (file.submittedAs.empty() ? "" : " \xE2\x80\x94 " + shown(file.note)) + "</li>\n";
            continue;
        }
        if (!table) {
            html +=
                "<table>\n<tr><th>File</th><th>Status</th><th>Measure</th><th>Reference</th><th>Hand-in</th>"
                "<th>Difference</th><th>Largest difference, enlarged</th></tr>\n";
            table = true;
        }
        const std::string what = measure(file, reference);
        html += std::string("<tr class=\"") + status + "\"><td>" + shown(file.expected) +
                "</td><td class=\"status\">" + status + "</td><td class=\"measure\">" + htmlEscaped(what);
        if (!file.note.empty()) html += (what.empty() ? "" : "<br>") + shown(file.note);
        html += "</td>";
        // Both branches must fill the four columns after Measure: four picture cells, or one cell
        // spanning them for text. The reference picture comes from the reference entry, the other
        // three from the student's file.
        if (file.picture) {
            html += thumbnail(reference.pageImage, "reference");
            html += thumbnail(file.submissionImage, "no picture");
            html += thumbnail(file.differenceImage, "no difference picture");
            html += thumbnail(file.cropImage, "", "crop");
        } else {
            html += "<td colspan=\"4\">" + lineSamples(file) + "</td>";
        }
        html += "</tr>\n";
    }
    if (table) html += "</table>\n";
    if (!passes.empty()) html += "<ul class=\"passes\">\n" + passes + "</ul>\n";
    if (!student.extras.empty()) {
        html += "<p>Extra files, not graded:";
        for (const std::string& extra : student.extras) html += " <code>" + shown(extra) + "</code>";
        html += "</p>\n";
    }
    return html + "</section>\n";
}

}  // namespace

// Both kinds of quote are replaced as well, since results are also placed inside attributes. Apply
// it once to each text: a second pass would turn "&lt;" into "&amp;lt;".
std::string htmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string gradesPage(const ClassGrades& grades) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
        "charset=\"utf-8\">\n<title>Grades</title>\n<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>Grades</h1>\n<p>" +
        std::to_string(grades.students.size()) + " students, " + std::to_string(grades.reference.size()) +
        " expected files, " + formatPoints(grades.maximum()) + " points at most" +
        (grades.settings.table ? " (rules from grading.csv)" : "") + ".</p>\n";
    if (!grades.ignored.empty() || !grades.skipped.empty()) {
        html += "<div class=\"warn\"><p>Not graded:</p>\n<ul>\n";
        for (const std::string& ignored : grades.ignored)
            html += "<li>submissions: " + shown(ignored) + "</li>\n";
        for (const std::string& skipped : grades.skipped)
            html += "<li>reference: " + shown(skipped) + "</li>\n";
        html += "</ul></div>\n";
    }
    // Computed once and used for both the table and the sections, so the two list the students in
    // the same order.
    const std::vector<std::size_t> order = studentOrder(grades);
    html += taskSummary(grades);
    html += studentSummary(grades, order);
    for (const std::size_t s : order) html += studentSection(grades, s);
    return html + "</body>\n</html>\n";
}
