#include "scene/TokenReader.h"

#include <cstdlib>

namespace {

// The white space of formatted string extraction in the C locale.
bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool TokenReader::next() {
    std::streambuf* buffer = in_.good() ? in_.rdbuf() : nullptr;
    if (!buffer) {
        failed_ = true;
        return false;
    }
    int c = buffer->sgetc();
    while (c != std::char_traits<char>::eof() && isSpace(c)) {
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        c = buffer->snextc();
    }
    if (c == std::char_traits<char>::eof()) {
        in_.setstate(std::ios::eofbit | std::ios::failbit);
        failed_ = true;
        return false;
    }
    tokenLine_ = line_;
    tokenColumn_ = column_;
    token_.clear();
    while (c != std::char_traits<char>::eof() && !isSpace(c)) {
        token_ += static_cast<char>(c);
        ++column_;
        c = buffer->snextc();
    }
    failed_ = false;
    return true;
}

double TokenReader::nextNumber() {
    next();
    return std::atof(token_.c_str());
}
