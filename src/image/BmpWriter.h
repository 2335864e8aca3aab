#pragma once

#include <string>
#include <vector>

// Which of the optional header fields a BMP states. Readers take both forms alike;
// each writer keeps the form its files have always had, so they stay byte for byte
// what they were: screen shots leave the image size and the resolutions 0, rendered
// images state the image size and 72 dpi.
enum class BmpHeaderFields { minimal, sizeAndResolution };

// An uncompressed 24-bit BMP file of an RGB image given with rows bottom first
// (as glReadPixels delivers them): 54 header bytes, then the rows bottom-up in
// blue-green-red order, each padded with zeros to a multiple of 4 bytes.
std::vector<unsigned char> encodeBmp(const unsigned char* rgb, int width, int height,
                                     BmpHeaderFields fields = BmpHeaderFields::minimal);

// Writes the BMP to a file, replacing any file of that name. Returns false, and leaves
// no partial file behind, when the file cannot be created or written.
bool writeBmpFile(const std::string& path, const unsigned char* rgb, int width, int height);
