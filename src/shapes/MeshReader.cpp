#include "shapes/MeshReader.h"

#include "files/RegularFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A cursor over one line of text.
struct Line {
    const char* p;
    const char* end;

    void skipSpace() {
        while (p < end && isSpace(*p)) ++p;
    }
    std::string_view word() {
        skipSpace();
        const char* start = p;
        while (p < end && !isSpace(*p)) ++p;
        return {start, static_cast<std::size_t>(p - start)};
    }
    bool atEnd() {
        skipSpace();
        return p == end;
    }
};

// A whole word as a number; "nan" and "inf" read as such and are refused later.
bool toFloat(std::string_view w, float& out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond float's range: infinite, or zero for tiny magnitudes.
        double d = 0;
        const auto rd = std::from_chars(w.data(), w.data() + w.size(), d);
        if (rd.ptr != w.data() + w.size()) return false;
        out = static_cast<float>(d);
        return true;
    }
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool toDouble(std::string_view w, double& out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool toIndex(std::string_view w, long long& out) {
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

std::string lineError(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// One corner of an OBJ face: positions, texture coordinates and normals
// numbered from 0, or absent.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
struct Corner {
    std::uint32_t v, t, n;
    bool operator==(const Corner& o) const { return v == o.v && t == o.t && n == o.n; }
};
struct CornerHash {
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
    if (i < 0) i += n + 1;
    if (i < 1 || i > n) return false;
    out = static_cast<std::uint32_t>(i - 1);
    return true;
}

}  // namespace

bool readObj(std::string_view text, MeshData& mesh, std::string& error) {
    mesh = MeshData();
    std::vector<float> positions, uvs, normals;
    std::vector<Corner> corners;  // three per triangle
    bool allUv = true, allNormal = true, anyExtra = false;
    std::size_t lineNumber = 0;
    std::vector<Corner> face;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        ++lineNumber;
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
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
                allUv = allUv && c.t != kNone;
                allNormal = allNormal && c.n != kNone;
                anyExtra = anyExtra || c.t != kNone || c.n != kNone;
                face.push_back(c);
            }
            if (face.size() < 3) return error = lineError(lineNumber, "a face needs three vertices"), false;
            if (corners.size() / 3 + face.size() - 2 > MeshData::maxTriangles)
                return error = "more than " + std::to_string(MeshData::maxTriangles) + " triangles", false;
            for (std::size_t k = 1; k + 1 < face.size(); ++k) {
                corners.push_back(face[0]);
                corners.push_back(face[k]);
                corners.push_back(face[k + 1]);
            }
        }
    }

    // Faces of plain position indices use the positions as they are; otherwise
    // each distinct corner becomes one vertex.
    const bool keepUv = allUv && !uvs.empty() && !corners.empty();
    const bool keepNormal = allNormal && !normals.empty() && !corners.empty();
    std::vector<std::uint32_t> positionOf;
    mesh.triangles.reserve(corners.size());
    if (!anyExtra) {
        mesh.positions = std::move(positions);
        for (const Corner& c : corners) mesh.triangles.push_back(c.v);
    } else {
        std::unordered_map<Corner, std::uint32_t, CornerHash> index;
        index.reserve(corners.size() / 2);
        for (Corner c : corners) {
            if (!keepUv) c.t = kNone;
            if (!keepNormal) c.n = kNone;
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
    if (!mesh.hasNormals()) averageNormals(mesh, positionOf);
    return true;
}

namespace {

enum class PlyType { int8, uint8, int16, uint16, int32, uint32, float32, float64, none };

PlyType plyType(std::string_view name) {
    if (name == "char" || name == "int8") return PlyType::int8;
    if (name == "uchar" || name == "uint8") return PlyType::uint8;
    if (name == "short" || name == "int16") return PlyType::int16;
    if (name == "ushort" || name == "uint16") return PlyType::uint16;
    if (name == "int" || name == "int32") return PlyType::int32;
    if (name == "uint" || name == "uint32") return PlyType::uint32;
    if (name == "float" || name == "float32") return PlyType::float32;
    if (name == "double" || name == "float64") return PlyType::float64;
    return PlyType::none;
}

std::size_t plySize(PlyType t) {
    switch (t) {
        case PlyType::int8:
        case PlyType::uint8:
            return 1;
        case PlyType::int16:
        case PlyType::uint16:
            return 2;
        case PlyType::int32:
        case PlyType::uint32:
        case PlyType::float32:
            return 4;
        case PlyType::float64:
            return 8;
        case PlyType::none:
            break;
    }
    return 0;
}

struct PlyProperty {
    std::string name;
    PlyType type = PlyType::none;
    PlyType countType = PlyType::none;  // set for a list
};

struct PlyElement {
    std::string name;
    std::uint64_t count = 0;
    std::vector<PlyProperty> properties;
};

// The body of a PLY file: values one after another, as text or as bytes.
class PlyBody {
public:
    enum class Format { ascii, little, big };
    PlyBody(const char* p, const char* end, Format format) : p_(p), end_(end), format_(format) {}

    // The next value converted to double (every PLY type fits exactly); false at the end of the data.
    bool value(PlyType type, double& out) {
        if (format_ == Format::ascii) {
            while (p_ < end_ && (isSpace(*p_) || *p_ == '\n')) ++p_;
            const char* start = p_;
            while (p_ < end_ && !isSpace(*p_) && *p_ != '\n') ++p_;
            if (start == p_) return false;
            return toDouble({start, static_cast<std::size_t>(p_ - start)}, out);
        }
        const std::size_t size = plySize(type);
        if (static_cast<std::size_t>(end_ - p_) < size) return false;
        unsigned char b[8];
        std::memcpy(b, p_, size);
        p_ += size;
        if (bigEndianData() != hostBigEndian())
            for (std::size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
        switch (type) {
            case PlyType::int8:
                out = static_cast<std::int8_t>(b[0]);
                break;
            case PlyType::uint8:
                out = b[0];
                break;
            case PlyType::int16:
                out = load<std::int16_t>(b);
                break;
            case PlyType::uint16:
                out = load<std::uint16_t>(b);
                break;
            case PlyType::int32:
                out = load<std::int32_t>(b);
                break;
            case PlyType::uint32:
                out = load<std::uint32_t>(b);
                break;
            case PlyType::float32:
                out = load<float>(b);
                break;
            case PlyType::float64:
                out = load<double>(b);
                break;
            case PlyType::none:
                return false;
        }
        return true;
    }
    bool binary() const { return format_ != Format::ascii; }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

private:
    template <typename T>
    static T load(const unsigned char* b) {
        T v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }
    bool bigEndianData() const { return format_ == Format::big; }
    static bool hostBigEndian() {
        const std::uint16_t one = 1;
        unsigned char first;
        std::memcpy(&first, &one, 1);
        return first == 0;
    }

    const char* p_;
    const char* end_;
    Format format_;
};

bool tooMany(std::uint64_t count, std::size_t limit, const char* what, std::string& error) {
    if (count <= limit) return false;
    error = "more than " + std::to_string(limit) + " " + what;
    return true;
}

}  // namespace

bool readPly(std::string_view bytes, MeshData& mesh, std::string& error) {
    mesh = MeshData();
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::vector<PlyElement> elements;
    PlyBody::Format format = PlyBody::Format::ascii;
    bool formatSeen = false, ended = false;
    for (std::size_t lineNumber = 1; !ended; ++lineNumber) {
        if (p == end) return error = "the header has no end_header line", false;
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!eol) eol = end;
        Line line{p, eol};
        p = eol == end ? end : eol + 1;
        const std::string_view key = line.word();
        if (lineNumber == 1) {
            if (key != "ply" || !line.atEnd()) return error = "not a PLY file", false;
        } else if (key == "format") {
            const std::string_view f = line.word();
            if (f == "ascii") {
                format = PlyBody::Format::ascii;
            } else if (f == "binary_little_endian") {
                format = PlyBody::Format::little;
            } else if (f == "binary_big_endian") {
                format = PlyBody::Format::big;
            } else {
                return error = lineError(lineNumber, "unknown format"), false;
            }
            formatSeen = true;
        } else if (key == "element") {
            PlyElement e;
            e.name = std::string(line.word());
            long long count = -1;
            if (!toIndex(line.word(), count) || count < 0)
                return error = lineError(lineNumber, "an element needs a name and a count"), false;
            e.count = static_cast<std::uint64_t>(count);
            elements.push_back(std::move(e));
        } else if (key == "property") {
            if (elements.empty())
                return error = lineError(lineNumber, "a property before any element"), false;
            PlyProperty prop;
            std::string_view t = line.word();
            if (t == "list") {
                prop.countType = plyType(line.word());
                t = line.word();
                if (prop.countType == PlyType::none || prop.countType == PlyType::float32 ||
                    prop.countType == PlyType::float64)
                    return error = lineError(lineNumber, "unknown list count type"), false;
            }
            prop.type = plyType(t);
            prop.name = std::string(line.word());
            if (prop.type == PlyType::none || prop.name.empty())
                return error = lineError(lineNumber, "unknown property type"), false;
            elements.back().properties.push_back(std::move(prop));
        } else if (key == "end_header") {
            ended = true;
        } else if (key != "comment" && key != "obj_info" && !key.empty()) {
            return error = lineError(lineNumber, "unknown header line"), false;
        }
    }
    if (!formatSeen) return error = "the header names no format", false;

    PlyBody body(p, end, format);
    bool sawVertices = false, sawFaces = false;
    std::size_t vertexCount = 0;
    for (const PlyElement& e : elements) {
        const bool vertices = e.name == "vertex" && !sawVertices;
        const bool faces = e.name == "face" && !sawFaces;
        int x = -1, y = -1, z = -1, nx = -1, ny = -1, nz = -1, u = -1, v = -1, list = -1;
        std::size_t fixedSize = 0;
        bool hasList = false;
        for (std::size_t i = 0; i < e.properties.size(); ++i) {
            const PlyProperty& prop = e.properties[i];
            const int k = static_cast<int>(i);
            if (prop.countType != PlyType::none) {
                hasList = true;
                if (faces && (prop.name == "vertex_indices" || prop.name == "vertex_index")) list = k;
                continue;
            }
            fixedSize += plySize(prop.type);
            const std::string& n = prop.name;
            int* slot = n == "x"                                     ? &x
                        : n == "y"                                   ? &y
                        : n == "z"                                   ? &z
                        : n == "nx"                                  ? &nx
                        : n == "ny"                                  ? &ny
                        : n == "nz"                                  ? &nz
                        : (n == "u" || n == "s" || n == "texture_u") ? &u
                        : (n == "v" || n == "t" || n == "texture_v") ? &v
                                                                     : nullptr;
            if (slot && *slot < 0) *slot = k;
        }
        // Each element takes at least this many bytes (a list at least its count):
        // a header claiming more than the file holds is refused before any allocation.
        std::uint64_t least = fixedSize;
        for (const PlyProperty& prop : e.properties)
            if (prop.countType != PlyType::none) least += plySize(prop.countType);
        if (!body.binary()) least = 2 * e.properties.size();  // a digit and a space per value
        if (least > 0 && e.count > body.remaining() / least)
            return error = "the file ends before its " + std::to_string(e.count) + " " + e.name + " elements",
                   false;
        if (vertices) {
            sawVertices = true;
            if (x < 0 || y < 0 || z < 0) return error = "the vertex element has no x, y and z", false;
            if (hasList) return error = "the vertex element has a list property", false;
            if (tooMany(e.count, MeshData::maxVertices, "vertices", error)) return false;
            vertexCount = static_cast<std::size_t>(e.count);
            const bool normals = nx >= 0 && ny >= 0 && nz >= 0, uvs = u >= 0 && v >= 0;
            mesh.positions.resize(3 * vertexCount);
            if (normals) mesh.normals.resize(3 * vertexCount);
            if (uvs) mesh.uvs.resize(2 * vertexCount);
            std::vector<double> values(e.properties.size());
            for (std::size_t i = 0; i < vertexCount; ++i) {
                for (std::size_t k = 0; k < values.size(); ++k)
                    if (!body.value(e.properties[k].type, values[k]))
                        return error = "vertex " + std::to_string(i + 1) + " is cut short or not a number",
                               false;
                const int pos[3] = {x, y, z}, nor[3] = {nx, ny, nz}, tex[2] = {u, v};
                for (int a = 0; a < 3; ++a) mesh.positions[3 * i + a] = static_cast<float>(values[pos[a]]);
                if (normals)
                    for (int a = 0; a < 3; ++a) mesh.normals[3 * i + a] = static_cast<float>(values[nor[a]]);
                if (uvs)
                    for (int a = 0; a < 2; ++a) mesh.uvs[2 * i + a] = static_cast<float>(values[tex[a]]);
            }
            continue;
        }
        if (faces) {
            sawFaces = true;
            if (list < 0) return error = "the face element has no vertex_indices list", false;
            if (tooMany(e.count, MeshData::maxTriangles, "triangles", error)) return false;
            mesh.triangles.reserve(3 * static_cast<std::size_t>(e.count));
        }
        // Faces, and elements this reader skips value by value.
        if (e.properties.empty()) continue;
        std::vector<std::uint32_t> polygon;
        for (std::uint64_t i = 0; i < e.count; ++i) {
            const auto where = [&] { return e.name + " " + std::to_string(i + 1); };
            for (std::size_t k = 0; k < e.properties.size(); ++k) {
                const PlyProperty& prop = e.properties[k];
                double value = 0;
                if (prop.countType == PlyType::none) {
                    if (!body.value(prop.type, value))
                        return error = where() + " is cut short or not a number", false;
                    continue;
                }
                double count = 0;
                if (!body.value(prop.countType, count) || count < 0 || count != std::floor(count))
                    return error = where() + " is cut short or has a bad list length", false;
                const std::size_t least = body.binary() ? plySize(prop.type) : 2;
                // Whole values only: a list cannot hold more of them than the bytes left.
                const std::size_t room = body.remaining() / least;
                if (count > static_cast<double>(room))
                    return error = where() + " is cut short or has a bad list length", false;
                const bool indices = faces && static_cast<int>(k) == list;
                if (indices) polygon.clear();
                for (double j = 0; j < count; ++j) {
                    if (!body.value(prop.type, value))
                        return error = where() + " is cut short or not a number", false;
                    if (!indices) continue;
                    if (!(value >= 0 && value < static_cast<double>(vertexCount)) ||
                        value != std::floor(value))
                        return error = where() + " uses a vertex that does not exist", false;
                    polygon.push_back(static_cast<std::uint32_t>(value));
                }
                if (!indices) continue;
                if (polygon.size() < 3) return error = where() + " has fewer than three vertices", false;
                if (mesh.triangles.size() / 3 + polygon.size() - 2 > MeshData::maxTriangles)
                    return error = "more than " + std::to_string(MeshData::maxTriangles) + " triangles",
                           false;
                for (std::size_t c = 1; c + 1 < polygon.size(); ++c) {
                    mesh.triangles.push_back(polygon[0]);
                    mesh.triangles.push_back(polygon[c]);
                    mesh.triangles.push_back(polygon[c + 1]);
                }
            }
        }
    }
    if (!sawVertices) return error = "the file has no vertex element", false;
    if (!finishMesh(mesh, error)) return false;
    if (!mesh.hasNormals()) averageNormals(mesh);
    return true;
}

bool readMeshFile(const std::string& path, MeshData& mesh, std::string& error) {
    const std::string extension = path.size() < 4 ? path : path.substr(path.size() - 4);
    if (extension != ".obj" && extension != ".ply") return error = "not an .obj or .ply file", false;
    std::string bytes;
    if (!readRegularFile(path, maxMeshFileBytes, bytes, error)) return false;
    return extension == ".obj" ? readObj(bytes, mesh, error) : readPly(bytes, mesh, error);
}
