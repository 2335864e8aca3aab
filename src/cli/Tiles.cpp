/*
 * Writes and reads one horizontal band of a rendered picture as a binary PPM whose header comments
 * carry the band's place and a checksum. encodePart cuts the picture with bandRows and writes the
 * rows top first; parsePart reads the header through HeaderReader, then checks the band comment,
 * the size that bandRows gives for it, and the checksum. Both directions share the tags, the label
 * layout and partChecksum, so a change to one must be matched in the other. Failure shows as an
 * empty vector from encodePart and as false with a message from parsePart.
 */
#include "cli/Tiles.h"

#include <cstdio>
#include <cstdlib>

namespace {

// As large as lab-render draws; it also bounds what a merge allocates for a
// part that claims a huge picture.
constexpr int maxPictureSide = 8192;

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool parseCount(const std::string& text, long& value) {
    // At most nine digits keep the value below 1,000,000,000, so strtol cannot overflow a 32-bit
    // long and the callers' casts to int hold. Signs and spaces are refused.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// The PPM header's tokens, collecting the comments met on the way.
class HeaderReader {
public:
    explicit HeaderReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    bool number(long& value) {
        skipSpaceAndComments();
        std::string digits;
        // Stops at ten digits, one more than parseCount takes, so an overlong number is refused
        // instead of being split into two.
        while (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9' && digits.size() < 10)
            digits.push_back(static_cast<char>(bytes_[pos_++]));
        return parseCount(digits, value);
    }
    // After the last number comes exactly one whitespace byte, then the pixels.
    bool endOfHeader() {
        // Just one byte is taken because the first pixel byte may itself have the value of a space
        // or newline.
        if (pos_ >= bytes_.size() || !isSpace(bytes_[pos_])) return false;
        ++pos_;
        return true;
    }
    std::size_t position() const { return pos_; }
    const std::vector<std::string>& comments() const { return comments_; }

private:
    void skipSpaceAndComments() {
        while (pos_ < bytes_.size()) {
            if (isSpace(bytes_[pos_])) {
                ++pos_;
            } else if (bytes_[pos_] == '#') {
                // The kept text excludes the '#' and the newline; the loop then skips that newline
                // as white space.
                const std::size_t start = ++pos_;
                while (pos_ < bytes_.size() && bytes_[pos_] != '\n') ++pos_;
                comments_.emplace_back(bytes_.begin() + static_cast<long>(start),
                                       bytes_.begin() + static_cast<long>(pos_));
            } else {
                break;
            }
        }
    }
    // A reference, not a copy: the bytes must outlive the reader.
    const std::vector<unsigned char>& bytes_;
    std::size_t pos_ = 2;  // past "P6"
    std::vector<std::string> comments_;
};

// The leading space is the one after '#', as HeaderReader stores comments without their '#'.
const char* const bandTag = " lab-render band ";
const char* const pixelsTag = " lab-render pixels ";

// "A<sep>B" of two plain counts.
bool parsePair(const std::string& text, char separator, long& a, long& b) {
    // Splits at the first separator; a second one falls into B, where parseCount refuses it as a
    // non-digit.
    const auto at = text.find(separator);
    return at != std::string::npos && parseCount(text.substr(0, at), a) && parseCount(text.substr(at + 1), b);
}

// "K/N of WxH: RENDER" after the tag.
bool parseBandComment(const std::string& text, PartHeader& header) {
    const auto colon = text.find(':');
    const auto of = text.find(" of ");
    long index = 0, count = 0, width = 0, height = 0;
    // With "0/4 of 640x480: scene", of is 3 and colon 14, so the size is the 7 characters from 7.
    // The colon cannot lie inside " of ", so once it comes later, colon - of - 4 is not negative.
    if (colon == std::string::npos || of == std::string::npos || of > colon ||
        !parsePair(text.substr(0, of), '/', index, count) ||
        !parsePair(text.substr(of + 4, colon - of - 4), 'x', width, height))
        return false;
    // Filled only after every count has parsed, so a damaged comment leaves the header as it was.
    header.band.index = static_cast<int>(index);
    header.band.count = static_cast<int>(count);
    header.fullWidth = static_cast<int>(width);
    header.fullHeight = static_cast<int>(height);
    header.render = text.substr(colon + 1);
    if (!header.render.empty() && header.render[0] == ' ') header.render.erase(0, 1);
    return true;
}

}  // namespace

// Neighbouring bands compute their common edge by the same formula, so they neither overlap nor
// leave a gap: height 10 in 3 bands gives edges 0, 3, 6, 10. A count of zero or less means the
// whole picture.
BandRows bandRows(int height, int index, int count) {
    if (count <= 0) return {0, height};
    const auto edge = [&](int k) { return static_cast<int>(static_cast<long long>(k) * height / count); };
    return {edge(index), edge(index + 1)};
}

bool parseBand(const std::string& text, Band& band) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    long index = 0, count = 0;
    if (!parseCount(text.substr(0, slash), index) || !parseCount(text.substr(slash + 1), count)) return false;
    // Indices start at 0: "3/4" is the last of four bands and "4/4" is refused.
    if (count < 1 || index >= count) return false;
    band.index = static_cast<int>(index);
    band.count = static_cast<int>(count);
    return true;
}

// Passing an earlier result as hash continues it, as if both byte runs had been hashed in one
// call.
std::uint64_t fnv1a(const unsigned char* bytes, std::size_t size, std::uint64_t hash) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ULL;
    return hash;
}

