/*
 * Turns text or pixels held in a test into files on disk. Scene text goes through a scratch file
 * because the scene loads from a path; the file is removed after the load, whether it worked or
 * not. The default name is shared, so each call overwrites the file of the one before.
 */
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "scene/Scene.h"

// Writes scene text to a scratch file and loads it.
inline std::string writeSceneFile(const std::string& text, const std::string& name = "fixture.sc") {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline bool loadText(Scene& scene, const std::string& text) {
    const std::string path = writeSceneFile(text);
    const bool ok = scene.load(path);
    std::remove(path.c_str());
    return ok;
}

// A tiny uncompressed 24-bit BMP, rows given top first.
inline void writeBmp(const std::string& path, int w, int h, const unsigned char* rgbTopFirst) {
    // Rows are padded to a multiple of 4 bytes: w = 3 needs 9 and takes 12.
    const int rowBytes = (3 * w + 3) & ~3;
    const int size = 54 + rowBytes * h;
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&](int at, int value) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    header[26] = 1;
    header[28] = 24;
    put32(34, rowBytes * h);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), 54);
    for (int y = h - 1; y >= 0; --y) {  // BMP stores the bottom row first
        std::string row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = rgbTopFirst + 3 * (y * w + x);
            // BMP keeps blue first, so red and blue swap places.
            row[3 * x] = static_cast<char>(p[2]);
            row[3 * x + 1] = static_cast<char>(p[1]);
            row[3 * x + 2] = static_cast<char>(p[0]);
        }
        out.write(row.data(), rowBytes);
    }
}
