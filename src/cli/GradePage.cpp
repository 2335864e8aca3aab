#include "cli/GradePage.h"

#include <algorithm>
#include <cstdio>

#include "image/PictureDiff.h"
#include "image/ImageWriter.h"

namespace {

// Failing rows first, then those with nothing to compare, the passes last.
int rank(GradeStatus status) {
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

std::string measure(const GradedFile& file) {
    if (file.differing < 0) return std::string();
    if (!file.picture)
        return std::to_string(file.differing) + " of " + std::to_string(file.total) + " lines differ";
    return std::to_string(file.differing) + " of " + std::to_string(file.total) + " pixels differ, largest " +
           std::to_string(file.largest) + ", PSNR " + formatPsnr(file.psnr) + " dB";
}

bool writeText(const std::string& text, const std::string& path, std::string& error) {
    return writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()), error);
}

std::string thumbnail(const std::string& image, const std::string& alt) {
    if (image.empty()) return "<td class=\"none\">" + htmlEscaped(alt) + "</td>";
    const std::string src = htmlEscaped(image);
    return "<td><a href=\"" + src + "\"><img src=\"" + src + "\" alt=\"" + htmlEscaped(alt) +
           "\" loading=\"lazy\"></a></td>";
}

std::string lineSamples(const GradedFile& file) {
    std::string out = "<td colspan=\"3\" class=\"lines\">";
    if (!file.lines.empty()) {
        out += "<pre>";
        for (const LineDifference& d : file.lines) {
            out += "line " + std::to_string(d.line) + "\n  expected " +
                   (d.expectedPresent ? htmlEscaped(d.expected) : "(no line)") + "\n  got      " +
                   (d.gotPresent ? htmlEscaped(d.got) : "(no line)") + "\n";
        }
        if (file.differing > static_cast<long long>(file.lines.size()))
            out += "... and " + std::to_string(file.differing - static_cast<long long>(file.lines.size())) +
                   " more\n";
        out += "</pre>";
    }
    return out + "</td>";
}

const char* const kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "table{border-collapse:collapse;margin:.5em 0}"
    "th,td{border:1px solid #ccc;padding:4px 8px;text-align:left;vertical-align:top}"
    "th{background:#eee}"
    "img{width:160px;height:auto;image-rendering:pixelated;border:1px solid #999;display:block}"
    "tr.fail td.status{background:#f4b6b0}tr.unreadable td.status{background:#f7d08a}"
    "tr.missing td.status{background:#ddd}tr.pass td.status{background:#b9e4b0}"
    "td.none{color:#888;font-style:italic}"
    "pre{margin:0;font-size:12px;white-space:pre-wrap}"
    "section{margin-top:2em}";

}  // namespace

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

std::string csvField(const std::string& text, bool guardFormula) {
    std::string value = text;
    if (guardFormula && !value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos)
        value.insert(0, "'");
    if (value.find_first_of(",\"\r\n") == std::string::npos &&
        (value.empty() || (value.front() != ' ' && value.back() != ' ')))
        return value;
    std::string out = "\"";
    for (const char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string gradesCsv(const ClassGrades& grades) {
    std::string csv = "student,file,status,differing,total,largest_difference,psnr_db,note\r\n";
    for (const GradedStudent& student : grades.students) {
        for (const GradedFile& file : student.files) {
            const bool compared = file.differing >= 0;
            csv += csvField(student.name, true) + "," + csvField(file.expected, true) + "," +
                   gradeStatusName(file.status) + "," + (compared ? std::to_string(file.differing) : "") +
                   "," + (compared ? std::to_string(file.total) : "") + "," +
                   (compared && file.picture ? std::to_string(file.largest) : "") + "," +
                   (compared && file.picture ? formatPsnr(file.psnr) : "") + "," + csvField(file.note, true) +
                   "\r\n";
        }
    }
    return csv;
}

bool writeGradesCsv(const ClassGrades& grades, const std::string& path, std::string& error) {
    return writeText(gradesCsv(grades), path, error);
}

std::string gradesPage(const ClassGrades& grades) {
    char settings[160];
    std::snprintf(settings, sizeof settings, "pixel tolerance %d, text tolerance %g",
                  grades.settings.tolerance, grades.settings.textTolerance);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Grades</title>\n"
        "<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>Grades</h1>\n<p>" +
        std::to_string(grades.students.size()) + " students, " + std::to_string(grades.reference.size()) +
        " expected files; " + settings + ".</p>\n";
    html +=
        "<table class=\"summary\">\n<tr><th>Student</th><th>pass</th><th>fail</th><th>missing</th>"
        "<th>unreadable</th></tr>\n";
    for (std::size_t s = 0; s < grades.students.size(); ++s) {
        const GradedStudent& student = grades.students[s];
        int counts[4] = {0, 0, 0, 0};
        for (const GradedFile& file : student.files) ++counts[static_cast<int>(file.status)];
        html +=
            "<tr><td><a href=\"#s" + std::to_string(s + 1) + "\">" + htmlEscaped(student.name) + "</a></td>";
        for (const int count : counts) html += "<td>" + std::to_string(count) + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n";
    if (!grades.ignored.empty()) {
        html += "<p>Not graded:</p>\n<ul>\n";
        for (const std::string& ignored : grades.ignored) html += "<li>" + htmlEscaped(ignored) + "</li>\n";
        html += "</ul>\n";
    }
    for (std::size_t s = 0; s < grades.students.size(); ++s) {
        const GradedStudent& student = grades.students[s];
        html +=
            "<section id=\"s" + std::to_string(s + 1) + "\">\n<h2>" + htmlEscaped(student.name) + "</h2>\n";
        html +=
            "<table>\n<tr><th>File</th><th>Status</th><th>Measure</th><th>Reference</th><th>Submission</th>"
            "<th>Difference</th></tr>\n";
        std::vector<std::size_t> order(student.files.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&student](std::size_t a, std::size_t b) {
            return rank(student.files[a].status) < rank(student.files[b].status);
        });
        for (const std::size_t i : order) {
            const GradedFile& file = student.files[i];
            const char* status = gradeStatusName(file.status);
            html += std::string("<tr class=\"") + status + "\"><td>" + htmlEscaped(file.expected) +
                    "</td><td class=\"status\">" + status + "</td><td>" + htmlEscaped(measure(file));
            if (!file.note.empty()) html += (measure(file).empty() ? "" : "<br>") + htmlEscaped(file.note);
            html += "</td>";
            if (file.picture) {
                html += thumbnail(grades.reference[i].pageImage, "reference");
                html += thumbnail(file.submissionImage, "no picture");
                html += thumbnail(file.differenceImage,
                                  file.largest == 0 ? "identical" : "no difference picture");
            } else {
                html += lineSamples(file);
            }
            html += "</tr>\n";
        }
        html += "</table>\n";
        if (!student.extras.empty()) {
            html += "<p>Extra files, not graded:";
            for (const std::string& extra : student.extras)
                html += " <code>" + htmlEscaped(extra) + "</code>";
            html += "</p>\n";
        }
        html += "</section>\n";
    }
    return html + "</body>\n</html>\n";
}

bool writeGradesPage(const ClassGrades& grades, const std::string& path, std::string& error) {
    return writeText(gradesPage(grades), path, error);
}
