/*
 * Splits a subcommand's words into options and positional words, and reads numbers and sizes out
 * of option values. parseCommandLine fills the caller's CommandLine as it goes, so after a false
 * return the words already read are still in it. The two number parsers set their outputs only on
 * success.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

bool parseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                      CommandLine& line, std::string& error) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            line.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            line.help = true;
            continue;
        }
        // Renamed before the lookup, so "-o a --output b" is caught below as given twice.
        std::string name = arg == "-o" ? "--output" : arg;
        std::string value;
        bool inlineValue = false;
        const auto equals = name.find('=');
        if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            // Cut at the first '=': "--output=a=b" has the value "a=b", and "--output=" counts as
            // given with an empty one.
            value = name.substr(equals + 1);
            name.erase(equals);
            inlineValue = true;
        }
        if (std::find(valueOptions.begin(), valueOptions.end(), name) == valueOptions.end()) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = "option '" + arg + "' needs a value";
                return false;
            }
            // Taken whatever it looks like, so a value may start with '-'.
            value = args[++i];
        }
        if (line.has(name)) {
            error = "option '" + name + "' is given twice";
            return false;
        }
        line.values[name] = value;
    }
    return true;
}

bool parseInteger(const std::string& text, long low, long high, long& value) {
    // strtol alone would also take leading blanks and a '+'.
    if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // A tail as in "12x" or a lone "-" leaves end short of the terminator; errno tells of
    // overflow.
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseWidthHeight(const std::string& text, long maxSide, int& width, int& height) {
    const auto cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseInteger(text.substr(0, cross), 1, maxSide, w) ||
        !parseInteger(text.substr(cross + 1), 1, maxSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
