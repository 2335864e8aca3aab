/*
 * Reads PNG, JPEG, BMP and PPM pictures into 8-bit RGB, from a named file or from bytes in memory.
 * Both routes meet in decodeStream, which parses the size from the header, holds it against the
 * pixel budget, rewinds, and then runs the decoder for the format. A decoder returns an empty
 * string on success, or words that its caller builds into a message. The PNG and JPEG libraries
 * report errors by longjmp, so a job struct carries the state shared by their callbacks and the
 * functions that set the jump target.
 */
#include "image/ImageIO.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// The C libraries' headers need <cstdio> first.
#include <jpeglib.h>

#include <jerror.h>
#include <png.h>

#include "files/RegularFile.h"
#include "image/BmpReader.h"
#include "image/PpmReader.h"

namespace {

// A name too short for an ending gives an empty string, which matches none of the formats.
std::string ending(const std::string& path) {
    return path.size() < 4 ? std::string() : path.substr(path.size() - 4);
}

// n may be at most 4, or the first bytes are shifted out. The bytes 01 2C give 300.
unsigned bigEndian(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// Starts at the last byte, the highest one: 2C 01 gives 300.
unsigned littleEndian(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

const char* const kTruncated = "ends before its picture is complete";

// What the header check found; the refusal text says why it is no picture.
struct HeaderCheck {
    bool known = false;
    // A bare pointer, so the text must outlive the check; string constants do.
    const char* refusal = kTruncated;
};

HeaderCheck known() { return {true, ""}; }
HeaderCheck refused(const char* why) { return {false, why}; }

// The size in the first SOF marker, walking the segments before the scan as
// libjpeg does. Anything else ahead of the scan means the file is not a JPEG.
HeaderCheck jpegSize(std::FILE* file, int& width, int& height) {
    unsigned char b[8];
    if (std::fread(b, 1, 2, file) != 2) return refused(kTruncated);
    if (b[0] != 0xFF || b[1] != 0xD8) return refused("is not a JPEG file");
    // Each turn handles one segment: the 0xFF, the marker code, a two-byte length and the body.
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) return refused(kTruncated);
        if (c != 0xFF) return refused("is damaged");
        while (c == 0xFF) c = std::fgetc(file);
        // Extra 0xFF bytes before a marker code are legal padding, which the loop above skips. It
        // also stops at the end of the file, as EOF is not 0xFF.
        if (c == EOF) return refused(kTruncated);
        // The end of the image or the start of the scan, before any frame header has given a size.
        if (c == 0xD9 || c == 0xDA) return refused("is damaged");
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // markers without a length
        if (std::fread(b, 1, 2, file) != 2) return refused(kTruncated);
        const long length = static_cast<long>(bigEndian(b, 2));
        // The length counts its own two bytes. A smaller value would make the seek below step
        // backwards.
        if (length < 2) return refused("is damaged");
        // C4, C8 and CC lie within the range of frame markers but are not frames: Huffman tables,
        // a reserved code and arithmetic coding conditions.
        const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            // Two bytes of length, one of precision and two each for height and width make 7.
            if (length < 7) return refused("is damaged");
            if (std::fread(b, 1, 5, file) != 5) return refused(kTruncated);
            // b[0] is the sample precision, and the height comes before the width.
            height = static_cast<int>(bigEndian(b + 1, 2));
            width = static_cast<int>(bigEndian(b + 3, 2));
            return known();
        }
        // The two length bytes are already read. Seeking past the end of a file succeeds, so a
        // segment cut short shows up as EOF at the next marker.
        if (std::fseek(file, length - 2, SEEK_CUR) != 0) return refused(kTruncated);
    }
}

