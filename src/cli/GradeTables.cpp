/*
 * Turns finished grades into text: one CSV with a row per student and expected file, one CSV with
 * a row per student, and a JSON document with the rules as well. Each table function only reads
 * the grades and returns a string; writing it to disk is left to the caller. Names and notes pass
 * through utf8Escaped first and then through the quoting of their format, so stray bytes are
 * already plain ASCII when quotes and backslashes are handled. A negative differing count means
 * that no comparison took place, and the comparison columns are then left empty in CSV and null in
 * JSON.
 */
#include "cli/GradeTables.h"

#include <cmath>
#include <cstdio>

#include "image/PictureDiff.h"

namespace {

// The length of the valid UTF-8 sequence at i, 0 when none starts there
// (overlong forms, surrogates and values past U+10FFFF are not valid).
std::size_t utf8Length(const std::string& s, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    // Only the second byte's range depends on the lead byte; later ones are always 0x80 to 0xBF.
    // After E0 it starts at A0 and after F0 at 90, which shuts out overlong forms; after ED it
    // ends at 9F, which shuts out surrogates, and after F4 at 8F, which keeps the value within
    // U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, since a sequence cut off by the end of the
    // text would otherwise be read past its end.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// Returns the text with its surrounding quotes. A stray byte FF first becomes the four characters
// \xFF, whose backslash is then doubled here, so a JSON reader gets back those four characters and
// not an invalid escape.
std::string jsonString(const std::string& text) {
    const std::string valid = utf8Escaped(text);
    std::string out = "\"";
    for (const char c : valid) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// JSON has no notation for infinity or NaN, so both become null; a caller that wants to keep an
// infinity must handle it before calling. Ten significant digits keep 2.5 as 2.5 and write a third
// as 0.3333333333.
std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string field(const std::string& text) { return csvField(utf8Escaped(text), true); }

}  // namespace

std::string utf8Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8Length(text, i);
        if (n > 0) {
            out.append(text, i, n);
            i += n;
        } else {
            // Only this one byte is escaped and the scan resumes at the next, so valid text after
            // it survives: in the Latin-1 name "caf" E9 ".png", E9 announces three bytes, the dot
            // is no continuation byte, and the result is caf\xE9.png.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escaped;
            ++i;
        }
    }
    return out;
}

