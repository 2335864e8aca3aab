#pragma once

#include <istream>
#include <string>

// The scene parser's input: white-space separated tokens. At the end of the
// input a read fails and the current token keeps its previous value.
class TokenReader {
public:
    explicit TokenReader(std::istream& in) : in_(in) {}

    // Reads the next token; false at the end of the input (token unchanged).
    bool next();
    const std::string& token() const { return token_; }
    // The numeric prefix of the next token as atof reads it (0 without one).
    double nextNumber();
    bool failed() const { return failed_; }

private:
    std::istream& in_;
    std::string token_;
    bool failed_ = false;
};