// Sets width and height just before it reports success, so a refusal leaves them as they were. The
// file position afterwards depends on the format.
HeaderCheck headerSize(std::FILE* file, const std::string& end, int& width, int& height) {
    unsigned char b[26];
    if (end == ".png") {
        static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        const std::size_t got = std::fread(b, 1, 24, file);
        // Compares just the bytes that were read: five correct signature bytes count as a
        // truncated PNG, five wrong ones as no PNG, and an empty file as truncated.
        if (std::memcmp(b, signature, got < 8 ? got : 8) != 0) return refused("is not a PNG file");
        if (got != 24) return refused(kTruncated);
        // The signature takes 8 bytes and the chunk length 4, so the first chunk's type is at 12,
        // its width at 16 and its height at 20.
        if (std::memcmp(b + 12, "IHDR", 4) != 0) return refused("is damaged");
        const unsigned w = bigEndian(b + 16, 4), h = bigEndian(b + 20, 4);
        // Larger values would turn negative in the casts below.
        if (w > INT_MAX || h > INT_MAX) return refused("is damaged");
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return known();
    }
    if (end == ".bmp") {
        unsigned char info[24];
        const std::size_t got = std::fread(b, 1, 26, file);
        if ((got >= 1 && b[0] != 'B') || (got >= 2 && b[1] != 'M')) return refused("is not a BMP file");
        if (got != 26) return refused(kTruncated);
        // Counts in the header past the end of the file are lies: an old reader
        // walked them entry by entry for minutes.
        if (std::fseek(file, 0, SEEK_END) != 0) return refused(kTruncated);
        const long fileSize = std::ftell(file);
        const unsigned infoSize = littleEndian(b + 14, 4);
        if (fileSize < 0 || infoSize > static_cast<unsigned long>(fileSize)) return refused("is damaged");
        if (infoSize >= 40) {
            // The first read ended at byte 26, so info + 20 is byte 46 of the file, the number of
            // palette colours.
            if (std::fseek(file, 26, SEEK_SET) != 0 || std::fread(info, 1, 24, file) != 24)
                return refused(kTruncated);
            // A palette entry takes 4 bytes, so a file of 1000 bytes cannot hold more than 250 of
            // them.
            if (littleEndian(info + 20, 4) > static_cast<unsigned long>(fileSize) / 4)
                return refused("is damaged");
        }
        // The old 12-byte info header holds 16-bit sizes; every later one 32-bit,
        // with a negative height for rows stored top first.
        if (littleEndian(b + 14, 4) == 12) {
            width = static_cast<int>(littleEndian(b + 18, 2));
            height = static_cast<int>(littleEndian(b + 20, 2));
            return known();
        }
        const auto w = static_cast<std::int32_t>(littleEndian(b + 18, 4));
        const auto h = static_cast<std::int32_t>(littleEndian(b + 22, 4));
        // This one height has no positive counterpart in 32 bits, so negating it below would
        // overflow.
        if (h == INT32_MIN) return refused("is damaged");
        width = w;
        height = h < 0 ? -h : h;
        return known();
    }
    if (end == ".jpg") return jpegSize(file, width, height);
    return refused("is not a PNG, JPEG or BMP file");
}

// ---- PNG, through libpng. libpng reports errors by longjmp, so every call into
// it happens in the two small functions below, which hold plain values only:
// the jump never passes over a frame with objects to destroy.

struct PngJob {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t rowBytes = 0;
    // Borrowed: the pointer array belongs to readPng, and the rows it points to belong to the
    // image.
    unsigned char** rows = nullptr;
    // Tells a file that ends early from a damaged one, since libpng reports both as errors.
    bool truncated = false;
    char message[160] = {};
};

// libpng requires that this handler never returns. The message is copied into the job first, cut
// to 159 characters if longer, because readPng builds its refusal after the jump.
void pngError(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message);
    png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep data, std::size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, job->file) != length) {
        // Must be set before png_error, which does not come back.
        job->truncated = true;
        png_error(png, "end of file");
    }
}

// Reads the header and sets the conversions to 8-bit RGB: palettes and low bit
// depths expanded, 16-bit samples rounded, grey copied to three channels, alpha
// dropped. The file's gamma is left alone, as the pixels are the file's own.
bool pngStart(PngJob* job) {
    // Returns 0 when the target is set, and nonzero when pngError jumps back here from one of the
    // calls below.
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_read_fn(job->png, job, pngRead);
    png_read_info(job->png, job->info);
    job->width = png_get_image_width(job->png, job->info);
    job->height = png_get_image_height(job->png, job->info);
    // The conversions must be requested after png_read_info and before png_read_update_info, which
    // works them into the row size read below.
    png_set_palette_to_rgb(job->png);
    png_set_expand_gray_1_2_4_to_8(job->png);
    png_set_scale_16(job->png);
    png_set_strip_alpha(job->png);
    png_set_gray_to_rgb(job->png);
    // Makes png_read_image run through all passes of an interlaced file; a plain file has one.
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    job->rowBytes = png_get_rowbytes(job->png, job->info);
    return true;
}

bool pngRows(PngJob* job) {
    // The target set in pngStart died when that function returned, so this one needs its own.
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_read_image(job->png, job->rows);
    return true;
}

