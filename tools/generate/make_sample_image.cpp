// Draws the lab's sample picture, a cartoon penguin on snow, and writes it as a JPEG.
// Build and run through make_sample_image.sh.
#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// Builds the picture in memory and then compresses it to a JPEG file. For each pixel, main
// averages a grid of samples from scene, which returns one colour per point by testing ellipses
// and triangles, a later hit replacing an earlier one. The averages become bytes in one RGB
// buffer, and libjpeg reads its rows from there. Colour components stay within 0 to 1 until that
// conversion.
struct Rgb {
    double r, g, b;
};

const int kWidth = 400;
const int kHeight = 300;

// Rotates the offset from the centre into the ellipse's own axes and scales it by the radii, so
// the outline is the unit circle. The radii must not be zero.
bool inEllipse(double x, double y, double cx, double cy, double rx, double ry, double turn = 0) {
    const double c = std::cos(turn), s = std::sin(turn);
    const double dx = x - cx, dy = y - cy;
    const double u = (c * dx + s * dy) / rx, v = (-s * dx + c * dy) / ry;
    return u * u + v * v <= 1;
}

// Each cross product tells on which side of an edge the point lies. Mixed signs mean outside; a
// zero counts as inside, and either corner order works.
bool inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const double d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
    const double d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The colour of the scene at a point (y grows downwards), painted back to front.
Rgb scene(double x, double y) {
    const Rgb black{0.08, 0.08, 0.12}, white{0.97, 0.97, 0.97}, orange{1.0, 0.6, 0.1};
    Rgb colour{0.45 + 0.35 * y / kHeight, 0.7 + 0.2 * y / kHeight, 0.95};  // sky
    if (inEllipse(x, y, 330, 60, 28, 28)) colour = {1.0, 0.9, 0.4};        // sun
    // The snow line waves between y = 222 and y = 238.
    if (y > 230 + 8 * std::sin(x / 40)) colour = {0.9, 0.94, 1.0};         // snow
    const double cx = 200;
    if (inEllipse(x, y, cx - 32, 262, 26, 10) || inEllipse(x, y, cx + 32, 262, 26, 10))
        colour = orange;  // feet
    // Opposite turns mirror the flippers: with y downwards, 0.35 swings the left one's lower tip
    // outwards by about 17 pixels.
    if (inEllipse(x, y, cx - 62, 170, 16, 50, 0.35) || inEllipse(x, y, cx + 62, 170, 16, 50, -0.35))
        colour = black;                                    // flippers
    if (inEllipse(x, y, cx, 175, 70, 88)) colour = black;  // body
    if (inEllipse(x, y, cx, 190, 50, 68)) colour = white;  // belly
    if (inEllipse(x, y, cx, 85, 50, 46)) colour = black;   // head
    if (inEllipse(x, y, cx - 18, 80, 15, 19) || inEllipse(x, y, cx + 18, 80, 15, 19)) colour = white;  // eyes
    if (inEllipse(x, y, cx - 14, 84, 6, 8) || inEllipse(x, y, cx + 14, 84, 6, 8)) colour = black;  // pupils
    if (inEllipse(x, y, cx - 12, 80, 2, 2.5) || inEllipse(x, y, cx + 16, 80, 2, 2.5))
        colour = white;                                                          // glints
    if (inTriangle(x, y, cx - 16, 102, cx + 16, 102, cx, 122)) colour = orange;  // beak
    return colour;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "tux.jpg";
    const int samples = 4;  // per axis, for smooth outlines
    std::vector<unsigned char> rgb(3 * kWidth * kHeight);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at cell centres: offsets 0.125, 0.375, 0.625 and 0.875 in each
                    // axis.
                    const Rgb c = scene(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const double n = samples * samples;
            unsigned char* out = &rgb[3 * (py * kWidth + px)];
            // The cast truncates, so adding 0.5 rounds to nearest; a full 1.0 gives 255.5 and
            // still fits as 255.
            out[0] = static_cast<unsigned char>(255 * sum.r / n + 0.5);
            out[1] = static_cast<unsigned char>(255 * sum.g / n + 0.5);
            out[2] = static_cast<unsigned char>(255 * sum.b / n + 0.5);
        }

    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        return 1;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Must be set before jpeg_create_compress, which may already report errors. The standard
    // handler exits the program on a fatal one, so the calls below return no status to check.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set first, and resets the quality, so jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[3 * info.next_scanline * kWidth];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered output, so a late write failure shows up here.
    return std::fclose(file) == 0 ? 0 : 1;
}
