#pragma once

#include <string>
#include <vector>

// An uncompressed 24-bit BMP file of an RGB image given with rows bottom first
// (as glReadPixels delivers them): 54 header bytes, then the rows bottom-up in
// blue-green-red order, each padded with zeros to a multiple of 4 bytes.
std::vector<unsigned char> encodeBmp(const unsigned char* rgb, int width, int height);

// Writes the BMP to a file, replacing any file of that name. Returns false, and leaves
// no partial file behind, when the file cannot be created or written.
bool writeBmpFile(const std::string& path, const unsigned char* rgb, int width, int height);