std::string readPng(std::FILE* file, RgbImage& image) {
    PngJob job;
    job.file = file;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, pngError, pngWarning);
    if (!job.png) return "could not be read";
    job.info = png_create_info_struct(job.png);
    std::vector<unsigned char*> rows;
    // The chain stops at the first failure, so the sizes are looked at only after pngStart has
    // filled them. The row size confirms tightly packed 8-bit RGB, 1920 bytes for width 640;
    // another layout would not fit what users of the image expect.
    bool ok = job.info && pngStart(&job) && job.width > 0 && job.height > 0 &&
              job.rowBytes == 3 * static_cast<std::size_t>(job.width);
    if (ok) {
        image.width = static_cast<int>(job.width);
        image.height = static_cast<int>(job.height);
        image.pixels.resize(job.rowBytes * job.height);
        rows.resize(job.height);
        // These pointers hold as long as pixels is not resized, so the rows are set up after the
        // resize.
        for (png_uint_32 y = 0; y < job.height; ++y) rows[y] = image.pixels.data() + y * job.rowBytes;
        job.rows = rows.data();
        ok = pngRows(&job);
    }
    // Runs after success and failure alike, and also when the info struct could not be made.
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (ok) return {};
    image = RgbImage();
    if (job.truncated) return kTruncated;
    return job.message[0] ? std::string("is damaged: ") + job.message : std::string("is damaged");
}

// ---- JPEG, through libjpeg; the same care with its error jumps.

struct JpegJob {
    // Zeroed, so that destroying it is harmless even when creating it failed early.
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    // Stays -1 unless an error is recorded; libjpeg's own codes are not negative.
    int errorCode = -1;
    int precision = 0;
    char message[JMSG_LENGTH_MAX] = {};
    bool endOfFile = false;
    bool dataEnded = false;
    bool cmyk = false;
    bool inverted = false;
    unsigned char* out = nullptr;  // width * height * 3 bytes
    unsigned char* row = nullptr;  // one row of the decoder's output
};

// libjpeg requires that this handler never returns. Code, precision and text go into the job,
// where readJpeg finds them after the decoder is destroyed.
void jpegError(j_common_ptr cinfo) {
    auto* job = static_cast<JpegJob*>(cinfo->client_data);
    job->errorCode = cinfo->err->msg_code;
    job->precision = job->cinfo.data_precision;
    (*cinfo->err->format_message)(cinfo, job->message);
    std::longjmp(job->jump, 1);
}

// Warnings go nowhere. The two that mean missing data end the decoding: libjpeg
// would go on to fill the rest of the picture with grey.
void jpegMessage(j_common_ptr cinfo, int level) {
    auto* job = static_cast<JpegJob*>(cinfo->client_data);
    // Level -1 is a warning; 0 and above are trace messages. Warnings other than the two below let
    // the decoding go on.
    if (level >= 0) return;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) job->endOfFile = true;
    if (cinfo->err->msg_code == JWRN_HIT_MARKER) job->dataEnded = true;
    // This jump leaves errorCode at -1, by which readJpeg tells data that ended early from a real
    // error.
    if (job->endOfFile || job->dataEnded) std::longjmp(job->jump, 1);
}

// Keeps libjpeg from printing to stderr.
void jpegOutput(j_common_ptr) {}

bool jpegStart(JpegJob* job, std::FILE* file) {
    // Set before the decoder is created, because creating it can already fail and jump.
    if (setjmp(job->jump)) return false;
    // Creating keeps the error handler and client data already set.
    job->cinfo.client_data = job;
    jpeg_create_decompress(&job->cinfo);
    jpeg_stdio_src(&job->cinfo, file);
    jpeg_read_header(&job->cinfo, TRUE);
    const J_COLOR_SPACE space = job->cinfo.jpeg_color_space;
    job->cmyk = space == JCS_CMYK || space == JCS_YCCK;
    // Adobe's programs store CMYK inverted, and say so with their marker.
    job->inverted = job->cmyk && job->cinfo.saw_Adobe_marker;
    // Returns without a jump, so the code that selects the refusal text is set by hand.
    if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_YCbCr && !job->cmyk) {
        job->errorCode = JERR_CONVERSION_NOTIMPL;
        return false;
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB; jpegRows does that last step.
    job->cinfo.out_color_space = job->cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&job->cinfo);
    return true;
}

