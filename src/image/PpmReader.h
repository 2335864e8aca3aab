#pragma once

#include <cstddef>
#include <string>

#include "image/ImageIO.h"

// The refusal for bytes that do not start with "P3" or "P6".
extern const char* const kPpmNotPpm;

// What a PPM header states. On failure refusal completes the sentence
// "The image file "NAME" ..."; the header must lie wholly within the bytes given.
struct PpmHeader {
    int width = 0;
    int height = 0;
    int maxValue = 0;
    bool plain = false;          // P3: samples as decimal text
    std::size_t dataOffset = 0;  // where the samples start
    std::string refusal;
};
PpmHeader parsePpmHeader(const unsigned char* data, std::size_t size);

// Decodes a binary (P6) or plain (P3) PPM held in memory, any maximum value
// from 1 to 65535 scaled to 8 bits. Trailing bytes after the samples are
// allowed, as in a multi-image file (only the first picture is read).
bool decodePpm(const unsigned char* data, std::size_t size, RgbImage& image, std::string& refusal);
