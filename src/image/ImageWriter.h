#pragma once

#include <string>
#include <vector>

#include "image/AtomicWrite.h"

enum class ImageFormat { png, bmp, ppm };

// The format chosen by the name's extension (case-insensitive); false when unknown.
bool formatFromPath(const std::string& path, ImageFormat& format);

// Writes an RGB image held bottom row first (as the renderers fill it) to
// path through writeFileBytes, so a failure never leaves a partial image.
// On failure returns false with a one-line reason in error.
bool writeImage(const std::string& path, ImageFormat format, int width, int height,
                const std::vector<unsigned char>& bottomUpRgb, std::string& error);

// The encoded file contents, without touching the file system.
std::vector<unsigned char> encodeImage(ImageFormat format, int width, int height,
                                       const std::vector<unsigned char>& bottomUpRgb);
