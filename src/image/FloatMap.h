#pragma once

#include <string>
#include <vector>

// Portable float maps (.pfm): linear RGB as 32-bit floats, for comparing
// radiance without an 8-bit encoding in the way.

// Whether the name ends in .pfm (case-insensitive).
bool isFloatMapPath(const std::string& path);

// The file contents: header "PF", the size and -1 (little-endian floats),
// then the rows bottom first, as the renderers hold them. Empty for a bad size.
std::vector<unsigned char> encodeFloatMap(int width, int height, const std::vector<float>& bottomUpRgb);
