#pragma once

#include <string>
#include <vector>

enum class ImageFormat { png, bmp, ppm };

// The format chosen by the name's extension (case-insensitive); false when unknown.
bool formatFromPath(const std::string& path, ImageFormat& format);

// Writes an RGB image held bottom row first (as the renderers fill it) to
// path. The bytes go to a temporary file beside the target, which is renamed
// over it only when complete, so a failure never leaves a partial image.
// On failure returns false with a one-line reason in error.
bool writeImage(const std::string& path, ImageFormat format, int width, int height,
                const std::vector<unsigned char>& bottomUpRgb, std::string& error);

// The same temporary-name-and-rename write for bytes already encoded.
bool writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

// The encoded file contents, without touching the file system.
std::vector<unsigned char> encodeImage(ImageFormat format, int width, int height,
                                       const std::vector<unsigned char>& bottomUpRgb);

// Removes the temporary file of a write in progress, if any. Safe to call
// from a signal handler, so an interrupted run leaves nothing behind.
void removePendingImage();
