#pragma once

#include <cstddef>
#include <string>

#include "image/ImageIO.h"

// Decodes a whole BMP file held in memory: the core, info, v4 and v5 headers;
// 1-, 4- and 8-bit palettes, also run-length encoded (RLE4, RLE8); 16- and
// 32-bit pixels with the default or given bit-field masks; 24-bit; rows stored
// bottom first or top first. Alpha is dropped, keeping the colour. On failure
// the image stays empty and refusal says why, completing the sentence
// "The image file "NAME" ..." (for example "uses a BMP compression this program does not read").
bool decodeBmp(const unsigned char* data, std::size_t size, RgbImage& image, std::string& refusal);
