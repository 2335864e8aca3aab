#pragma once

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "scene/Scene.h"

// Writes a scene file into the test's scratch folder and loads it.
inline void loadSceneText(Scene& scene, const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name + ".sc";
    std::ofstream(path) << text;
    ASSERT_TRUE(scene.load(path)) << scene.getErrorMessage();
}

// The byte at channel c of pixel (x, y), row 0 at the bottom.
inline unsigned char byteAt(const std::vector<unsigned char>& image, int width, int x, int y, int c) {
    return image[3 * (static_cast<size_t>(y) * width + x) + c];
}
