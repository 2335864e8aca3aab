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

// A reason's "working folder "PATH"" as the status shows it: a long PATH by its last
// folder ("…/build"), so the sentence fits the status's lines wherever the program runs;
// the copied text and the tooltip keep it whole.
inline std::string withShortWorkingFolder(const std::string& reason) {
    const std::string lead = "the working folder \"";
    const std::size_t start = reason.find(lead);
    if (start == std::string::npos) return reason;
    const std::size_t from = start + lead.size();
    const std::size_t end = reason.find('"', from);
    if (end == std::string::npos || end - from <= 12) return reason;
    const std::string folder = reason.substr(from, end - from);
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash + 1 >= folder.size()) return reason;
    return reason.substr(0, from) + "\xE2\x80\xA6/" + folder.substr(slash + 1) + reason.substr(end);  // …
}

// What the status shows of it in its few lines: the file's base name, and a failed load's place
// right after it, so neither a long path nor a long message hides where to look. For a refused
// file the reader's reason (missing, which folder was searched, cut short), which names the
// file, stands in for the message, so it shows without scrolling; the full text keeps both.
inline std::string sceneLoadStatusShown(const Scene& scene, const std::string& fileName) {
    const std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    if (scene.isLoaded() || scene.getErrorLine() <= 0) return sceneLoadStatus(scene, base);
    const std::string why = scene.getErrorDetail().empty() ? scene.getErrorMessage()
                                                           : withShortWorkingFolder(scene.getErrorDetail());
    return "Error loading scene file: \"" + base + "\" at line " + std::to_string(scene.getErrorLine()) +
           ", column " + std::to_string(scene.getErrorColumn()) + ":\n" + why;
}
