#include "shapes/Cow.h"

#include <fstream>

#include "paths/DataPaths.h"
Cow::Cow() : Cow(readableDataPath(defaultPath).c_str()) {}

Cow::Cow(const char* path) {
    std::ifstream in(path);
    if (!in.good()) return;
    Point3 p, q, r;
    // A triangle counts only when all nine numbers were read.
    while (in >> p.x >> p.y >> p.z >> q.x >> q.y >> q.z >> r.x >> r.y >> r.z) addTriangle(p, q, r);
    for (Point3& v : vertices) v *= 0.2;
    addFaceNormals();
}
