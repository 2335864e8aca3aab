#pragma once

#include <map>
#include <string>
#include <vector>

// The words after a subcommand's name: options with values ("--name VALUE" or
// "--name=VALUE"), -h/--help, and the positional words ("--" ends the options).
struct CommandLine {
    std::map<std::string, std::string> values;  // by the option's long name
    std::vector<std::string> positional;
    bool help = false;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::string get(const std::string& name) const {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
};

// valueOptions lists the long names taking a value; "-o" stands for "--output".
// False with a one-line error for an unknown option, a missing value or an
// option given twice.
bool parseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions,
                      CommandLine& line, std::string& error);

// A decimal integer in [low, high], nothing else around it.
bool parseInteger(const std::string& text, long low, long high, long& value);

// "WxH", each side in [1, maxSide].
bool parseWidthHeight(const std::string& text, long maxSide, int& width, int& height);
