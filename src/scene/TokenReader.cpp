#include "scene/TokenReader.h"

#include <cstdlib>

bool TokenReader::next() {
    std::string word;
    if (in_ >> word) {
        token_ = word;
        failed_ = false;
        return true;
    }
    failed_ = true;
    return false;
}

double TokenReader::nextNumber() {
    next();
    return std::atof(token_.c_str());
}
