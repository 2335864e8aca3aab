/*
 * Reads the body of a PLY file, text or binary, into a triangle mesh. readPly takes the layout
 * from the header and walks the elements in file order, pulling each value through one PlyBody
 * cursor that hides the format and byte order. Since the body has no markers between values, even
 * unwanted properties and elements must be read to keep the cursor in step. Vertices have to come
 * before the faces that use them, as indices are checked against the vertex count known so far.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "shapes/MeshFileChecks.h"
#include "shapes/MeshReader.h"
#include "shapes/PlyHeader.h"

namespace {

// The body of a PLY file: values one after another, as text or as bytes.
class PlyBody {
public:
    // Only the pointers are kept, so the bytes must outlive this object.
    PlyBody(const char* p, const char* end, PlyFormat format) : p_(p), end_(end), format_(format) {}

    // The next value converted to double (every PLY type fits exactly); false at the end of the data.
    bool value(PlyType type, double& out) {
        // In text the declared type plays no part: a value runs to the next space or newline, and
        // line breaks mean no more than spaces do.
        if (format_ == PlyFormat::ascii) {
            while (p_ < end_ && (isSpace(*p_) || *p_ == '\n')) ++p_;
            const char* start = p_;
            while (p_ < end_ && !isSpace(*p_) && *p_ != '\n') ++p_;
            if (start == p_) return false;
            return toDouble({start, static_cast<std::size_t>(p_ - start)}, out);
        }
        const std::size_t size = plySize(type);
        // Checked before the copy, so a value cut off by the end of the data is never read in
        // part.
        if (static_cast<std::size_t>(end_ - p_) < size) return false;
        unsigned char b[8];
        std::memcpy(b, p_, size);
        p_ += size;
        // Bytes are reversed only when file and host disagree. The uint16 value 1 is 00 01 in a
        // big-endian file and becomes 01 00 on a little-endian host; single bytes need no swap.
        if (bigEndianData() != hostBigEndian())
            for (std::size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
        switch (type) {
            case PlyType::int8:
                // The cast restores the sign: byte 255 is -1 as int8 but 255 as uint8.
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
    bool binary() const { return format_ != PlyFormat::ascii; }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

private:
    template <typename T>
    static T load(const unsigned char* b) {
        // Copying the bytes avoids reading a T through a pointer of another type. T must be as
        // wide as plySize says for the case that calls this.
        T v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }
    bool bigEndianData() const { return format_ == PlyFormat::big; }
    static bool hostBigEndian() {
        // The first byte in memory of a two-byte 1 is 0 only when the high byte comes first.
        const std::uint16_t one = 1;
        unsigned char first;
        std::memcpy(&first, &one, 1);
        return first == 0;
    }

    // Moves only forward and never passes end_, so remaining() cannot go negative.
    const char* p_;
    const char* end_;
    PlyFormat format_;
};

}  // namespace

bool readPly(std::string_view bytes, MeshData& mesh, std::string& error) {
    mesh = MeshData();
    PlyHeader header;
    if (!readPlyHeader(bytes, header, error)) return false;
    const std::vector<PlyElement>& elements = header.elements;
    PlyBody body(bytes.data() + header.bodyOffset, bytes.data() + bytes.size(), header.format);
    bool sawVertices = false, sawFaces = false;
    std::size_t vertexCount = 0;
    for (const PlyElement& e : elements) {
        // Only the first element of each name feeds the mesh; a repeated one is read and dropped
        // like an unknown element.
        const bool vertices = e.name == "vertex" && !sawVertices;
        const bool faces = e.name == "face" && !sawFaces;
        // Places of the wanted properties within e.properties, with -1 for absent, so the file may
        // list them in any order and mix in others.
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
            // The first match wins: where both u and s are present, the earlier one is used.
            if (slot && *slot < 0) *slot = k;
        }
        // Each element takes at least this many bytes (a list at least its count):
        // a header claiming more than the file holds is refused before any allocation.
        std::uint64_t least = fixedSize;
        for (const PlyProperty& prop : e.properties)
            if (prop.countType != PlyType::none) least += plySize(prop.countType);
        if (!body.binary()) least = 2 * e.properties.size();  // a digit and a space per value
        // Dividing avoids the overflow that count times size could cause. With three floats per
        // vertex, least is 12, so 120 bytes left allow 10 vertices and a claim of 11 is refused.
        // An element without properties has least 0; it takes no data and must not be divided by.
        if (least > 0 && e.count > body.remaining() / least)
            return error = "the file ends before its " + std::to_string(e.count) + " " + e.name + " elements",
                   false;
        if (vertices) {
            sawVertices = true;
            if (x < 0 || y < 0 || z < 0) return error = "the vertex element has no x, y and z", false;
            if (hasList) return error = "the vertex element has a list property", false;
            // The limit comes before the count is converted to size_t and multiplied to size the
            // arrays.
            if (tooMany(e.count, MeshData::maxVertices, "vertices", error)) return false;
            vertexCount = static_cast<std::size_t>(e.count);
            // Normals need all three components and texture coordinates both; a partial set is
            // read but not stored.
            const bool normals = nx >= 0 && ny >= 0 && nz >= 0, uvs = u >= 0 && v >= 0;
            mesh.positions.resize(3 * vertexCount);
            if (normals) mesh.normals.resize(3 * vertexCount);
            if (uvs) mesh.uvs.resize(2 * vertexCount);
            // One vertex's values in file order, reused from row to row. All are read before any
            // is stored, since x, y and z can stand anywhere among them.
            std::vector<double> values(e.properties.size());
            for (std::size_t i = 0; i < vertexCount; ++i) {
                for (std::size_t k = 0; k < values.size(); ++k)
                    if (!body.value(e.properties[k].type, values[k]))
                        return error = "vertex " + std::to_string(i + 1) + " is cut short or not a number",
                               false;
                // nor and tex may hold -1 here; they are used only under the flags that rule this
                // out.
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
            // One triangle per face is only a starting size; larger polygons make the array grow.
            mesh.triangles.reserve(3 * static_cast<std::size_t>(e.count));
        }
        // Faces, and elements this reader skips value by value.
        if (e.properties.empty()) continue;
        std::vector<std::uint32_t> polygon, cut;
        for (std::uint64_t i = 0; i < e.count; ++i) {
            // Called only on failure, so the text is not built for each element; numbering starts
            // at 1.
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
                // The comparison with floor refuses fractions, and NaN too, since NaN equals
                // nothing.
                if (!body.value(prop.countType, count) || count < 0 || count != std::floor(count))
                    return error = where() + " is cut short or has a bad list length", false;
                // In text each item takes at least a separator and a digit. After the count in "3
                // 0 1 2", the six bytes left give room for exactly three.
                const std::size_t least = body.binary() ? plySize(prop.type) : 2;
                // Whole values only: a list cannot hold more of them than the bytes left.
                const std::size_t room = body.remaining() / least;
                if (count > static_cast<double>(room))
                    return error = where() + " is cut short or has a bad list length", false;
                // Other lists, and those of other elements, go through the same loop only to move
                // the cursor past them.
                const bool indices = faces && static_cast<int>(k) == list;
                if (indices) polygon.clear();
                for (double j = 0; j < count; ++j) {
                    if (!body.value(prop.type, value))
                        return error = where() + " is cut short or not a number", false;
                    if (!indices) continue;
                    // Written as a negated range test so that NaN fails as well. It must precede
                    // the conversion to uint32_t, which is undefined for values out of range.
                    // Before the vertex element is read vertexCount is 0, so no index passes.
                    if (!(value >= 0 && value < static_cast<double>(vertexCount)) ||
                        value != std::floor(value))
                        return error = where() + " uses a vertex that does not exist", false;
                    polygon.push_back(static_cast<std::uint32_t>(value));
                }
                if (!indices) continue;
                if (polygon.size() < 3) return error = where() + " has fewer than three vertices", false;
                // A polygon of n corners makes n - 2 triangles: with 10 stored, a quad brings the
                // total to 12.
                if (mesh.triangles.size() / 3 + polygon.size() - 2 > MeshData::maxTriangles)
                    return error = "more than " + std::to_string(MeshData::maxTriangles) + " triangles",
                           false;
                cut.clear();
                triangulatePolygon(mesh.positions, polygon, cut);
                // cut holds places within the polygon. For the polygon 4 5 7 6, a cut of 0 1 2 0 2
                // 3 stores 4 5 7 and 4 7 6.
                for (std::uint32_t k : cut) mesh.triangles.push_back(polygon[k]);
            }
        }
    }
    // A missing face element is not refused here; finishMesh gets the mesh without triangles.
    if (!sawVertices) return error = "the file has no vertex element", false;
    if (!finishMesh(mesh, error)) return false;
    // Normals from the file take precedence. No position map is passed because this reader keeps
    // one vertex per file vertex.
    if (!mesh.hasNormals()) averageNormals(mesh);
    return true;
}
