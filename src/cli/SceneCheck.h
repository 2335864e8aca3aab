#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class Scene;

// Loads a scene for lab-render. False with one line for standard error in
// error: "FILE:LINE:COLUMN: MESSAGE" as compilers write it, so editors can jump
// there, or "FILE: REASON" for a folder, an unreadable file or a missing root.
// A refused texture adds a second line in the same form with the reader's reason.
bool loadSceneFile(Scene& scene, const std::string& path, std::string& error);

// "PNG", "JPEG" or "BMP" when the file's first bytes are those of such a
// picture, else nullptr: a picture chosen as a scene is named as one.
const char* pictureFormatOf(const unsigned char* bytes, std::size_t size);

// Whether the arguments ask for "--check" instead of a render.
bool isSceneCheck(const std::vector<std::string>& args);

// lab-render --check SCENE...: loads each file and prints "FILE: ok" on out or
// its error on err, rendering nothing. Returns 0 when all loaded, 1 when any
// failed, 2 for bad arguments.
int runSceneCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
