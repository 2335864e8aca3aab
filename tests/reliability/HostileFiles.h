#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

// Scratch files for the hostile-input tests, written into the test's temp folder.

// One folder per process, since ctest runs the tests of one executable side by
// side; it goes away with the process.
inline std::string scratchPath(const std::string& name) {
    static const struct Folder {
        std::string path = testing::TempDir() + "hostile-" + std::to_string(getpid()) + "/";
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path + name;
}

inline std::string writeScratchFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratchPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline std::string pngChunk(const std::string& kind, const std::string& data) {
    std::string chunk;
    putBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string body = kind + data;
    chunk += body;
    putBigEndian(chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                         static_cast<uInt>(body.size()))));
    return chunk;
}

// An 8-bit RGB PNG. With rgb holding fewer pixels than width x height, the
// file is a header that claims a size its data does not have.
inline std::string pngFile(std::uint32_t width, std::uint32_t height, const std::string& rgb) {
    std::string ihdr;
    putBigEndian(ihdr, width);
    putBigEndian(ihdr, height);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    std::string raw;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    for (std::size_t at = 0; at < rgb.size(); at += rowBytes) raw += '\0' + rgb.substr(at, rowBytes);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize)) +
           pngChunk("IEND", "");
}

// A 24-bit BMP header claiming width x height, followed by the given pixel bytes.
inline std::string bmpFile(std::int32_t width, std::int32_t height, const std::string& pixels) {
    std::string out = "BM";
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(static_cast<std::uint32_t>(54 + pixels.size()));
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    out += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i) put32(0);
    return out + pixels;
}
