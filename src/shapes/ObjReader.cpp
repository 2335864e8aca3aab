/*
 * Turns OBJ text into an indexed triangle mesh. One pass over the lines gathers positions, texture
 * coordinates and normals in separate lists and cuts each face into triangles of corners. A second
 * step turns corners into mesh vertices, because a mesh vertex has one index where an OBJ corner
 * has up to three. finishMesh then decides whether the result stands, and normals are averaged
 * when none were kept from the file.
 */
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "shapes/MeshFileChecks.h"
#include "shapes/MeshReader.h"

namespace {

// One corner of an OBJ face: positions, texture coordinates and normals
// numbered from 0, or absent.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
struct Corner {
    std::uint32_t v, t, n;
    bool operator==(const Corner& o) const { return v == o.v && t == o.t && n == o.n; }
};
struct CornerHash {
    // Carries in a product only move upwards, so the final shift folds high bits back into the low
    // ones. Overflow wraps, as unsigned arithmetic defines.
    std::size_t operator()(const Corner& c) const {
        std::uint64_t h = c.v;
        h = h * 0x9E3779B97F4A7C15ull ^ c.t;
        h = h * 0x9E3779B97F4A7C15ull ^ c.n;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// An OBJ index into a list of `count` entries read so far: 1-based, or negative from the end.
bool resolve(std::string_view w, std::size_t count, std::uint32_t& out) {
    long long i = 0;
    if (!toIndex(w, i) || i == 0) return false;
    const long long n = static_cast<long long>(count);
    // With five entries, -1 becomes 5 and is stored as 4, while -6 becomes 0 and is refused below.
    if (i < 0) i += n + 1;
    if (i < 1 || i > n) return false;
    out = static_cast<std::uint32_t>(i - 1);
    return true;
}

}  // namespace

// The error returns use the comma operator: the message is assigned first, then false is returned.
bool readObj(std::string_view text, MeshData& mesh, std::string& error) {
    mesh = MeshData();
    std::vector<float> positions, uvs, normals;
    std::vector<Corner> corners;  // three per triangle
    bool allUv = true, allNormal = true, anyExtra = false;
    std::size_t lineNumber = 0;
    std::vector<Corner> face;
    std::vector<std::uint32_t> facePositions, cut;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        ++lineNumber;
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        // The last line may lack a newline; it then runs to the end of the text.
        if (!eol) eol = end;
        Line line{p, eol};
        p = eol == end ? end : eol + 1;
        const std::string_view key = line.word();
        if (key == "v" || key == "vn") {
            std::vector<float>& list = key == "v" ? positions : normals;
            if (list.size() / 3 >= MeshData::maxVertices)
                return error = "more than " + std::to_string(MeshData::maxVertices) + " vertices", false;
            for (int a = 0; a < 3; ++a) {
                float x;
                if (!toFloat(line.word(), x))
                    return error = lineError(lineNumber, "expected three numbers"), false;
                list.push_back(x);
            }
        } else if (key == "vt") {
            if (uvs.size() / 2 >= MeshData::maxVertices)
                return error = "more than " + std::to_string(MeshData::maxVertices) + " vertices", false;
            // Missing coordinates stay 0, so "vt 0.5" gives (0.5, 0).
            float uv[2] = {0, 0};
            for (float& x : uv) {
                const std::string_view w = line.word();
                if (w.empty()) break;
                if (!toFloat(w, x)) return error = lineError(lineNumber, "expected a number"), false;
            }
            uvs.push_back(uv[0]);
            uvs.push_back(uv[1]);
        } else if (key == "f") {
            face.clear();
            while (!line.atEnd()) {
                const std::string_view w = line.word();
                Corner c{kNone, kNone, kNone};
                const std::size_t s1 = w.find('/');
                // In "7//3" the middle part is empty, so t stays kNone while 3 is resolved as the
                // normal.
                const std::string_view vw = w.substr(0, s1);
                if (!resolve(vw, positions.size() / 3, c.v))
                    return error = lineError(lineNumber, "vertex index out of range or not a number"), false;
                if (s1 != std::string_view::npos) {
                    const std::string_view rest = w.substr(s1 + 1);
                    const std::size_t s2 = rest.find('/');
                    const std::string_view tw = rest.substr(0, s2);
                    if (!tw.empty() && !resolve(tw, uvs.size() / 2, c.t))
                        return error = lineError(lineNumber, "texture index out of range or not a number"),
                               false;
                    if (s2 != std::string_view::npos &&
                        !resolve(rest.substr(s2 + 1), normals.size() / 3, c.n))
                        return error = lineError(lineNumber, "normal index out of range or not a number"),
                               false;
                }
                // One corner without a texture coordinate or normal is enough to drop that kind of
                // data for the whole mesh.
                allUv = allUv && c.t != kNone;
                allNormal = allNormal && c.n != kNone;
                anyExtra = anyExtra || c.t != kNone || c.n != kNone;
                face.push_back(c);
            }
            if (face.size() < 3) return error = lineError(lineNumber, "a face needs three vertices"), false;
            // A polygon of n corners makes n - 2 triangles, so a quad adds 2; the test above keeps
            // n - 2 positive.
            if (corners.size() / 3 + face.size() - 2 > MeshData::maxTriangles)
                return error = "more than " + std::to_string(MeshData::maxTriangles) + " triangles", false;
            facePositions.clear();
            for (const Corner& c : face) facePositions.push_back(c.v);
            cut.clear();
            triangulatePolygon(positions, facePositions, cut);
            // cut holds places within the face, not vertex numbers, so each corner keeps its
            // texture and normal indices.
            for (std::uint32_t k : cut) corners.push_back(face[k]);
        }
    }

    // Faces of plain position indices use the positions as they are; otherwise
    // each distinct corner becomes one vertex.
    const bool keepUv = allUv && !uvs.empty() && !corners.empty();
    const bool keepNormal = allNormal && !normals.empty() && !corners.empty();
    std::vector<std::uint32_t> positionOf;
    mesh.triangles.reserve(corners.size());
    if (!anyExtra) {
        // Positions that no face uses stay in the mesh here; the other branch copies only those a
        // corner refers to.
        mesh.positions = std::move(positions);
        for (const Corner& c : corners) mesh.triangles.push_back(c.v);
    } else {
        std::unordered_map<Corner, std::uint32_t, CornerHash> index;
        index.reserve(corners.size() / 2);
        for (Corner c : corners) {
            // Dropped parts are cleared before the lookup, so corners that differ only in them
            // merge into one vertex.
            if (!keepUv) c.t = kNone;
            if (!keepNormal) c.n = kNone;
            // positionOf grows by one per new vertex, so its size is the next free number. For a
            // corner already seen, emplace changes nothing and returns the entry with its earlier
            // number.
            const auto found = index.emplace(c, static_cast<std::uint32_t>(positionOf.size()));
            if (found.second) {
                positionOf.push_back(c.v);
                for (int a = 0; a < 3; ++a) mesh.positions.push_back(positions[3 * c.v + a]);
                if (keepUv)
                    for (int a = 0; a < 2; ++a) mesh.uvs.push_back(uvs[2 * c.t + a]);
                if (keepNormal)
                    for (int a = 0; a < 3; ++a) mesh.normals.push_back(normals[3 * c.n + a]);
            }
            mesh.triangles.push_back(found.first->second);
        }
    }
    if (!finishMesh(mesh, error)) return false;
    // positionOf tells which file position each split vertex came from; it is empty when the
    // positions were used as they are.
    if (!mesh.hasNormals()) averageNormals(mesh, positionOf);
    return true;
}