bool jpegRows(JpegJob* job) {
    if (setjmp(job->jump)) return false;
    jpeg_decompress_struct& c = job->cinfo;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(c.output_width);
    while (c.output_scanline < c.output_height) {
        unsigned char* target = job->out + rowBytes * c.output_scanline;
        // RGB rows are decoded straight into the image. A CMYK row has 4 bytes a pixel and would
        // overrun the 3-byte target, so it goes through the job's row buffer.
        JSAMPROW row = job->cmyk ? job->row : target;
        if (jpeg_read_scanlines(&c, &row, 1) != 1) return false;
        if (!job->cmyk) continue;
        for (JDIMENSION x = 0; x < c.output_width; ++x) {
            const unsigned char* p = job->row + 4 * static_cast<std::size_t>(x);
            // Here k and ink mean the light that is left, 255 for none of the ink. Inverted files
            // store just that; for others the value is flipped.
            const unsigned k = job->inverted ? p[3] : 255u - p[3];
            for (int i = 0; i < 3; ++i) {
                const unsigned ink = job->inverted ? p[i] : 255u - p[i];
                // The product is scaled back to 0 to 255, and 127 rounds it to the nearest: ink
                // 200 with k 128 gives 25727 / 255 = 100.
                target[3 * x + i] = static_cast<unsigned char>((ink * k + 127) / 255);
            }
        }
    }
    return true;
}

std::string readJpeg(std::FILE* file, RgbImage& image) {
    JpegJob job;
    // Fills in the library's default handlers, so it must come before the three replacements
    // below.
    job.cinfo.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = jpegError;
    job.errors.emit_message = jpegMessage;
    job.errors.output_message = jpegOutput;
    std::vector<unsigned char> row;
    bool ok = jpegStart(&job, file);
    // The buffers below are sized for 3 or 4 components, so another count must not reach jpegRows.
    if (ok && (job.cinfo.output_components != (job.cmyk ? 4 : 3) || job.cinfo.output_width == 0 ||
               job.cinfo.output_height == 0)) {
        job.errorCode = JERR_CONVERSION_NOTIMPL;
        ok = false;
    }
    if (ok) {
        image.width = static_cast<int>(job.cinfo.output_width);
        image.height = static_cast<int>(job.cinfo.output_height);
        image.pixels.resize(3 * static_cast<std::size_t>(image.width) * image.height);
        row.resize(4 * static_cast<std::size_t>(image.width));
        job.out = image.pixels.data();
        job.row = row.data();
        ok = jpegRows(&job);
    }
    // Needed on both paths; what follows reads the job's own copies.
    jpeg_destroy_decompress(&job.cinfo);
    if (ok && !job.endOfFile && !job.dataEnded) return {};
    image = RgbImage();
    // A warning that ended the decoding left no error code or message, so it is answered from its
    // flag; the other flag is handled after the switch.
    if (job.endOfFile) return kTruncated;
    switch (job.errorCode) {
        case JERR_BAD_PRECISION:
            return "uses " + std::to_string(job.precision) +
                   "-bit JPEG samples, which this program does not read";
        case JERR_SOF_UNSUPPORTED:
        case JERR_ARITH_NOTIMPL:
            return "uses a JPEG coding this program does not read";
        case JERR_CONVERSION_NOTIMPL:
            return "uses a JPEG colour space this program does not read";
        case JERR_NO_SOI:
            return "is not a JPEG file";
        default:
            break;
    }
    if (job.dataEnded && job.errorCode < 0) return "is damaged: its picture data ends early";
    return job.message[0] ? std::string("is damaged: ") + job.message : std::string("is damaged");
}

std::string readBmp(std::FILE* file, RgbImage& image) {
    if (std::fseek(file, 0, SEEK_END) != 0) return "could not be read";
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return "could not be read";
    // Taking the whole file at once is affordable only because of the checks before: decodeBmp
    // works on memory, not on a stream.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return kTruncated;
    std::string refusal;
    return decodeBmp(bytes.data(), bytes.size(), image, refusal) ? std::string() : refusal;
}

// Reads until fread delivers nothing, without asking for the file's size first.
std::vector<unsigned char> wholeFile(std::FILE* file) {
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

// A PPM header is short; its size is read from the first 64 KiB alone.
HeaderCheck ppmSize(std::FILE* file, int& width, int& height) {
    // Keeps 64 KiB off the stack while giving each thread its own buffer. The old contents do not
    // matter, as parsing is told how many bytes were read.
    static thread_local unsigned char head[1 << 16];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    const PpmHeader header = parsePpmHeader(head, got);
    // The parser's text dies with header at the end of this call, while HeaderCheck keeps a bare
    // pointer, so one of two lasting constants stands in for it.
    if (!header.refusal.empty()) return refused(header.refusal == kPpmNotPpm ? kPpmNotPpm : "is damaged");
    width = header.width;
    height = header.height;
    return known();
}

std::string readPpm(std::FILE* file, RgbImage& image) {
    const std::vector<unsigned char> bytes = wholeFile(file);
    std::string refusal;
    return decodePpm(bytes.data(), bytes.size(), image, refusal) ? std::string() : refusal;
}

std::string sentence(const std::string& path, const std::string& why) {
    return "The image file \"" + path + "\" " + why + ".";
}

}  // namespace

