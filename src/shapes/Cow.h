#pragma once

#include "shapes/Shape.h"

// A mesh read from a text file of nine numbers per triangle, scaled by 0.2.
// A missing file or a bad number leaves only the complete triangles read before it.
class Cow : public Shape {
public:
    // Read where readableDataPath finds it, so an installed program has its cow too.
    static constexpr const char* defaultPath = "../data/cow.raw";

    Cow();
    explicit Cow(const char* path);
};
