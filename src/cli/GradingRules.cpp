/*
 * Turns CSV text into one TaskRule per expected file, in the order of the files. csvRows splits
 * the text, the header row then maps column names to positions, and the later rows are matched to
 * files by name, their cells read through number and whole. An unclosed quote, an absent header or
 * a bad header ends the work early, while problems in the rows are gathered and reported together.
 * Rules start as the defaults and are filled during the checks, so they count only when
 * parseGradingTable returns true.
 */
#include "cli/GradingRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// The rows of a CSV text: cells split at commas, "quoted" cells holding commas,
// doubled quotes and line ends. False when a quote is left open.
bool csvRows(const std::string& text, std::vector<std::vector<std::string>>& rows) {
    // Left in place, the three bytes of the mark would become part of the first header cell, and
    // "file" would be an unknown column.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::vector<std::string> row(1);
    bool quoted = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            // Inside quotes, commas and line ends are plain text. The cell "a ""b""" gives a "b":
            // a doubled quote adds one quote and skips its twin, a single one ends the quoting.
            if (c != '"') {
                row.back() += c;
            } else if (at + 1 < text.size() && text[at + 1] == '"') {
                row.back() += '"';
                ++at;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.emplace_back();
        } else if (c == '\r' || c == '\n') {
            // \r\n ends one row, not two; a lone \r or a lone \n ends a row as well.
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            rows.push_back(std::move(row));
            row.assign(1, std::string());
        } else {
            row.back() += c;
        }
    }
    // The last row may lack a line end. After a final line end the row is one empty cell and is
    // dropped, so no extra row appears.
    if (row.size() > 1 || !row[0].empty()) rows.push_back(std::move(row));
    return !quoted;
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The whole text must be a finite number in the range; the empty check is needed because strtod
// stops at once on "", where *end is already '\0'. The value is written even on failure, so only
// the result tells whether to use it.
bool number(const std::string& text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value) && value >= low && value <= high;
}

bool whole(const std::string& text, long low, long high, int& value) {
    // Digits only, so "-1", "+5" and "2.0" fail. Nine digits at most keep the number within a
    // 32-bit long, and value stays untouched on failure.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

const char* const kColumns[] = {"file", "points", "tolerance", "block", "max_differing", "text_tolerance"};

}  // namespace

std::string formatPoints(double points) {
    char text[32];
    // Ten significant digits without trailing zeros: 2.50 prints as 2.5 and 1.0 as 1.
    std::snprintf(text, sizeof text, "%.10g", points);
    return text;
}

bool parseGradingTable(const std::string& text, const std::vector<std::string>& files,
                       const std::vector<bool>& pictures, const TaskRule& defaults,
                       std::vector<TaskRule>& rules, std::vector<std::string>& problems) {
    rules.assign(files.size(), defaults);
    problems.clear();
    std::vector<std::vector<std::string>> rows;
    if (!csvRows(text, rows)) {
        problems.push_back("a quoted cell is not closed");
        return false;
    }
    if (rows.empty()) {
        problems.push_back("no header line");
        return false;
    }
    // Where each known column is, by the header.
    std::map<std::string, std::size_t> column;
    for (std::size_t c = 0; c < rows[0].size(); ++c) {
        const std::string name = trimmed(rows[0][c]);
        bool known = false;
        for (const char* k : kColumns) known = known || name == k;
        // An empty name is let through only as the last of several; a header of one empty cell is
        // still an unknown column.
        if (name.empty() && c + 1 == rows[0].size() && c > 0) continue;  // a spreadsheet's trailing comma
        if (!known)
            problems.push_back(
                "line 1: unknown column \"" + name +
                "\" (the columns are file,points,tolerance,block,max_differing,text_tolerance)");
        else if (!column.emplace(name, c).second)
            problems.push_back("line 1: the column " + name + " is named twice");
    }
    if (column.count("file") == 0) problems.push_back("line 1: no column \"file\"");
    if (!problems.empty()) return false;

    std::vector<int> rowOf(files.size(), 0);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::string at = "line " + std::to_string(r + 1) + ": ";
        auto report = [&problems, &at](const std::string& problem) { problems.push_back(at + problem); };
        auto cell = [&](const char* name) {
            const auto found = column.find(name);
            // A column the header lacks and a row too short to reach it both read as an empty
            // cell, which keeps the default.
            if (found == column.end() || found->second >= rows[r].size()) return std::string();
            return trimmed(rows[r][found->second]);
        };
        bool blank = true;
        for (const std::string& c : rows[r]) blank = blank && trimmed(c).empty();
        if (blank) continue;
        const std::string file = cell("file");
        std::size_t f = 0;
        while (f < files.size() && files[f] != file) ++f;
        if (f == files.size()) {
            report("the reference folder holds no file \"" + file + "\"");
            continue;
        }
        if (rowOf[f] != 0) {
            problems.push_back(at + file + " has a row already, on line " + std::to_string(rowOf[f]));
            continue;
        }
        // The row is claimed before its cells are checked, so a bad cell does not also bring "no
        // row for" the same file.
        rowOf[f] = static_cast<int>(r + 1);
        TaskRule& rule = rules[f];
        rule.fromTable = true;
        const std::string points = cell("points"), tolerance = cell("tolerance"), block = cell("block"),
                          differing = cell("max_differing"), textTolerance = cell("text_tolerance");
        if (!points.empty() && !number(points, 0, 1e6, rule.points))
            report("points must be a number from 0 to 1000000, not \"" + points + "\"");
        // Reads pictures at the index found in files, so the two vectors must run in parallel.
        if (pictures[f]) {
            if (!tolerance.empty() && !whole(tolerance, 0, 255, rule.tolerance))
                report("tolerance must be a whole number from 0 to 255, not \"" + tolerance + "\"");
            if (!block.empty() && !whole(block, 1, 4096, rule.block))
                report("block must be a whole number from 1 to 4096, not \"" + block + "\"");
            std::string percent = differing;
            // "5", "5%" and "5 %" all give 5. A lone "%" leaves percent empty, which number
            // refuses; the test below therefore looks at differing, not percent.
            if (!percent.empty() && percent.back() == '%')
                percent = trimmed(percent.substr(0, percent.size() - 1));
            if (!differing.empty() && !number(percent, 0, 100, rule.maxDiffering))
                report("max_differing must be a percentage from 0 to 100, not \"" + differing + "\"");
            if (!textTolerance.empty())
                report("text_tolerance applies to text files, and " + file + " is a picture");
        } else {
            if (!textTolerance.empty() && !number(textTolerance, 0, 1, rule.textTolerance))
                report("text_tolerance must be a number from 0 to 1, not \"" + textTolerance + "\"");
            if (!tolerance.empty() || !block.empty() || !differing.empty())
                report("tolerance, block and max_differing apply to pictures, and " + file +
                       " is a text file");
        }
    }
    for (std::size_t f = 0; f < files.size(); ++f)
        if (rowOf[f] == 0) problems.push_back("no row for " + files[f]);
    return problems.empty();
}