// True means that a size was found in the header, not that it is positive, within the pixel budget
// or that the picture decodes.
bool readImageHeader(const std::string& path, int& width, int& height) {
    std::string reason;
    std::FILE* file = openRegularFile(path, reason);
    if (!file) return false;
    const bool isKnown = headerSize(file, ending(path), width, height).known;
    std::fclose(file);
    return isKnown;
}

// Case-sensitive. PPM is left out, so readImageFile refuses it; readImageFileAs takes it when
// given ".ppm" as the format.
bool hasImageFileEnding(const std::string& path) {
    const std::string end = ending(path);
    return end == ".bmp" || end == ".jpg" || end == ".png";
}

RgbImage readImageFile(const std::string& path, std::string* refusal) {
    if (!hasImageFileEnding(path)) {
        if (refusal) *refusal = "Could not read the image file \"" + path + "\".";
        return RgbImage();
    }
    return readImageFileAs(path, ending(path), refusal);
}

namespace {

// Checks the header's size against the budget, then decodes; the reason on failure.
std::string decodeStream(std::FILE* file, const std::string& end, long long maxPixels, RgbImage& image) {
    // The chain below stops at the first reason, and decoding comes last, so no pixel buffer is
    // allocated for a size that was not checked. The sides are ints, so their product fits long
    // long. A caller can lower the budget through maxPixels but not raise it above
    // kMaxImagePixels.
    int width = 0, height = 0;
    const HeaderCheck header =
        end == ".ppm" ? ppmSize(file, width, height) : headerSize(file, end, width, height);
    std::string why;
    if (!header.known) {
        why = header.refusal;
    } else if (width <= 0 || height <= 0) {
        why = "has no pixels";
    } else if (static_cast<long long>(width) * height > std::min(maxPixels, kMaxImagePixels)) {
        why = "is too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    } else if (std::fseek(file, 0, SEEK_SET) != 0) {
        why = "could not be read";
    } else if (end == ".png") {
        why = readPng(file, image);
    } else if (end == ".jpg") {
        why = readJpeg(file, image);
    } else if (end == ".ppm") {
        why = readPpm(file, image);
    } else {
        // What remains here is .bmp, as headerSize has refused unknown endings.
        why = readBmp(file, image);
    }
    // The decoders must agree with the header the size check read.
    if (why.empty() && (image.width != width || image.height != height)) why = "is damaged";
    // After a size mismatch the image still holds pixels, so it is cleared here for each kind of
    // failure.
    if (!why.empty()) image = RgbImage();
    return why;
}

}  // namespace

RgbImage readImageFileAs(const std::string& path, const std::string& end, std::string* refusal) {
    RgbImage image;
    std::string opening;
    std::FILE* file = openRegularFile(path, opening);
    if (!file) {
        // A file that is there but is no file (a folder, a pipe) says what it is.
        if (refusal)
            *refusal = opening.compare(0, 3, "is ") == 0 ? sentence(path, opening)
                                                         : "Could not read the image file \"" + path + "\".";
        return image;
    }
    // The format comes from end, not from the path, so a file may carry another name than its
    // contents suggest.
    const std::string why = decodeStream(file, end, kMaxImagePixels, image);
    std::fclose(file);
    if (!why.empty() && refusal) *refusal = sentence(path, why);
    return image;
}

RgbImage readImageBytes(const unsigned char* bytes, std::size_t size, long long maxPixels,
                        std::string* refusal) {
    RgbImage image;
    std::string end;
    // The format is told from the first bytes, as there is no name. Each test looks at the size
    // before the bytes, so short or empty input falls through to the refusal.
    if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
        end = ".png";
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        end = ".jpg";
    } else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        end = ".bmp";
    } else {
        if (refusal) *refusal = "not a PNG, JPEG or BMP picture";
        return image;
    }
    // The decoders read streams; a read-only view of the bytes serves as one.
    std::FILE* file = size ? fmemopen(const_cast<unsigned char*>(bytes), size, "rb") : nullptr;
    // The stream does not own the bytes, so they must stay valid until this function returns. The
    // const_cast above is harmless because the stream is opened for reading.
    if (!file) {
        if (refusal) *refusal = "could not be read";
        return image;
    }
    const std::string why = decodeStream(file, end, maxPixels, image);
    std::fclose(file);
    // A phrase without a file name or full stop, for the caller to build on. On success refusal is
    // left untouched.
    if (!why.empty() && refusal) *refusal = "the picture " + why;
    return image;
}