std::string fnv1aHex(const unsigned char* bytes, std::size_t size, std::uint64_t hash) {
    // Sixteen zero-padded digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(bytes, size, hash)));
    return hex;
}

namespace {

// Over the band comment and the pixels: a changed byte and a relabelled band both show.
std::string partChecksum(const std::string& label, const unsigned char* pixels, std::size_t size) {
    const auto* text = reinterpret_cast<const unsigned char*>(label.data());
    return fnv1aHex(pixels, size, fnv1a(text, label.size()));
}

}  // namespace

std::vector<unsigned char> encodePart(const PartHeader& header,
                                      const std::vector<unsigned char>& bottomUpBand) {
    const BandRows rows = bandRows(header.fullHeight, header.band.index, header.band.count);
    const int bandHeight = rows.end - rows.first;
    // A control character in the description would end the comment early.
    std::string render = header.render;
    // Done before the label is built, so the checksum covers the text as written. The unsigned
    // cast leaves UTF-8 bytes alone.
    for (char& c : render)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
    const std::size_t rowBytes = static_cast<std::size_t>(header.fullWidth) * 3;
    if (bandHeight <= 0 || bottomUpBand.size() < rowBytes * static_cast<std::size_t>(bandHeight)) return {};
    std::vector<unsigned char> pixels;
    pixels.reserve(rowBytes * static_cast<std::size_t>(bandHeight));
    // PPM stores the top row first, so the bottom-up rows are copied from last to first.
    for (int y = bandHeight - 1; y >= 0; --y) {
        const auto row = bottomUpBand.begin() + static_cast<long>(rowBytes * static_cast<std::size_t>(y));
        pixels.insert(pixels.end(), row, row + static_cast<long>(rowBytes));
    }
    const std::string label = std::to_string(header.band.index) + "/" + std::to_string(header.band.count) +
                              " of " + std::to_string(header.fullWidth) + "x" +
                              std::to_string(header.fullHeight) + ": " + render;
    const std::string text = "P6\n#" + std::string(bandTag) + label + "\n#" + pixelsTag +
                             partChecksum(label, pixels.data(), pixels.size()) + "\n" +
                             std::to_string(header.fullWidth) + " " + std::to_string(bandHeight) + "\n255\n";
    std::vector<unsigned char> out(text.begin(), text.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// The header may already be filled when a later check fails, so use it only after true.
bool parsePart(const std::vector<unsigned char>& bytes, PartHeader& header, std::string& error) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        error = "not a binary PPM (P6) file";
        return false;
    }
    HeaderReader reader(bytes);
    long width = 0, height = 0, maxValue = 0;
    if (!reader.number(width) || !reader.number(height) || !reader.number(maxValue) ||
        !reader.endOfHeader()) {
        error = "the PPM header is damaged";
        return false;
    }
    bool tagged = false;
    std::string checksum, label;
    for (const std::string& comment : reader.comments()) {
        if (comment.compare(0, std::string(pixelsTag).size(), pixelsTag) == 0 && checksum.empty())
            checksum = comment.substr(std::string(pixelsTag).size());
        if (comment.compare(0, std::string(bandTag).size(), bandTag) != 0 || tagged) continue;
        // Hashed later as it stands in the file, not rebuilt from the parsed numbers.
        label = comment.substr(std::string(bandTag).size());
        if (!parseBandComment(comment.substr(std::string(bandTag).size()), header)) {
            error = "its band comment is damaged";
            return false;
        }
        tagged = true;
    }
    if (!tagged) {
        error = "not a band written by lab-render --tile (no \"lab-render band\" comment)";
        return false;
    }
    if (maxValue != 255) {
        error = "not an 8-bit PPM";
        return false;
    }
    // Must come before bandRows and the size product. A count no larger than the height gives each
    // band at least one row.
    if (header.fullWidth < 1 || header.fullWidth > maxPictureSide || header.fullHeight < 1 ||
        header.fullHeight > maxPictureSide || header.band.count < 1 ||
        header.band.count > header.fullHeight || header.band.index < 0 ||
        header.band.index >= header.band.count) {
        error = "its band comment names no band of a picture lab-render can draw";
        return false;
    }
    const BandRows rows = bandRows(header.fullHeight, header.band.index, header.band.count);
    // The PPM's own height is the band's: band 1/3 of height 10 covers rows 3 to 6, so it must be
    // 3.
    if (width != header.fullWidth || height != rows.end - rows.first) {
        error = "it is " + std::to_string(width) + "x" + std::to_string(height) + ", not the size of band " +
                std::to_string(header.band.index) + "/" + std::to_string(header.band.count) + " of " +
                std::to_string(header.fullWidth) + "x" + std::to_string(header.fullHeight);
        return false;
    }
    header.dataOffset = reader.position();
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    // Cannot wrap: endOfHeader succeeded, so the offset is at most the file's size.
    const std::size_t present = bytes.size() - header.dataOffset;
    if (present != expected) {
        error = present < expected ? "it is cut short" : "it has bytes after its pixels";
        return false;
    }
    if (checksum.empty()) {
        error = "it carries no checksum of its pixels (an older lab-render's part): render the band again";
        return false;
    }
    if (checksum != partChecksum(label, bytes.data() + header.dataOffset, present)) {
        error = "its pixels do not match their checksum: the file was changed or damaged";
        return false;
    }
    return true;
}
