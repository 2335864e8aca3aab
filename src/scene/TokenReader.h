#pragma once

#include <istream>
#include <string>

// The scene parser's input: white-space separated tokens. At the end of the
// input a read fails and the current token keeps its previous value, and its
// place in the file.
class TokenReader {
public:
    explicit TokenReader(std::istream& in) : in_(in) {}

    // Reads the next token; false at the end of the input (token unchanged).
    bool next();
    const std::string& token() const { return token_; }
    // The numeric prefix of the next token as atof reads it (0 without one).
    double nextNumber();
    bool failed() const { return failed_; }
    // Where the current token starts: line and column (in bytes) from 1; 0 before the first token.
    int line() const { return tokenLine_; }
    int column() const { return tokenColumn_; }

private:
    bool readToken();

    std::istream& in_;
    std::string token_;
    bool failed_ = false;
    int line_ = 1;
    int column_ = 1;  // of the next character to read
    int tokenLine_ = 0;
    int tokenColumn_ = 0;
};
