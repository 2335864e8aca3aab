#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A scratch folder removed with its contents at the end of the test.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/lab-render-test.XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

inline std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A small scene with every shading path of the tracers: shadows from point,
// spot and directional lights, a mirror, a glass sphere seen through, and an
// emitting sphere so the path tracer has light.
inline const char* const kTestScene = R"(
camera [ eye 0 3 6 focus 0 0 0 up 0 1 0 angle 45 ]
background [ color 0.2 0.4 0.6 ]
light [ type point position 3 5 4 color 0.8 0.8 0.8 function 1 0.05 0 ]
light [ type spotlight position -3 4 0 direction 0.6 -0.8 0 color 0.5 0.4 0.3 aperture 30 exponent 2 ]
light [ type directional direction -0.3 1 0.2 color 0.2 0.2 0.25 ]
mastersubgraph root [
  trans [ translate 0 -0.6 0 scale 8 0.2 8
          object cube [ ambient 0.1 0.1 0.1 diffuse 0.7 0.7 0.6 reflect 0.2 0.2 0.2 ] ]
  trans [ translate -1 0 0 object sphere [ diffuse 0.9 0.2 0.2 specular 0.8 0.8 0.8 shine 30 reflect 0.5 0.5 0.5 ] ]
  trans [ translate 0.3 0.2 1.2 object sphere [ diffuse 0.05 0.05 0.05 transparent 0.9 0.9 0.9 ior 1.5 ] ]
  trans [ translate 1.2 0 -0.5 object cone [ diffuse 0.2 0.8 0.2 specular 0.5 0.5 0.5 shine 10 ] ]
  trans [ translate 0 0 -1.5 object cylinder [ diffuse 0.2 0.3 0.9 ] ]
  trans [ translate 0 2 -1 scale 1.5 0.3 1.5 object sphere [ emit 1 1 0.9 ] ]
]
)";
