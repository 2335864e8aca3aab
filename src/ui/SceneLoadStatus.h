#pragma once

#include <string>

// The status text after a scene load, shared by the scene viewing modes. The
// parser's message goes on its own line below the file name.
inline std::string sceneLoadStatus(bool loaded, const std::string& fileName, const std::string& error) {
    if (loaded) return "Scene file: \"" + fileName + "\" loaded succesfully.";
    return "Error loading scene file: \"" + fileName + "\":\n" + error;
}
