/*
 * Decodes PPM pictures held in memory into 8-bit RGB. The header parser reads the numbers and
 * finds where the samples start; the decoder then checks the size, and for binary files the
 * length, before it allocates and scales the samples. Both report failure through a sentence
 * fragment that follows the file's name. One cursor moves forward through the bytes, and the
 * number reader serves both the header and plain-text samples.
 */
#include "image/PpmReader.h"

#include <cctype>
#include <utility>
#include <vector>

const char* const kPpmNotPpm = "is not a PPM file";

namespace {

// Spelled out because std::isspace depends on the current locale.
bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips white space and '#' comments (to the end of their line).
void skipSpace(const unsigned char* data, std::size_t size, std::size_t& at) {
    // A comment stops at its line end, which the next pass skips as white space, so blanks and
    // comments may alternate freely.
    while (at < size) {
        if (data[at] == '#') {
            while (at < size && data[at] != '\n' && data[at] != '\r') ++at;
        } else if (isSpace(data[at])) {
            ++at;
        } else {
            return;
        }
    }
}

// A decimal number below 2^31, after optional space; false when none is there.
bool readNumber(const unsigned char* data, std::size_t size, std::size_t& at, long& value) {
    skipSpace(data, size, at);
    // Signs are refused as well, so a parsed value is never negative.
    if (at >= size || !std::isdigit(data[at])) return false;
    value = 0;
    while (at < size && std::isdigit(data[at])) {
        value = value * 10 + (data[at++] - '0');
        if (value > 0x7FFFFFFFL) return false;
    }
    return true;
}

}  // namespace

PpmHeader parsePpmHeader(const unsigned char* data, std::size_t size) {
    PpmHeader header;
    if (size < 2 || data[0] != 'P' || (data[1] != '3' && data[1] != '6')) {
        header.refusal = kPpmNotPpm;
        return header;
    }
    header.plain = data[1] == '3';
    std::size_t at = 2;
    long width = 0, height = 0, maxValue = 0;
    // The reads run in file order, each starting where the last stopped. The byte after the
    // maximum must be present and be white space, so a header cut off right after "255" is
    // damaged.
    if (!readNumber(data, size, at, width) || !readNumber(data, size, at, height) ||
        !readNumber(data, size, at, maxValue) || at >= size || !isSpace(data[at])) {
        header.refusal = "is damaged";
        return header;
    }
    if (maxValue < 1 || maxValue > 65535) {
        header.refusal = "has a maximum sample value outside 1 to 65535";
        return header;
    }
    // readNumber's limit makes these casts lossless. A width or height of 0 passes here and is
    // refused by decodePpm.
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.maxValue = static_cast<int>(maxValue);
    // Exactly one white space character ends the header of a binary file.
    header.dataOffset = at + 1;
    return header;
}

// The image is cleared first and filled only at the end, so a refusal at any point leaves it
// empty.
bool decodePpm(const unsigned char* data, std::size_t size, RgbImage& image, std::string& refusal) {
    image = RgbImage();
    const PpmHeader header = parsePpmHeader(data, size);
    if (!header.refusal.empty()) {
        refusal = header.refusal;
        return false;
    }
    if (header.width <= 0 || header.height <= 0) {
        refusal = "has no pixels";
        return false;
    }
    // Widened before multiplying: 65536 x 65536 does not fit in an int.
    const long long pixels = static_cast<long long>(header.width) * header.height;
    if (pixels > kMaxImagePixels) {
        refusal = "is too large: " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                  " pixels";
        return false;
    }
    const std::size_t samples = static_cast<std::size_t>(pixels) * 3;
    const int bytesPerSample = header.maxValue > 255 ? 2 : 1;
    // The subtraction cannot wrap, as a parsed header ends within the data. Plain samples vary in
    // length, so a shortage there shows only while reading.
    if (!header.plain && size - header.dataOffset < samples * static_cast<std::size_t>(bytesPerSample)) {
        refusal = "ends before its picture is complete";
        return false;
    }
    std::vector<unsigned char> pixelBytes(samples);
    std::size_t at = header.dataOffset;
    const long maxValue = header.maxValue;
    for (std::size_t i = 0; i < samples; ++i) {
        long value = 0;
        if (header.plain) {
            if (!readNumber(data, size, at, value)) {
                refusal = "ends before its picture is complete";
                return false;
            }
        } else if (bytesPerSample == 2) {
            // Two-byte samples come high byte first: 0x01 0x02 is 258.
            value = data[at] << 8 | data[at + 1];
            at += 2;
        } else {
            value = data[at++];
        }
        // Also keeps the scaled result within 255.
        if (value > maxValue) {
            refusal = "is damaged";
            return false;
        }
        // Scales to nearest: with maximum 15, a 7 gives (1785 + 7) / 15 = 119. With maximum 255
        // values stay as they are.
        pixelBytes[i] = static_cast<unsigned char>((value * 255 + maxValue / 2) / maxValue);
    }
    image.width = header.width;
    image.height = header.height;
    image.pixels = std::move(pixelBytes);
    return true;
}
