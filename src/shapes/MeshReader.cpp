/*
 * Chooses the reader by extension before touching the file, so an unsupported name costs no read;
 * the match is case-sensitive, and ".OBJ" is refused.
 */
#include "shapes/MeshReader.h"

#include "files/RegularFile.h"

bool readMeshFile(const std::string& path, MeshData& mesh, std::string& error) {
    const std::string extension = path.size() < 4 ? path : path.substr(path.size() - 4);
    if (extension != ".obj" && extension != ".ply") return error = "not an .obj or .ply file", false;
    std::string bytes;
    if (!readRegularFile(path, maxMeshFileBytes, bytes, error)) return false;
    return extension == ".obj" ? readObj(bytes, mesh, error) : readPly(bytes, mesh, error);
}
