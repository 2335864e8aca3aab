// Compares two float maps written by lab-render (-o NAME.pfm): the ratio of
// their mean luminances, the mean relative difference of 16 x 16 blocks, and
// the relative RMSE of the first against the second as reference.
//
//   lab-pfm-compare TEST.pfm REFERENCE.pfm
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a three-channel "PF" map. A negative scale marks little-endian data; other files are
// refused, since the bytes go into the floats unswapped. A file with too few samples also returns
// false, though w, h and rgb have been changed by then.
bool readFloatMap(const std::string& path, int& w, int& h, std::vector<float>& rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    double scale = 0;
    if (!(in >> magic >> w >> h >> scale) || magic != "PF" || w <= 0 || h <= 0 || scale >= 0) return false;
    // Skips the single whitespace byte that ends the header. Formatted reading stops in front of
    // it, and leaving it there would shift each float by one byte.
    in.get();
    rgb.resize(static_cast<size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size() * sizeof(float)));
    return static_cast<size_t>(in.gcount()) == rgb.size() * sizeof(float);
}

// Rec. 709 weights, which add up to 1, so a grey pixel keeps its value. The index counts pixels,
// not floats.
double luminance(const std::vector<float>& rgb, size_t pixel) {
    return 0.2126 * rgb[3 * pixel] + 0.7152 * rgb[3 * pixel + 1] + 0.0722 * rgb[3 * pixel + 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pfm_compare TEST.pfm REFERENCE.pfm\n");
        return 2;
    }
    int w = 0, h = 0, rw = 0, rh = 0;
    std::vector<float> test, ref;
    // Both files must be readable and equal in size, as the loops below use one index for both.
    if (!readFloatMap(argv[1], w, h, test) || !readFloatMap(argv[2], rw, rh, ref) || w != rw || h != rh) {
        std::fprintf(stderr, "pfm_compare: unreadable or mismatched float maps\n");
        return 1;
    }
    const size_t pixels = static_cast<size_t>(w) * h;
    double sumTest = 0, sumRef = 0, squared = 0;
    for (size_t i = 0; i < pixels; ++i) {
        sumTest += luminance(test, i);
        sumRef += luminance(ref, i);
        for (int k = 0; k < 3; ++k) {
            const double d = static_cast<double>(test[3 * i + k]) - ref[3 * i + k];
            squared += d * d;
        }
    }
    const double meanRef = sumRef / pixels;
    // Squared errors are averaged over all channel values, hence the 3, and the root is divided by
    // the reference's mean luminance. A reference of 2 throughout against a test of 2.5 gives 0.5
    // / 2 = 0.25.
    const double rmse = std::sqrt(squared / (3.0 * pixels)) / meanRef;
    double blockDifference = 0;
    int blocks = 0;
    // Only whole blocks count: a width of 40 uses columns 0 to 31. With no block counted, the
    // figure prints as 0.
    for (int by = 0; by + 16 <= h; by += 16)
        for (int bx = 0; bx + 16 <= w; bx += 16) {
            double a = 0, b = 0;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x) {
                    a += luminance(test, static_cast<size_t>(y) * w + x);
                    b += luminance(ref, static_cast<size_t>(y) * w + x);
                }
            // A reference block that sums to zero is left out, as there is nothing to divide by.
            // Sums serve as well as means here, because both blocks have 256 pixels.
            if (b > 0) {
                blockDifference += std::fabs(a - b) / b;
                ++blocks;
            }
        }
    std::printf("mean ratio %.4f  block difference %.4f  relative rmse %.4f\n", sumTest / sumRef,
                blocks ? blockDifference / blocks : 0.0, rmse);
    return 0;
}
