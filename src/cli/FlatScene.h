#pragma once

#include <ostream>
#include <string>
#include <vector>

class Scene;

// The loaded scene as the renderers see it, in JSON: the camera, background, global
// ambient, lights, and every object of the flattened root with its world matrix, shape,
// material, texture and mesh file. Converters to other renderers read this instead of
// parsing scene files a second time. Non-finite numbers are written NaN, Infinity and
// -Infinity; names that are not UTF-8 have their stray bytes replaced by U+FFFD.
void writeFlatScene(std::ostream& out, const Scene& scene, const std::string& sceneName);

// `lab-render flatten SCENE.sc`, args being those after "flatten": the flattened scene
// on standard output. Returns 0 written, 1 the scene did not load or the output could
// not be written, 2 bad arguments.
int runFlatten(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string flattenUsageText();
