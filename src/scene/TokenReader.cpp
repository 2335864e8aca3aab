#include "scene/TokenReader.h"

#include <cstdlib>

namespace {

// The white space of formatted string extraction in the C locale.
bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool TokenReader::next() {
    // The stream buffer is read directly, for speed; it throws where the stream
    // would set its error state (a folder opened as a file, for one), so this
    // catches what the stream would.
    try {
        if (readToken()) return true;
    } catch (const std::ios_base::failure&) {
        in_.setstate(std::ios::badbit);
    }
    failed_ = true;
    return false;
}

bool TokenReader::readToken() {
    std::streambuf* buffer = in_.good() ? in_.rdbuf() : nullptr;
    if (!buffer) return false;
    using Traits = std::char_traits<char>;
    int c = buffer->sgetc();
    while (c != Traits::eof() && isSpace(c)) {
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        c = buffer->snextc();
    }
    if (c == Traits::eof()) {
        in_.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    tokenLine_ = line_;
    tokenColumn_ = column_;
    token_.clear();
    while (c != Traits::eof() && !isSpace(c)) {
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
