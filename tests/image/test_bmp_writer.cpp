/*
 * Checks the BMP encoder byte by byte, first in memory and then through a file on disk. The tests
 * feed RGB rows with the bottom row first and expect a 54-byte header, then the rows in the same
 * order with each pixel stored blue, green, red. A helper reassembles little-endian header fields
 * for comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "image/BmpWriter.h"

namespace {

// The top byte is cast before its shift because a promoted int would overflow into the sign bit
// for values from 128 up.
std::uint32_t u32(const std::vector<unsigned char>& b, int at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(Bmp, HeaderOfAFullCanvasAndARedCorner) {
    // A row takes 800 * 3 = 2400 bytes, already a multiple of four, so no padding enters the size:
    // 1440000 + 54.
    std::vector<unsigned char> rgb(800 * 600 * 3, 0);
    rgb[0] = 255;            // bottom-left pixel red
    rgb[3 * 799 + 1] = 200;  // bottom-right pixel green
    const std::vector<unsigned char> bmp = encodeBmp(rgb.data(), 800, 600);
    ASSERT_EQ(bmp.size(), 1440054u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const std::pair<int, std::uint32_t> fields[] = {{2, 1440054}, {6, 0},    {10, 54}, {14, 40},
                                                    {18, 800},    {22, 600}, {30, 0},  {34, 0},
                                                    {38, 0},      {42, 0},   {46, 0},  {50, 0}};
    for (const auto& f : fields) EXPECT_EQ(u32(bmp, f.first), f.second) << "offset " << f.first;
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
    EXPECT_EQ(std::vector<unsigned char>(bmp.begin() + 54, bmp.begin() + 57),
              (std::vector<unsigned char>{0, 0, 255}));
    EXPECT_EQ(bmp[54 + 3 * 799 + 1], 200);
}

TEST(Bmp, RowsArePaddedToFourBytes) {
    const int w = 801, h = 3;
    std::vector<unsigned char> rgb(w * h * 3, 0);
    rgb[3 * w] = 255;  // first pixel of the second row red
    const std::vector<unsigned char> bmp = encodeBmp(rgb.data(), w, h);
    EXPECT_EQ(bmp.size(), 54u + 2404u * h);
    EXPECT_EQ(u32(bmp, 2), bmp.size());
    EXPECT_EQ(bmp[54 + 2403], 0);        // the pad byte
    EXPECT_EQ(bmp[54 + 2404 + 2], 255);  // second row starts after the pad
}

TEST(Bmp, FileThatCannotBeCreatedWritesNothing) {
    const unsigned char rgb[3] = {1, 2, 3};
    EXPECT_FALSE(writeBmpFile("/nonexistent-folder/shot.bmp", rgb, 1, 1));
    // mkstemp fills in the X's in place, so the name must be a writable array.
    char name[] = "/tmp/brush-bmp-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(writeBmpFile(name, rgb, 1, 1));
    std::ifstream in(name, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    std::remove(name);
    ASSERT_EQ(bytes.size(), 58u);
    EXPECT_EQ(bytes[54], 3);
    EXPECT_EQ(bytes[56], 1);
}

}  // namespace
