#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Cutting a picture into horizontal bands that are rendered apart (other
// processes, other machines) and put back together by `lab-render merge`.
//
// Band K of N (K from 0, as scheduler array ids count) holds the rows
// floor(K*H/N) up to, not including, floor((K+1)*H/N), counted from the TOP
// of the image; band 0 is the top one. With N at most H no band is empty and
// band heights differ by at most one row.

struct Band {
    int index = 0;
    int count = 0;  // 0: no band, the whole picture
};

// Top-down rows [first, end) of a band of an image `height` rows tall.
struct BandRows {
    int first = 0;
    int end = 0;
};
BandRows bandRows(int height, int index, int count);

// "K/N" with 0 <= K < N; false on anything else.
bool parseBand(const std::string& text, Band& band);

// What a part file says about itself: which band of which picture, and how it
// was rendered (parts of one picture must agree on it).
struct PartHeader {
    Band band;
    int fullWidth = 0;
    int fullHeight = 0;
    std::string render;          // e.g. "path, 64 samples, seed 7, scene room.sc"
    std::size_t dataOffset = 0;  // where the pixels start
};

// A part file: a binary PPM of the band alone whose comment lines read
// "# lab-render band K/N of WxH: RENDER" and "# lab-render pixels HASH" (FNV-1a
// of the pixel bytes, so a changed byte is found). The band's rows are given
// bottom row first, as the renderers fill them.
std::vector<unsigned char> encodePart(const PartHeader& header,
                                      const std::vector<unsigned char>& bottomUpBand);

// Reads and checks a part file's header against its own band, the byte count
// and the pixels' checksum; on failure a one-line reason (without the file name).
// FNV-1a, 64 bits, as 16 hexadecimal digits: the parts' checksums and file hashes.
std::string fnv1aHex(const unsigned char* bytes, std::size_t size,
                     std::uint64_t hash = 0xCBF29CE484222325ULL);
std::uint64_t fnv1a(const unsigned char* bytes, std::size_t size, std::uint64_t hash = 0xCBF29CE484222325ULL);

bool parsePart(const std::vector<unsigned char>& bytes, PartHeader& header, std::string& error);
