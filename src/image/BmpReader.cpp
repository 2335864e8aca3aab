/*
 * Decodes a BMP file held in memory into an RGB image, three bytes a pixel with the top row first,
 * or explains in refusal why it cannot. The header is read and checked first, and its depth,
 * compression, masks and palette position steer all that follows. Then come the palette, the
 * channel masks and the pixel data, which is either unpacked from run-length codes or read row by
 * row. Sizes are compared with the bytes at hand before each part is read, so the order of the
 * checks matters.
 */
#include "image/BmpReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const char* const kTruncated = "ends before its picture is complete";
const char* const kDamaged = "is damaged";

std::uint32_t le16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }

// Each byte is widened before its shift, since a top byte of 128 or more shifted by 24 would not
// fit a signed int. Assembling bytes also makes alignment and the host's byte order irrelevant.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One colour channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
    int shift = 0;
    // Zero means the pixel has no such channel, and level then gives 0.
    int bits = 0;

    // False for a mask whose bits are not one run.
    bool set(std::uint32_t mask) {
        shift = bits = 0;
        if (mask == 0) return true;
        while (!(mask >> shift & 1u)) ++shift;
        const std::uint32_t run = mask >> shift;
        // A single run of ones plus one shares no bit with itself. Mask 0x03E0 gives shift 5 and
        // run 0x1F, and 0x1F & 0x20 is 0, so it passes with 5 bits; mask 0x05 leaves 5 & 6 = 4 and
        // fails. A full 32-bit mask wraps to 0 and passes.
        if ((run & (run + 1u)) != 0) return false;
        while (bits < 32 && (run >> bits & 1u)) ++bits;
        return true;
    }

    // Narrow channels repeat their bits to fill the byte, so full scale stays 255;
    // wide ones round from their top 16 bits.
    unsigned char level(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        // Done in 64 bits because a 32-bit channel needs 1 << 32.
        const std::uint64_t value = (static_cast<std::uint64_t>(pixel) >> shift) & ((1ull << bits) - 1);
        if (bits <= 8) {
            // Five-bit 22 is repeated to the ten bits 726, and dropping the lowest two gives 181;
            // 31 becomes 1023 and then 255.
            std::uint32_t out = 0;
            for (int filled = 0; filled < 8; filled += bits)
                out = out << bits | static_cast<std::uint32_t>(value);
            int total = 0;
            while (total < 8) total += bits;
            return static_cast<unsigned char>(out >> (total - 8));
        }
        const std::uint64_t wide = bits >= 16 ? value >> (bits - 16) : value << (16 - bits);
        // Full scale reaches 255 even when a 9-bit value was shifted up: 511 becomes 65408, and
        // the rounded result is still 255.
        return static_cast<unsigned char>((wide * 255 + 32895) >> 16);
    }
};

struct Header {
    std::uint32_t headerSize = 0;
    // Sizes are 64-bit so that negating the lowest 32-bit height and multiplying width by height
    // cannot overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t paletteStart = 0;
    unsigned paletteEntryBytes = 4;
};