// The apostrophe goes in before the quoting is decided, so it ends up inside the quotes: =1,2
// becomes "'=1,2" with the quotes included.
std::string csvField(const std::string& text, bool guardFormula) {
    std::string value = text;
    if (guardFormula && !value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos)
        value.insert(0, "'");
    // Spaces at either end also force quotes, as some readers trim unquoted fields. The empty test
    // must precede front() and back(), which need at least one character.
    if (value.find_first_of(",\"\r\n") == std::string::npos &&
        (value.empty() || (value.front() != ' ' && value.back() != ' ')))
        return value;
    std::string out = "\"";
    for (const char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The columns are joined by hand, so the header and the row expression must keep the same order
// and count. A picture of the wrong size has status fail but was not compared, so its number
// columns stay empty; texts leave the two picture columns empty.
std::string gradesCsv(const ClassGrades& grades) {
    std::string csv = "student,file,status,differing,total,largest_difference,psnr_db,note\r\n";
    for (const GradedStudent& student : grades.students) {
        for (const GradedFile& file : student.files) {
            const bool compared = file.differing >= 0;
            csv += field(student.name) + "," + field(file.expected) + "," + gradeStatusName(file.status) +
                   "," + (compared ? std::to_string(file.differing) : "") + "," +
                   (compared ? std::to_string(file.total) : "") + "," +
                   (compared && file.picture ? std::to_string(file.largest) : "") + "," +
                   (compared && file.picture ? formatPsnr(file.psnr) : "") + "," + field(file.note) + "\r\n";
        }
    }
    return csv;
}

// The header takes its task columns from the reference and each row from the student's own files,
// so the two match only while every student has one entry per reference file in the same order, as
// gradeStudent builds them.
std::string totalsCsv(const ClassGrades& grades) {
    std::string csv = "student";
    for (const ReferenceFile& file : grades.reference) csv += "," + field(file.name);
    csv += ",total,maximum\r\n";
    const std::string maximum = formatPoints(grades.maximum());
    for (const GradedStudent& student : grades.students) {
        csv += field(student.name);
        for (const GradedFile& file : student.files) csv += "," + formatPoints(file.points);
        csv += "," + formatPoints(student.points) + "," + maximum + "\r\n";
    }
    return csv;
}

// The document is assembled by hand: separators are written before every item but the first, so
// empty lists need no special case. Free text must go through jsonString; status names are put
// between quotes as they are.
std::string gradesJson(const ClassGrades& grades) {
    const TaskRule& d = grades.settings.defaults;
    std::string json =
        "{\n  \"maximum\": " + jsonNumber(grades.maximum()) +
        ",\n  \"defaults\": {\"tolerance\": " + std::to_string(d.tolerance) +
        ", \"block\": " + std::to_string(d.block) + ", \"max_differing\": " + jsonNumber(d.maxDiffering) +
        ", \"text_tolerance\": " + jsonNumber(d.textTolerance) +
        "},\n  \"grading_table\": " + (grades.settings.table ? "true" : "false") + ",\n  \"tasks\": [";
    for (std::size_t f = 0; f < grades.reference.size(); ++f) {
        const ReferenceFile& file = grades.reference[f];
        const TaskRule& r = file.rule;
        json += std::string(f ? "," : "") + "\n    {\"file\": " + jsonString(file.name) +
                ", \"kind\": " + (file.picture ? "\"picture\"" : "\"text\"") +
                ", \"points\": " + jsonNumber(r.points);
        // Only the limits that apply to this kind of file are listed, so a text has no tolerance,
        // block or max_differing key.
        if (file.picture)
            json += ", \"tolerance\": " + std::to_string(r.tolerance) +
                    ", \"block\": " + std::to_string(r.block) +
                    ", \"max_differing\": " + jsonNumber(r.maxDiffering);
        else
            json += ", \"text_tolerance\": " + jsonNumber(r.textTolerance);
        json += "}";
    }
    json += "\n  ],\n  \"students\": [";
    for (std::size_t s = 0; s < grades.students.size(); ++s) {
        const GradedStudent& student = grades.students[s];
        json += std::string(s ? "," : "") + "\n    {\"name\": " + jsonString(student.name) +
                ", \"points\": " + jsonNumber(student.points) +
                ", \"problems\": " + std::to_string(student.problems) + ",\n     \"files\": [";
        for (std::size_t f = 0; f < student.files.size(); ++f) {
            const GradedFile& file = student.files[f];
            const bool compared = file.differing >= 0;
            json += std::string(f ? "," : "") + "\n       {\"file\": " + jsonString(file.expected) +
                    ", \"status\": \"" + gradeStatusName(file.status) +
                    "\", \"points\": " + jsonNumber(file.points) +
                    ", \"differing\": " + (compared ? std::to_string(file.differing) : "null") +
                    ", \"total\": " + (compared ? std::to_string(file.total) : "null");
            // An infinite PSNR is written as the string "inf", because jsonNumber would make it
            // null and it could then not be told from a picture that was not compared.
            if (file.picture)
                json += ", \"largest_difference\": " + (compared ? std::to_string(file.largest) : "null") +
                        ", \"psnr_db\": " +
                        (!compared               ? "null"
                         : std::isinf(file.psnr) ? "\"inf\""
                                                 : jsonNumber(file.psnr));
            json +=
                ", \"submitted_as\": " + (file.submittedAs.empty() ? "null" : jsonString(file.submittedAs)) +
                ", \"note\": " + jsonString(file.note) + "}";
        }
        json += "],\n     \"extras\": [";
        for (std::size_t e = 0; e < student.extras.size(); ++e)
            json += std::string(e ? ", " : "") + jsonString(student.extras[e]);
        json += "]}";
    }
    json += "\n  ],\n  \"not_graded\": [";
    for (std::size_t i = 0; i < grades.ignored.size(); ++i)
        json += std::string(i ? ", " : "") + jsonString(grades.ignored[i]);
    json += "],\n  \"reference_not_graded\": [";
    for (std::size_t i = 0; i < grades.skipped.size(); ++i)
        json += std::string(i ? ", " : "") + jsonString(grades.skipped[i]);
    return json + "]\n}\n";
}
