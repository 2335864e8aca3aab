#pragma once

#include <string>

#include "scene/Scene.h"

// The status text after a scene load, shared by the scene modes. The parser's
// message goes on its own line below the file name, the reason a texture was
// refused on the next, and where it stopped on the line after that.
inline std::string sceneLoadStatus(const Scene& scene, const std::string& fileName) {
    if (scene.isLoaded()) return "Scene file: \"" + fileName + "\" loaded succesfully.";
    std::string text = "Error loading scene file: \"" + fileName + "\":\n" + scene.getErrorMessage();
    if (!scene.getErrorDetail().empty()) text += "\n" + scene.getErrorDetail();
    if (scene.getErrorLine() > 0)
        text += "\nat line " + std::to_string(scene.getErrorLine()) + ", column " +
                std::to_string(scene.getErrorColumn());
    return text;
}

// What the status shows of it in its few lines: the file's base name, and a failed load's place
// right after it, so neither a long path nor a long message hides where to look. For a refused
// file the reader's reason (missing, which folder was searched, cut short), which names the
// file, stands in for the message, so it shows without scrolling; the full text keeps both.
inline std::string sceneLoadStatusShown(const Scene& scene, const std::string& fileName) {
    const std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    if (scene.isLoaded() || scene.getErrorLine() <= 0) return sceneLoadStatus(scene, base);
    const std::string why = scene.getErrorDetail().empty() ? scene.getErrorMessage() : scene.getErrorDetail();
    return "Error loading scene file: \"" + base + "\" at line " + std::to_string(scene.getErrorLine()) +
           ", column " + std::to_string(scene.getErrorColumn()) + ":\n" + why;
}