// Fills the header; false with a refusal when it cannot be read.
bool readHeader(const unsigned char* data, std::size_t size, Header& h, std::string& refusal) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') {
        refusal = size < 2 ? kTruncated : "is not a BMP file";
        return false;
    }
    // The 14-byte file header plus the 4-byte size field that tells the header kinds apart.
    if (size < 18) {
        refusal = kTruncated;
        return false;
    }
    h.headerSize = le32(data + 14);
    const std::uint32_t hs = h.headerSize;
    // 12: the core header with 16-bit sizes; 40: info; 52 and 56: info with masks;
    // 108: v4; 124: v5. The OS/2 headers of 16 and 64 bytes number their compressions differently.
    if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124) {
        refusal = "uses a BMP header this program does not read";
        return false;
    }
    if (size < 14 + static_cast<std::size_t>(hs)) {
        refusal = kTruncated;
        return false;
    }
    // The core header's sizes are unsigned, so its rows are bottom-up; it has no compression
    // field, and its palette entries lack the fourth byte.
    if (hs == 12) {
        h.width = le16(data + 18);
        h.height = le16(data + 20);
        h.bitsPerPixel = le16(data + 24);
        h.paletteEntryBytes = 3;
        h.paletteStart = 26;
    } else {
        // The cast to a signed 32-bit value comes before the widening, or a negative height would
        // turn into a huge positive one.
        h.width = static_cast<std::int32_t>(le32(data + 18));
        h.height = static_cast<std::int32_t>(le32(data + 22));
        h.bitsPerPixel = le16(data + 28);
        h.compression = le32(data + 30);
        h.colorsUsed = le32(data + 46);
        h.paletteStart = 14 + hs;
        const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
        if (hs == 40 && fields) {
            // The plain info header is followed by the masks (a fourth for alpha).
            h.paletteStart += h.compression == kAlphaBitFields ? 16 : 12;
            if (size < h.paletteStart) {
                refusal = kTruncated;
                return false;
            }
        }
        // The masks start at byte 54 in both layouts: inside the longer headers, or right behind
        // the 40-byte one.
        if (hs > 40 || fields) {
            for (std::size_t i = 0; i < 3; ++i) h.masks[i] = le32(data + 54 + 4 * i);
        }
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (h.width <= 0 || h.height <= 0) {
        refusal = "has no pixels";
        return false;
    }
    // Tested before decodeBmp allocates, so the header alone cannot demand an unlimited buffer.
    if (h.width * h.height > kMaxImagePixels) {
        refusal = "is too large: " + std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels";
        return false;
    }
    const unsigned bpp = h.bitsPerPixel;
    switch (h.compression) {
        case kRgb:
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
                refusal = "uses a BMP colour depth this program does not read";
                return false;
            }
            // Uncompressed 16-bit pixels hold five bits a channel and 32-bit ones eight; these
            // values replace masks read from a longer header.
            if (bpp == 16) {
                h.masks[0] = 0x7C00;
                h.masks[1] = 0x03E0;
                h.masks[2] = 0x001F;
            } else if (bpp == 32) {
                h.masks[0] = 0xFF0000;
                h.masks[1] = 0x00FF00;
                h.masks[2] = 0x0000FF;
            }
            return true;
        case kRle8:
        case kRle4:
            // The match also guarantees a palette of 256 or 16 entries, which decodeRle indexes
            // without a check of its own.
            if (bpp != (h.compression == kRle8 ? 8u : 4u)) {
                refusal = kDamaged;
                return false;
            }
            return true;
        case kBitFields:
        case kAlphaBitFields:
            if (bpp != 16 && bpp != 32) {
                refusal = "uses a BMP colour depth this program does not read";
                return false;
            }
            return true;
        default:
            refusal = "uses a BMP compression this program does not read";
            return false;
    }
}

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
};

// Run-length encoded pixels straight into the image. Pixels the stream skips or
// leaves out take palette entry 0, as a cleared bitmap would; the fill copies
// in doubling blocks, so a short stream claiming a large picture costs little.
bool decodeRle(const unsigned char* p, const unsigned char* end, const Header& h,
               const std::vector<Rgb>& palette, RgbImage& image, std::string& refusal) {
    const std::size_t width = static_cast<std::size_t>(h.width);
    const std::size_t height = static_cast<std::size_t>(h.height);
    const bool four = h.compression == kRle4;
    unsigned char* pixels = image.pixels.data();
    const std::size_t total = image.pixels.size();
    pixels[0] = palette[0].r;
    pixels[1] = palette[0].g;
    pixels[2] = palette[0].b;
    // With 15 bytes in all, the copies are 3, 6 and then the remaining 3. A block is never longer
    // than what is already filled, so source and target do not overlap.
    for (std::size_t filled = 3; filled < total; filled *= 2)
        std::memcpy(pixels + filled, pixels, std::min(filled, total - filled));

    std::size_t x = 0, y = 0;  // y counts rows in file order
    // Skips can move x and y past the picture, so this test guards each write. x advances even
    // when nothing is drawn.
    auto put = [&](unsigned index) {
        if (x < width && y < height) {
            const std::size_t row = h.topDown ? y : height - 1 - y;
            unsigned char* out = pixels + 3 * (row * width + x);
            out[0] = palette[index].r;
            out[1] = palette[index].g;
            out[2] = palette[index].b;
        }
        ++x;
    };
    // Reaching the last row's end is enough; an end-of-picture code is not required after it.
    while (y < height) {
        if (end - p < 2) {
            refusal = kTruncated;
            return false;
        }
        const unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // A run past the right edge is cut, not wrapped. In four-bit data the two halves of
            // value alternate, high first: count 5 with 0x3A gives 3, A, 3, A, 3.
            for (unsigned i = 0; i < count && x < width; ++i)
                put(four ? (i % 2 ? value & 15u : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (end - p < 2) {
                refusal = kTruncated;
                return false;
            }
            // The skip is relative, and moving down keeps the column.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Absolute mode: value literal pixels, padded to a whole 16-bit word.
            std::size_t bytes = four ? (value + 1) / 2 : value;
            // Five four-bit literals take 3 bytes, padded to 4.
            bytes += bytes % 2;
            if (static_cast<std::size_t>(end - p) < bytes) {
                refusal = kTruncated;
                return false;
            }
            for (unsigned i = 0; i < value; ++i) put(four ? (i % 2 ? p[i / 2] & 15u : p[i / 2] >> 4) : p[i]);
            p += bytes;
        }
    }
    return true;
}

}  // namespace

