/*
 * Measures how far two RGB pictures are apart, by pixels or by block means, and presents the
 * result as text or as a heat map. Both comparisons fill the same PictureDiff, which
 * differingRegion and formatPsnr put into words. Pictures are handled top row first here; reading
 * picks the decoder from the leading bytes, and writing flips the rows for the image writer.
 */
#include "image/PictureDiff.h"

#include "files/RegularFile.h"

#include "image/ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/stat.h>

// One pass over both buffers in step. Pixels (10, 20, 30) and (12, 20, 25) differ by 2, 0 and 5,
// so the pixel's difference is 5 and 29 is added to the squares.
PictureDiff comparePictures(const RgbImage& a, const RgbImage& b, int tolerance) {
    PictureDiff diff;
    diff.pixels = static_cast<long long>(a.width) * a.height;
    double squares = 0;
    const unsigned char* p = a.pixels.data();
    const unsigned char* q = b.pixels.data();
    for (long long i = 0; i < diff.pixels; ++i, p += 3, q += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(p[c] - q[c]);
            worst = std::max(worst, d);
            squares += static_cast<double>(d) * d;
        }
        // The strict comparison keeps the first pixel among equals, and leaves the position at -1
        // when nothing differs.
        if (worst > diff.largest) {
            diff.largest = worst;
            // The running index gives the position: in a picture 4 wide, pixel 9 is x 1, y 2.
            diff.largestX = static_cast<int>(i % a.width);
            diff.largestY = static_cast<int>(i / a.width);
        }
        if (worst > tolerance) {
            ++diff.differing;
            const int x = static_cast<int>(i % a.width), y = static_cast<int>(i / a.width);
            // A left of -1 means no box yet; without this start, the minimum below would stay at
            // -1.
            if (diff.left < 0) {
                diff.left = diff.right = x;
                diff.top = diff.bottom = y;
            }
            diff.left = std::min(diff.left, x);
            diff.right = std::max(diff.right, x);
            diff.bottom = y;  // rows come in order
        }
    }
    // The mean runs over all three channels. A difference of 1 in every sample gives a mean square
    // of 1 and 10 * log10(65025) = 48.13 dB; a mean of 0 would divide by zero, hence the infinity.
    const double meanSquare = diff.pixels > 0 ? squares / (3.0 * static_cast<double>(diff.pixels)) : 0;
    diff.psnr = meanSquare > 0 ? 10 * std::log10(255.0 * 255.0 / meanSquare)
                               : std::numeric_limits<double>::infinity();
    return diff;
}

// Works through the picture in bands of block rows, summing each block column's signed differences
// and judging the blocks once the band is complete.
PictureDiff compareBlockMeans(const RgbImage& a, const RgbImage& b, int block, int tolerance) {
    if (block <= 1) return comparePictures(a, b, tolerance);
    // Run for its PSNR alone, which does not depend on the tolerance.
    const PictureDiff pixels = comparePictures(a, b, 0);
    PictureDiff diff;
    diff.psnr = pixels.psnr;
    // Rounded up so that a partial block at the right counts: width 10 with block 4 gives 3
    // columns, the last 2 pixels wide.
    const int columns = (a.width + block - 1) / block;
    // Per block column of the current band of rows: each channel's sum of differences.
    std::vector<long long> sums(static_cast<std::size_t>(columns) * 3);
    // Fractions are compared by cross-multiplying: a sum of 7 over 4 pixels beats 10 over 6, since
    // 7 * 6 = 42 exceeds 10 * 4 = 40. The count starts at 1 so that the final division is valid
    // when no block differs.
    long long worstScaled = 0;  // the largest |sum| / count, kept as a fraction
    long long worstCount = 1;
    for (int by = 0; by < a.height; by += block) {
        std::fill(sums.begin(), sums.end(), 0);
        const int rows = std::min(block, a.height - by);
        for (int y = by; y < by + rows; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) * 3;
            for (int x = 0; x < a.width; ++x) {
                long long* s = &sums[static_cast<std::size_t>(x / block) * 3];
                const std::size_t at = row + static_cast<std::size_t>(x) * 3;
                // The sign is kept so that noise cancels: +3 and -3 in one block add up to 0.
                // Taking absolute values here would measure the noise instead.
                for (int c = 0; c < 3; ++c) s[c] += a.pixels[at + c] - b.pixels[at + c];
            }
        }
        for (int bx = 0; bx < columns; ++bx) {
            const int cols = std::min(block, a.width - bx * block);
            // Edge blocks hold fewer pixels, so each block is judged by its own count.
            const long long count = static_cast<long long>(rows) * cols;
            long long worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::llabs(sums[bx * 3 + c]));
            ++diff.pixels;
            // Compared as sums, so no rounding decides a block.
            if (worst * worstCount > worstScaled * count) {
                worstScaled = worst;
                worstCount = count;
                diff.largestX = bx * block + cols / 2;
                diff.largestY = by + rows / 2;
            }
            // The mean test without a division: at tolerance 2 a full 4 x 4 block passes with a
            // sum of 32 and differs with 33.
            if (worst > static_cast<long long>(tolerance) * count) {
                ++diff.differing;
                const int x0 = bx * block, y0 = by, x1 = x0 + cols - 1, y1 = by + rows - 1;
                if (diff.left < 0) {
                    diff.left = x0;
                    diff.top = y0;
                    diff.right = x1;
                }
                diff.left = std::min(diff.left, x0);
                diff.right = std::max(diff.right, x1);
                diff.bottom = y1;
            }
        }
    }
    // Rounding up keeps a differing block's figure above the tolerance: 33 over 16 pixels gives
    // (33 + 15) / 16 = 3, where plain division would report 2.
    diff.largest = static_cast<int>((worstScaled + worstCount - 1) / worstCount);
    if (diff.largest == 0) diff.largestX = diff.largestY = -1;
    return diff;
}

