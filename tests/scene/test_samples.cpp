/*
 * Loads the sample scenes of the data folder with the real parser and checks that they are
 * complete and that together they show the whole language. A directory listing supplies the names,
 * so a new .sc file is covered without a change here. The textured scene and the cow scene get a
 * closer look at their pixels and mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace {

// The tests run from a build folder beside data/, like the program.
const std::string kSceneDir = "../data/scenes/";

std::vector<std::string> sampleScenes() {
    std::vector<std::string> names;
    // The iterator throws if the folder does not exist, and its order is unspecified, so callers
    // search the result instead of relying on positions.
    for (const auto& entry : std::filesystem::directory_iterator(kSceneDir)) {
        if (entry.path().extension() == ".sc") names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(SampleScenes, EveryOneLoadsWithItsObjectsAndLights) {
    const std::vector<std::string> names = sampleScenes();
    // Without these fixed names an empty folder would pass, because the loop below would run zero
    // times.
    for (const char* expected : {"quillon.sc", "lights.sc", "hierarchy.sc", "mirror.sc", "glass.sc",
                                 "textures.sc", "cow.sc", "room.sc"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
    for (const std::string& name : names) {
        Scene scene;
        EXPECT_TRUE(scene.load(kSceneDir + name)) << name << ": " << scene.getErrorMessage();
        EXPECT_FALSE(scene.getLights().empty()) << name;
        // This has to be an ASSERT because the next line dereferences the pointer. It ends the
        // whole test, so the names after a failing one are not checked.
        ASSERT_NE(scene.findSubgraph("root"), nullptr) << name;
        EXPECT_GT(scene.findSubgraph("root")->size(), 2u) << name;
    }
}

TEST(SampleScenes, TogetherTheyUseEveryWordOfTheLanguage) {
    std::set<std::string> missing = {
        "background", "camera",   "light",       "mastersubgraph", "color",    "eye",      "look",
        "focus",      "up",       "angle",       "near-far",       "type",     "point",    "directional",
        "spotlight",  "position", "direction",   "function",       "aperture", "exponent", "ambient",
        "trans",      "rotate",   "translate",   "scale",          "matrixRC", "matrixCR", "object",
        "subgraph",   "cube",     "cylinder",    "cone",           "sphere",   "cow",      "diffuse",
        "specular",   "reflect",  "transparent", "emit",           "shine",    "ior",      "texture",
        "gltf"};
    std::set<std::string> textureKinds;
    for (const std::string& name : sampleScenes()) {
        std::ifstream in(kSceneDir + name);
        std::string token;
        // Extraction splits at white space only, so a word is struck off only where it stands
        // apart: "sphere [" counts, "sphere[" does not.
        while (in >> token) {
            missing.erase(token);
            // Keeps the last four characters, so wood.png gives .png. The size check matters
            // because size() - 4 would wrap around for a shorter token and substr would throw.
            if (token.size() > 4) textureKinds.insert(token.substr(token.size() - 4));
        }
    }
    // The message is evaluated only on failure, when the set holds at least one word for begin()
    // to point at.
    EXPECT_TRUE(missing.empty()) << "unused: " << *missing.begin();
    for (const char* kind : {".bmp", ".jpg", ".png"}) EXPECT_EQ(textureKinds.count(kind), 1u) << kind;
}

TEST(SampleScenes, TexturesOfTheTexturedSceneAreLoaded) {
    Scene scene;
    ASSERT_TRUE(scene.load(kSceneDir + "textures.sc")) << scene.getErrorMessage();
    EXPECT_GE(scene.textureCount(), 5u);
    for (std::size_t i = 0; i < scene.findSubgraph("root")->size(); ++i) {
        const SceneObject& object = *scene.findSubgraph("root")->node(i)->object;
        if (!object.texture) continue;
        // Three entries per pixel without row padding: an image of 4 by 2 must hold 24.
        EXPECT_EQ(object.texture->pixels.size(), 3u * object.texture->width * object.texture->height);
    }
}

TEST(SampleScenes, TheCowSceneHasACowWithAMesh) {
    Scene scene;
    ASSERT_TRUE(scene.load(kSceneDir + "cow.sc")) << scene.getErrorMessage();
    ASSERT_TRUE(scene.hasCow());
    // The cow has to be the second node of cow.sc. The bound tells the real model from the empty
    // mesh that a missing model file gives.
    EXPECT_GT(scene.findSubgraph("root")->node(1)->object->shape->triangleCount(), 1000u);
}

}  // namespace