// Clears image first and empties it again if the run-length data fails, so a false return leaves
// no partial picture.
bool decodeBmp(const unsigned char* data, std::size_t size, RgbImage& image, std::string& refusal) {
    image = RgbImage();
    Header h;
    if (!readHeader(data, size, h, refusal)) return false;

    std::vector<Rgb> palette;
    if (h.bitsPerPixel <= 8) {
        const std::size_t full = std::size_t{1} << h.bitsPerPixel;
        // A count of zero, or one beyond what the depth can index, means a full palette.
        const std::size_t count = h.colorsUsed == 0 || h.colorsUsed > full ? full : h.colorsUsed;
        if (h.paletteStart + count * h.paletteEntryBytes > size) {
            refusal = kTruncated;
            return false;
        }
        // Indices past the palette's end show black.
        palette.resize(full);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* e = data + h.paletteStart + i * h.paletteEntryBytes;
            // Entries are stored blue, green, red; a fourth byte is ignored.
            palette[i] = {e[2], e[1], e[0]};
        }
    }
    Channel channels[3];
    for (int i = 0; i < 3; ++i) {
        if (!channels[i].set(h.masks[i])) {
            refusal = "has BMP colour masks this program does not read";
            return false;
        }
    }

    const std::size_t offset = le32(data + 10);
    if (offset > size) {
        refusal = kTruncated;
        return false;
    }
    const unsigned char* pixels = data + offset;
    const std::size_t available = size - offset;
    const std::size_t width = static_cast<std::size_t>(h.width);
    const std::size_t height = static_cast<std::size_t>(h.height);
    const unsigned bpp = h.bitsPerPixel;

    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    // Rows are padded to four bytes: 5 pixels at 24 bits fill 15 bytes and take 16. Two such rows
    // need at least 16 + 15 = 31 bytes.
    const std::size_t stride = (width * bpp + 31) / 32 * 4;
    // The last row's padding may be missing.
    if (!rle && (height - 1) * stride + (width * bpp + 7) / 8 > available) {
        refusal = kTruncated;
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(3 * width * height);
    if (rle) {
        if (decodeRle(pixels, pixels + available, h, palette, image, refusal)) return true;
        image = RgbImage();
        return false;
    }
    for (std::size_t row = 0; row < height; ++row) {
        // Bottom-up files are flipped here: with 3 rows, output row 0 comes from file row 2.
        const std::size_t fileRow = h.topDown ? row : height - 1 - row;
        unsigned char* out = image.pixels.data() + 3 * width * row;
        const unsigned char* in = pixels + fileRow * stride;
        for (std::size_t x = 0; x < width; ++x, out += 3) {
            switch (bpp) {
                case 1:
                case 4:
                case 8: {
                    const std::size_t bit = x * bpp;
                    // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit
                    // 12, so it is byte 1 with shift 0, the low half. The mask keeps the index
                    // within the full-sized palette.
                    const unsigned shift = 8 - bpp - static_cast<unsigned>(bit % 8);
                    const Rgb& c = palette[(in[bit / 8] >> shift) & ((1u << bpp) - 1)];
                    out[0] = c.r;
                    out[1] = c.g;
                    out[2] = c.b;
                    break;
                }
                case 24:
                    out[0] = in[3 * x + 2];
                    out[1] = in[3 * x + 1];
                    out[2] = in[3 * x];
                    break;
                default: {
                    const std::uint32_t pixel = bpp == 16 ? le16(in + 2 * x) : le32(in + 4 * x);
                    for (int i = 0; i < 3; ++i) out[i] = channels[i].level(pixel);
                    break;
                }
            }
        }
    }
    return true;
}