// The copy supplies the size and, for a block of 1 or less, the whole result; otherwise every
// pixel is overwritten. Sums are read from image, never from out.
RgbImage blockMeanPicture(const RgbImage& image, int block) {
    RgbImage out = image;
    if (block <= 1) return out;
    for (int by = 0; by < image.height; by += block)
        for (int bx = 0; bx < image.width; bx += block) {
            const int x1 = std::min(bx + block, image.width), y1 = std::min(by + block, image.height);
            const long long count = static_cast<long long>(x1 - bx) * (y1 - by);
            long long sums[3] = {0, 0, 0};
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sums[c] += image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3 + c];
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels becomes 12 / 4 =
            // 3. compareBlockMeans does not round, so blocks that look equal here can still differ
            // there.
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        out.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] =
                            static_cast<unsigned char>((sums[c] + count / 2) / count);
        }
    return out;
}

RgbImage differencePicture(const RgbImage& a, const RgbImage& b, int tolerance) {
    RgbImage out;
    out.width = a.width;
    out.height = a.height;
    out.pixels.resize(a.pixels.size());
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.pixels[i + c] - b.pixels[i + c]));
        unsigned char* o = &out.pixels[i];
        if (worst <= tolerance) {
            // A quarter of the brightness: the picture stays recognisable behind the marks.
            const int grey = (a.pixels[i] * 3 + a.pixels[i + 1] * 6 + a.pixels[i + 2]) / 40;
            // The weights 3, 6 and 1 add up to 10, and dividing by 40 leaves a quarter: white
            // becomes 2550 / 40 = 63.
            o[0] = o[1] = o[2] = static_cast<unsigned char>(grey);
        } else {
            // The square root spreads the small differences, the usual ones, over more of the scale.
            const double t = std::sqrt(worst / 255.0);
            // Red starts above 0.45 so that even a difference of 1 shows, as 132. It is full from
            // a difference of about 64, while green sets in at about 36 and reaches 255 at 255,
            // giving yellow.
            o[0] = static_cast<unsigned char>(std::lround(std::min(1.0, 0.45 + 1.1 * t) * 255));
            o[1] = static_cast<unsigned char>(std::lround(std::max(0.0, 1.6 * t - 0.6) * 255));
            o[2] = 0;
        }
    }
    return out;
}

std::string differingRegion(const PictureDiff& diff) {
    auto point = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    if (diff.differing == 0) return std::string();
    if (diff.differing == 1) return "at " + point(diff.left, diff.top);
    return "within " + point(diff.left, diff.top) + "-" + point(diff.right, diff.bottom);
}

std::string formatPsnr(double psnr) {
    // The C library may print infinity as "inf" or "infinity"; this fixes the spelling.
    if (std::isinf(psnr)) return "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", psnr);
    return text;
}

// Opens the file just to look at its first bytes, closes it, then lets readImageFileAs read it
// again from the path.
bool readPicture(const std::string& path, RgbImage& image, std::string& error) {
    unsigned char head[8] = {};
    std::size_t got = 0;
    // Opening a pipe or a device would wait for a writer, or never end.
    std::string why;
    if (std::FILE* file = openRegularFile(path, why)) {
        got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    } else {
        // A reason starting with "is " fits straight after the file name; other reasons give way
        // to a general sentence.
        error = why.compare(0, 3, "is ") == 0 ? "The image file \"" + path + "\" " + why + "."
                                              : "Could not read the image file \"" + path + "\".";
        return false;
    }
    const char* end = nullptr;
    // The got checks keep the zeros left in head by a short file from being taken for file
    // content.
    if (got >= 4 && std::memcmp(head, "\x89PNG", 4) == 0)
        end = ".png";
    else if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8)
        end = ".jpg";
    else if (got >= 2 && head[0] == 'B' && head[1] == 'M')
        end = ".bmp";
    else if (got >= 2 && head[0] == 'P' && (head[1] == '3' || head[1] == '6'))
        end = ".ppm";
    if (!end) {
        error = "The image file \"" + path + "\" " +
                (got == 0 ? "is empty" : "is not a PNG, JPEG, BMP or PPM file") + ".";
        return false;
    }
    image = readImageFileAs(path, end, &error);
    return !image.empty();
}

// The image must hold 3 * width * height bytes, since whole rows are copied by its stated size.
// The name is checked first, so an unsupported ending costs no copy.
bool writePicture(const std::string& path, const RgbImage& image, std::string& error) {
    ImageFormat format = ImageFormat::png;
    if (!formatFromPath(path, format)) {
        error = "\"" + path + "\" must end in .png, .bmp or .ppm";
        return false;
    }
    // The writer takes rows bottom first.
    std::vector<unsigned char> bottomUp(image.pixels.size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y)
        std::memcpy(&bottomUp[row * (static_cast<std::size_t>(image.height) - 1 - y)], &image.pixels[row * y],
                    row);
    return writeImage(path, format, image.width, image.height, bottomUp, error);
}
