/*
 * Reads a glTF file, text or binary, into a GltfContent of materials, meshes, cameras, lights and
 * placed primitives, or refuses it with a reason. readGltfFile loads the bytes and readGltfBytes
 * has tinygltf parse them; the library's requests for other files go through the gate callbacks
 * and its pictures through decodePicture, each drawing on a budget that lasts the whole load. A
 * Converter then checks the parsed model and copies it out: first the things that nodes refer to
 * by index, last the node tree, which gives them world transforms. Some things it leaves out or
 * approximates, such as primitives that are not triangles, become notes rather than refusals.
 */
#include "scene/GltfReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tiny_gltf.h>

#include "files/RegularFile.h"

namespace {

// The last n characters in lower case: "ROOM.GLB" with n = 4 gives ".glb". A path shorter than n
// comes back whole, since path.size() - n would wrap around and make substr throw. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string lowerEnding(const std::string& path, std::size_t n) {
    std::string end = path.size() < n ? path : path.substr(path.size() - n);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end;
}

// An external buffer or picture, whole, into the library's byte vector; refused
// when it is not a regular file or larger than maxBytes.
bool readIntoBytes(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                   std::string& error) {
    // The size comes from the opened file and is tested before the vector grows, so an oversized
    // file costs no memory.
    std::uint64_t size = 0;
    std::FILE* file = openRegularFile(path, error, &size);
    if (!file) return false;
    bool ok = size <= maxBytes;
    if (!ok) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file counts as read, since an empty vector may have no storage to hand to
        // fread. A short read is a failure, never a partly filled buffer passed on as whole.
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!ok) error = "cannot read the file";
    }
    // Both the refusal and the read come through here, so the file is closed once on either way
    // out.
    std::fclose(file);
    return ok;
}

// What the library's file callbacks may touch: files inside one folder, within
// one budget of bytes for the whole load.
struct FileGate {
    std::string folder;  // resolved, without a trailing slash
    // Bytes still allowed for further files; gateRead subtracts each file it has read.
    std::size_t budget = 0;
    std::string refusal;  // the first refused file's reason
    // Resolved paths in the order they were read, handed on as content.filesRead.
    std::vector<std::string> read;
};

// Resolves ".." and symbolic links first, then compares, so a link that leads out of the folder is
// judged by its target; a missing file fails in realpath. The slash test keeps out neighbours that
// share a prefix: for folder "/a/b", "/a/b/c.bin" passes, while "/a/bc.bin" has 'c' where the
// slash must be. The size test comes first so that the index of that slash exists.
bool insideFolder(const FileGate& gate, const std::string& path, std::string& resolved) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return false;
    resolved = real;
    std::free(real);
    return resolved.size() > gate.folder.size() + 1 &&
           resolved.compare(0, gate.folder.size(), gate.folder) == 0 && resolved[gate.folder.size()] == '/';
}

// Tells the library whether it may go on to read a file. The reason is kept here as well as in
// gateRead, because a file denied at this point may never get as far as a read.
bool gateFileExists(const std::string& path, void* user) {
    auto& gate = *static_cast<FileGate*>(user);
    std::string resolved;
    struct stat status {};
    if (insideFolder(gate, path, resolved) && ::stat(resolved.c_str(), &status) == 0 &&
        S_ISREG(status.st_mode))
        return true;
    // The first refusal is kept: later ones would hide the file that went wrong first.
    if (gate.refusal.empty())
        gate.refusal = "\"" + path + "\" is missing, not a regular file or outside the file's folder";
    return false;
}

// No expansion of "~" or variables: a name means the file of that name.
std::string gateExpand(const std::string& path, void*) { return path; }

// Reads the resolved path, the one that was checked, rather than the path as given. The budget
// left is the size limit for this file and shrinks by what was read: with 100 bytes left, a
// 60-byte buffer leaves 40, and a following 50-byte one is refused.
bool gateRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto& gate = *static_cast<FileGate*>(user);
    std::string resolved, why;
    if (!insideFolder(gate, path, resolved)) {
        why = "\"" + path + "\" is missing, not a regular file or outside the file's folder";
    } else if (readIntoBytes(resolved, gate.budget, *out, why)) {
        gate.budget -= out->size();
        gate.read.push_back(resolved);
        return true;
    } else {
        why = "\"" + path + "\" " + why;
    }
    if (gate.refusal.empty()) gate.refusal = why;
    if (err) *err += why + "\n";
    return false;
}

// Loading writes nothing, so a request to write fails.
bool gateWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Pictures are decoded by the lab's own readers, under one pixel budget.
struct PictureSink {
    // Points at content.images, so decoded pictures land straight in the result, each at its glTF
    // image index.
    std::vector<RgbImage>* images = nullptr;
    // Pixels still allowed, shared by all the pictures of one load.
    long long pixelBudget = 0;
    std::string refusal;
};

// The library's image hook, called with the encoded bytes of one picture. The pixels go to the
// sink; the library's own image gets only the size and format. False tells the library that the
// picture failed, with the first reason kept for readGltfBytes.
bool decodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void* user) {
    auto& sink = *static_cast<PictureSink*>(user);
    if (index < 0 || size < 0) return false;
    std::string why;
    // The budget left is passed in as this picture's limit, so one picture can use up what the
    // following ones would need.
    RgbImage decoded = readImageBytes(bytes, static_cast<std::size_t>(size), sink.pixelBudget, &why);
    if (decoded.empty()) {
        if (sink.refusal.empty()) sink.refusal = "image " + std::to_string(index) + ": " + why;
        if (err) *err += why;
        return false;
    }
    // Widened before multiplying, so the product is not formed in int. A 1000 x 500 picture takes
    // 500000 pixels off the budget.
    sink.pixelBudget -= static_cast<long long>(decoded.width) * decoded.height;
    // Grows only as far as this index. Pictures skipped on the way stay empty, which
    // imageOfTexture later reads as "could not be read".
    if (static_cast<std::size_t>(index) >= sink.images->size()) sink.images->resize(index + 1);
    image->width = decoded.width;
    image->height = decoded.height;
    image->component = 3;
    image->bits = 8;
    (*sink.images)[index] = std::move(decoded);
    return true;
}

bool finite(double x) { return std::isfinite(x); }

// Puts what the reason is about in front of it; false, for returning.
bool prefixed(const std::string& what, std::string& reason) {
    reason.insert(0, what + ": ");
    return false;
}

// A primitive without normals is drawn flat: each triangle gets corners of its own
// carrying its face normal.
void flatShade(MeshData& mesh) {
    MeshData flat;
    const std::size_t n = mesh.triangleCount();
    // Three corners per triangle, each with three position numbers, three normal numbers and two
    // texture coordinates: 9, 9 and 6 numbers a triangle.
    flat.positions.reserve(9 * n);
    flat.normals.reserve(9 * n);
    if (mesh.hasUvs()) flat.uvs.reserve(6 * n);
    flat.triangles.reserve(3 * n);
    for (std::size_t t = 0; t < n; ++t) {
        const float* p[3];
        // The index is widened to size_t before the multiplication by 3, which could overflow in
        // 32 bits. The pointers stay valid because the old mesh is left alone until the loop is
        // done.
        for (int c = 0; c < 3; ++c) p[c] = &mesh.positions[3 * std::size_t{mesh.triangles[3 * t + c]}];
        // The two edges from the first corner, subtracted in double so that small triangles far
        // from the origin lose less precision in the cross product.
        const double e1[3] = {double(p[1][0]) - p[0][0], double(p[1][1]) - p[0][1],
                              double(p[1][2]) - p[0][2]};
        const double e2[3] = {double(p[2][0]) - p[0][0], double(p[2][1]) - p[0][1],
                              double(p[2][2]) - p[0][2]};
        // Edge 1 x edge 2, so the corner order decides the side the normal points to: (0,0,0),
        // (1,0,0), (0,1,0) gives (0,0,1), and swapping the last two corners gives (0,0,-1).
        double normal[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        const double length =
            std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        // A triangle without area gets a zero normal instead of a division by zero.
        for (double& x : normal) x = length > 0 ? x / length : 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = mesh.triangles[3 * t + c];
            for (int a = 0; a < 3; ++a) {
                flat.positions.push_back(p[c][a]);
                flat.normals.push_back(static_cast<float>(normal[a]));
            }
            if (mesh.hasUvs()) {
                flat.uvs.push_back(mesh.uvs[2 * std::size_t{v}]);
                flat.uvs.push_back(mesh.uvs[2 * std::size_t{v} + 1]);
            }
            // Corners are no longer shared, so the indices simply count up: triangle 2 uses 6, 7
            // and 8.
            flat.triangles.push_back(static_cast<std::uint32_t>(3 * t + c));
        }
    }
    mesh = std::move(flat);
}

// Copies one parsed model into a GltfContent, checking indices before following them, since the
// library's model is not taken at its word. It holds references only, so model, content and limits
// must outlive it. It is meant for one run on a fresh content whose images are already filled;
// after a failure the content may be partly filled.
class Converter {
public:
    Converter(const tinygltf::Model& model, GltfContent& content, const GltfLimits& limits)
        : model_(model), out_(content), limits_(limits) {}

    bool run(std::string& error) {
        // The order matters: meshes checks material indices against the materials already
        // converted, and nodes places the primitives, cameras and lights that the other steps have
        // left in the members below. The first failure stops the run.
        if (!materials(error) || !meshes(error) || !cameras(error) || !lights(error)) return false;
        return nodes(error);
    }

private:
    // Bytes of one component, or 0 for a type this reader does not take, which readAccessor turns
    // into a refusal.
    static int componentBytes(int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return 1;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return 2;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return 4;
            default:
                return 0;
        }
    }

    // Numbers per element; 0 for matrices and anything else, which matches none of the counts the
    // callers ask for.
    static int componentCount(int type) {
        switch (type) {
            case TINYGLTF_TYPE_SCALAR:
                return 1;
            case TINYGLTF_TYPE_VEC2:
                return 2;
            case TINYGLTF_TYPE_VEC3:
                return 3;
            case TINYGLTF_TYPE_VEC4:
                return 4;
            default:
                return 0;
        }
    }

    // The accessor's elements as doubles, every range checked before reading.
    // Integer components are read as they are, or scaled to 0..1 (-1..1) when
    // normalised. An accessor without a buffer view holds zeros.
    bool readAccessor(int index, int wantComponents, std::vector<double>& values, std::size_t maxCount,
                      std::string& error) const {
        const std::string name = "accessor " + std::to_string(index);
        // Here and below, the comma sets the reason and then returns false in one statement.
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
            return error = name + " does not exist", false;
        const tinygltf::Accessor& a = model_.accessors[index];
        const int size = componentBytes(a.componentType);
        const int components = componentCount(a.type);
        if (size == 0) return error = name + ": unsupported component type", false;
        if (components != wantComponents)
            return error = name + ": expected " + std::to_string(wantComponents) + " components", false;
        if (a.sparse.isSparse) return error = name + ": sparse accessors are not supported", false;
        // Tested before the allocation below, so a huge count in the file cannot ask for huge
        // memory. Callers pass what is left of their vertex or triangle limits.
        if (a.count > maxCount)
            return error = name + ": more than " + std::to_string(maxCount) + " elements", false;
        values.assign(a.count * components, 0.0);
        // The zeros just assigned are the result when there is no buffer view.
        if (a.bufferView < 0) return true;
        if (static_cast<std::size_t>(a.bufferView) >= model_.bufferViews.size())
            return error = name + ": buffer view " + std::to_string(a.bufferView) + " does not exist", false;
        const tinygltf::BufferView& view = model_.bufferViews[a.bufferView];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
            return error = name + ": buffer " + std::to_string(view.buffer) + " does not exist", false;
        const std::vector<unsigned char>& data = model_.buffers[view.buffer].data;
        // Written as a subtraction because byteOffset + byteLength could wrap around; the first
        // test guarantees that the subtraction itself does not.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            return error =
                       name + ": buffer view " + std::to_string(a.bufferView) + " lies outside its buffer",
                   false;
        const std::size_t element = static_cast<std::size_t>(size) * components;
        // A stride of 0 means tightly packed. A larger one skips over interleaved data: positions
        // of 12 bytes in 32-byte vertices have stride 32.
        const std::size_t stride = view.byteStride ? view.byteStride : element;
        if (stride < element) return error = name + ": stride shorter than an element", false;
        if (a.byteOffset > view.byteLength)
            return error = name + ": offset past the end of its buffer view", false;
        const std::size_t available = view.byteLength - a.byteOffset;
        // The last element needs only its own bytes, not a full stride. With element 12, stride 32
        // and 76 bytes available, (76 - 12) / 32 = 2, so three elements fit, the last ending at 64
        // + 12 = 76, and a fourth is refused. Dividing avoids a product that could overflow.
        if (a.count > 0 && (available < element || (a.count - 1) > (available - element) / stride))
            return error = name + ": elements run past the end of the buffer view", false;
        const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = base + i * stride;
            for (int c = 0; c < components; ++c, p += size) {
                double v = 0;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_BYTE: {
                        const auto x = static_cast<std::int8_t>(*p);
                        // A signed byte runs to -128, and -128 / 127 is a little under -1, hence
                        // the lower bound; the 16-bit case below does the same with 32767.
                        v = a.normalized ? std::max(x / 127.0, -1.0) : x;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        v = a.normalized ? *p / 255.0 : *p;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        std::int16_t x;
                        // Copied byte by byte, because an element may start at an address that is
                        // not aligned for its type.
                        std::memcpy(&x, p, 2);
                        v = a.normalized ? std::max(x / 32767.0, -1.0) : x;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t x;
                        std::memcpy(&x, p, 2);
                        v = a.normalized ? x / 65535.0 : x;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        std::uint32_t x;
                        std::memcpy(&x, p, 4);
                        v = x;
                        break;
                    }
                    // Only float is left, as componentBytes has already turned the unknown types
                    // away. It is also the only type that can hold infinity or NaN, so the check
                    // sits here and callers need none.
                    default: {
                        float x;
                        std::memcpy(&x, p, 4);
                        v = x;
                        if (!std::isfinite(x)) return error = name + ": a number is not finite", false;
                    }
                }
                values[i * components + c] = v;
            }
        }
        return true;
    }

    // The picture index behind a texture: -1 when no texture is set, which is fine, and -2 with
    // the reason in error when the texture or its picture is unusable. Callers must tell the two
    // apart. A missing external picture thus refuses the file only if one of the textures looked
    // up here uses it.
    int imageOfTexture(int texture, const char* what, std::string& error) const {
        if (texture < 0) return -1;
        if (static_cast<std::size_t>(texture) >= model_.textures.size()) {
            error = std::string(what) + ": texture " + std::to_string(texture) + " does not exist";
            return -2;
        }
        const int source = model_.textures[texture].source;
        if (source < 0 || static_cast<std::size_t>(source) >= out_.images.size() ||
            out_.images[source].empty()) {
            error = std::string(what) + ": the picture of texture " + std::to_string(texture) +
                    " could not be read";
            return -2;
        }
        return source;
    }

    // Appends one GltfMaterial per glTF material, in order, so that material indices in the file
    // stay valid for out_.materials.
    bool materials(std::string& error) {
        for (std::size_t i = 0; i < model_.materials.size(); ++i) {
            const tinygltf::Material& m = model_.materials[i];
            const tinygltf::PbrMetallicRoughness& pbr = m.pbrMetallicRoughness;
            const std::string name = "material " + std::to_string(i);
            GltfMaterial g;
            g.name = m.name;
            // Without four numbers the colour and alpha keep the defaults of GltfMaterial.
            if (pbr.baseColorFactor.size() == 4) {
                for (double v : pbr.baseColorFactor)
                    if (!finite(v)) return error = name + ": a number is not finite", false;
                g.baseColor = Color3(static_cast<float>(pbr.baseColorFactor[0]),
                                     static_cast<float>(pbr.baseColorFactor[1]),
                                     static_cast<float>(pbr.baseColorFactor[2]));
                g.baseAlpha = pbr.baseColorFactor[3];
            }
            g.metallic = pbr.metallicFactor;
            g.roughness = pbr.roughnessFactor;
            // Checked before clamping, because std::clamp passes NaN through.
            if (!finite(g.metallic) || !finite(g.roughness))
                return error = name + ": a number is not finite", false;
            g.metallic = std::clamp(g.metallic, 0.0, 1.0);
            g.roughness = std::clamp(g.roughness, 0.0, 1.0);
            // Multiplies the emissive factor and may take it above 1: a factor of 0.5 with
            // strength 10 emits 5. Without the extension it is 1.
            double strength = 1.0;
            const auto ext = m.extensions.find("KHR_materials_emissive_strength");
            if (ext != m.extensions.end() && ext->second.Has("emissiveStrength"))
                strength = ext->second.Get("emissiveStrength").GetNumberAsDouble();
            if (!finite(strength) || strength < 0)
                return error = name + ": emissive strength is not a finite number >= 0", false;
            if (m.emissiveFactor.size() == 3) {
                for (double v : m.emissiveFactor)
                    if (!finite(v)) return error = name + ": a number is not finite", false;
                g.emissive = Color3(static_cast<float>(m.emissiveFactor[0] * strength),
                                    static_cast<float>(m.emissiveFactor[1] * strength),
                                    static_cast<float>(m.emissiveFactor[2] * strength));
            }
            // The lookups stop at the first -2, whose reason is already in error. The -1 of an
            // absent texture is stored as it is.
            if ((g.baseColorImage = imageOfTexture(pbr.baseColorTexture.index, name.c_str(), error)) == -2 ||
                (g.metallicRoughnessImage =
                     imageOfTexture(pbr.metallicRoughnessTexture.index, name.c_str(), error)) == -2 ||
                (g.emissiveImage = imageOfTexture(m.emissiveTexture.index, name.c_str(), error)) == -2)
                return false;
            if (pbr.baseColorTexture.texCoord > 0 || pbr.metallicRoughnessTexture.texCoord > 0 ||
                m.emissiveTexture.texCoord > 0)
                out_.notes.push_back(name + ": only the first texture-coordinate set is read");
            // Any other mode string leaves the default of GltfMaterial. The cut-off is copied for
            // MASK only, where the scene builder compares it with the base alpha to leave a
            // placement out.
            if (m.alphaMode == "MASK") {
                g.alphaMode = GltfMaterial::Alpha::Mask;
                g.alphaCutoff = m.alphaCutoff;
            } else if (m.alphaMode == "BLEND") {
                g.alphaMode = GltfMaterial::Alpha::Blend;
            }
            if (g.alphaMode != GltfMaterial::Alpha::Opaque)
                out_.notes.push_back(name + ": alpha mode " + m.alphaMode +
                                     " is approximated (the base colour factor's alpha only)");
            out_.materials.push_back(std::move(g));
        }
        return true;
    }

    // Turns each triangle primitive into a GltfPrimitive and records which ones belong to which
    // mesh. The vertex and triangle totals run across all meshes, so the limits hold for the file
    // as a whole; a mesh counts once, however often nodes place it.
    bool meshes(std::string& error) {
        std::size_t vertices = 0, triangles = 0;
        // One list per glTF mesh, even if its primitives are all skipped: nodes indexes this by
        // mesh number and then places nothing.
        primitivesOfMesh_.resize(model_.meshes.size());
        for (std::size_t mi = 0; mi < model_.meshes.size(); ++mi) {
            const tinygltf::Mesh& mesh = model_.meshes[mi];
            for (std::size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
                const tinygltf::Primitive& p = mesh.primitives[pi];
                const std::string name = "mesh " + std::to_string(mi) + " primitive " + std::to_string(pi);
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                    out_.notes.push_back(name + ": not triangles, skipped");
                    continue;
                }
                // Only the upper end is refused; a negative index is kept and means no material,
                // for which the scene builder uses the default one.
                if (p.material >= static_cast<int>(out_.materials.size()))
                    return error = name + ": material " + std::to_string(p.material) + " does not exist",
                           false;
                const auto position = p.attributes.find("POSITION");
                if (position == p.attributes.end()) return error = name + ": no POSITION attribute", false;
                GltfPrimitive out;
                out.material = p.material;
                std::vector<double> values;
                // The limit is what earlier primitives have left. The subtraction cannot wrap,
                // since neither this read nor the flat shading below lets the total pass
                // maxVertices.
                if (!readAccessor(position->second, 3, values, limits_.maxVertices - vertices, error))
                    return prefixed(name, error);
                const std::size_t count = values.size() / 3;
                vertices += count;
                out.mesh.positions.assign(values.begin(), values.end());
                const auto normal = p.attributes.find("NORMAL");
                if (normal != p.attributes.end()) {
                    if (!readAccessor(normal->second, 3, values, count, error)) return prefixed(name, error);
                    // More normals than vertices fail in readAccessor; fewer are dropped here, and
                    // the primitive is then shaded flat. Texture coordinates follow the same rule,
                    // and a short set leaves the mesh without any.
                    if (values.size() == count * 3) out.mesh.normals.assign(values.begin(), values.end());
                }
                const auto uv = p.attributes.find("TEXCOORD_0");
                if (uv != p.attributes.end()) {
                    if (!readAccessor(uv->second, 2, values, count, error)) return prefixed(name, error);
                    if (values.size() == count * 2) out.mesh.uvs.assign(values.begin(), values.end());
                }
                if (p.indices >= 0) {
                    if (!readAccessor(p.indices, 1, values, 3 * (limits_.maxTriangles - triangles), error))
                        return prefixed(name, error);
                    // Indexing needs no check of its own, as readAccessor has just accepted this
                    // accessor. Refusing signed and float types means that no index below is
                    // negative or fractional.
                    const int type = model_.accessors[p.indices].componentType;
                    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
                        return error = name + ": indices must be unsigned integers", false;
                    if (values.size() % 3)
                        return error = name + ": the index count is not a multiple of three", false;
                    out.mesh.triangles.reserve(values.size());
                    for (double v : values) {
                        // A double holds each 32-bit index exactly, so the comparison is exact:
                        // with 4 vertices, 0 to 3 pass and 4 is refused.
                        if (v >= static_cast<double>(count))
                            return error = name + ": index " + std::to_string(static_cast<long long>(v)) +
                                           " out of range",
                                   false;
                        out.mesh.triangles.push_back(static_cast<std::uint32_t>(v));
                    }
                } else {
                    // Without indices, each three vertices in a row form a triangle: 0, 1, 2, then
                    // 3, 4, 5.
                    if (count % 3)
                        return error = name + ": the vertex count is not a multiple of three", false;
                    if (count / 3 > limits_.maxTriangles - triangles)
                        return error = name + ": more than " + std::to_string(limits_.maxTriangles) +
                                       " triangles",
                               false;
                    out.mesh.triangles.resize(count);
                    for (std::size_t i = 0; i < count; ++i)
                        out.mesh.triangles[i] = static_cast<std::uint32_t>(i);
                }
                // Counted before finishMesh, so triangles it may drop still use up the limit.
                triangles += out.mesh.triangleCount();
                std::string why;
                // The assignment yields error itself, so prefixed puts the primitive's name in
                // front of the reason there.
                if (!finishMesh(out.mesh, why)) return prefixed(name, error = why);
                if (out.mesh.triangleCount() == 0) {
                    out_.notes.push_back(name + ": no triangle covers any area, skipped");
                    continue;
                }
                if (!out.mesh.hasNormals()) {
                    // Flat shading makes three new vertices per triangle, and these count on top
                    // of the ones read: a cube of 8 vertices and 12 triangles takes 8 + 36 = 44.
                    // It is tested before the larger mesh is built.
                    if (3 * out.mesh.triangleCount() >
                        limits_.maxVertices - std::min(vertices, limits_.maxVertices))
                        return error =
                                   name + ": more than " + std::to_string(limits_.maxVertices) + " vertices",
                               false;
                    vertices += 3 * out.mesh.triangleCount();
                    flatShade(out.mesh);
                }
                // The size before the append is the new primitive's index. Taking it here rather
                // than from pi keeps the indices right when earlier primitives were skipped.
                primitivesOfMesh_[mi].push_back(static_cast<int>(out_.primitives.size()));
                out_.primitives.push_back(std::move(out));
            }
        }
        return true;
    }

    // Collects the perspective cameras without a place; nodes copies one out for each node that
    // carries it. Other cameras become a note and keep slot -1.
    bool cameras(std::string& error) {
        cameraSlot_.assign(model_.cameras.size(), -1);
        for (std::size_t i = 0; i < model_.cameras.size(); ++i) {
            const tinygltf::Camera& c = model_.cameras[i];
            if (c.type != "perspective") {
                out_.notes.push_back("camera " + std::to_string(i) + ": " + c.type + " cameras are not read");
                continue;
            }
            const tinygltf::PerspectiveCamera& p = c.perspective;
            // A far distance of 0 passes and means that none was given: useCamera then picks its
            // own, 1000 for a near distance of 0.1. Otherwise far must lie beyond near.
            if (!finite(p.yfov) || p.yfov <= 0 || p.yfov >= M_PI || !finite(p.znear) || p.znear <= 0 ||
                !finite(p.zfar) || p.zfar < 0 || (p.zfar > 0 && p.zfar <= p.znear))
                return error = "camera " + std::to_string(i) +
                               ": field of view or clipping distances out of range",
                       false;
            GltfCamera out;
            out.name = c.name;
            out.yfov = p.yfov;
            out.znear = p.znear;
            out.zfar = p.zfar;
            // Skipped cameras leave no gap among the prototypes: an orthographic camera followed
            // by a perspective one gives slots -1 and 0.
            cameraSlot_[i] = static_cast<int>(cameraProtos_.size());
            cameraProtos_.push_back(out);
        }
        return true;
    }

    // Checks the lights and keeps them unplaced. Each light is either kept or refuses the file, so
    // a light's number is also its index in lightProtos_ and no slot table is needed, unlike for
    // cameras.
    bool lights(std::string& error) {
        for (std::size_t i = 0; i < model_.lights.size(); ++i) {
            const tinygltf::Light& l = model_.lights[i];
            const std::string name = "light " + std::to_string(i);
            GltfLight out;
            out.name = l.name;
            if (l.type == "point") {
                out.kind = GltfLight::Kind::Point;
            } else if (l.type == "spot") {
                out.kind = GltfLight::Kind::Spot;
            } else if (l.type == "directional") {
                out.kind = GltfLight::Kind::Directional;
            } else {
                return error = name + ": unknown type \"" + l.type + "\"", false;
            }
            if (l.color.size() == 3) {
                for (double v : l.color)
                    if (!finite(v) || v < 0) return error = name + ": colour out of range", false;
                out.color = Color3(static_cast<float>(l.color[0]), static_cast<float>(l.color[1]),
                                   static_cast<float>(l.color[2]));
            }
            out.intensity = l.intensity;
            out.range = l.range;
            out.innerCone = l.spot.innerConeAngle;
            out.outerCone = l.spot.outerConeAngle;
            if (!finite(out.intensity) || out.intensity < 0 || !finite(out.range) || out.range < 0)
                return error = name + ": intensity or range out of range", false;
            // The angles matter for spots only. Equal inner and outer angles pass, giving a hard
            // edge, and the small tolerances let through rounding in the last digits, such as an
            // outer angle written as a rounded half pi.
            if (out.kind == GltfLight::Kind::Spot &&
                (!finite(out.innerCone) || !finite(out.outerCone) || out.innerCone < 0 ||
                 out.outerCone <= out.innerCone - 1e-12 || out.outerCone > M_PI / 2 + 1e-9))
                return error = name + ": cone angles out of range", false;
            if (out.range > 0)
                out_.notes.push_back(name +
                                     ": range is ignored (light falls off with the square of distance)");
            lightProtos_.push_back(out);
        }
        return true;
    }

    // The node's transform relative to its parent. A 16-number matrix wins over translation,
    // rotation and scale; parts that are absent stay the identity. False when a number is not
    // finite or the rotation has no length.
    static bool localMatrix(const tinygltf::Node& node, Matrix4& m) {
        m = Matrix4();
        if (node.matrix.size() == 16) {
            for (int i = 0; i < 16; ++i) m.data()[i] = node.matrix[i];  // both column-major
        } else {
            Matrix4 t, r, s;
            if (node.translation.size() == 3)
                for (int i = 0; i < 3; ++i) t(i, 3) = node.translation[i];
            if (node.rotation.size() == 4) {
                const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2],
                             w = node.rotation[3];
                // The quaternion, stored x, y, z, w, is brought to unit length, since the formulas
                // below would otherwise scale as well as turn. Written as !(n > 0), the test
                // catches NaN along with zero.
                const double n = std::sqrt(x * x + y * y + z * z + w * w);
                if (!(n > 0)) return false;
                const double a = x / n, b = y / n, c = z / n, d = w / n;
                // For example (0, 0, 0.7071, 0.7071) has c = d = 0.7071, so r(0,0) = 0, r(1,0) = 1
                // and r(0,1) = -1: a quarter turn about z that takes the x axis to y.
                r(0, 0) = 1 - 2 * (b * b + c * c);
                r(0, 1) = 2 * (a * b - c * d);
                r(0, 2) = 2 * (a * c + b * d);
                r(1, 0) = 2 * (a * b + c * d);
                r(1, 1) = 1 - 2 * (a * a + c * c);
                r(1, 2) = 2 * (b * c - a * d);
                r(2, 0) = 2 * (a * c - b * d);
                r(2, 1) = 2 * (b * c + a * d);
                r(2, 2) = 1 - 2 * (a * a + b * b);
            }
            if (node.scale.size() == 3)
                for (int i = 0; i < 3; ++i) s(i, i) = node.scale[i];
            // Applied right to left: scale first, then rotation, then translation, so the scale
            // does not stretch the offset.
            m = t * r * s;
        }
        // Checked on the finished matrix, which covers both forms and also products that
        // overflowed.
        for (int i = 0; i < 16; ++i)
            if (!finite(m.data()[i])) return false;
        return true;
    }

    // Checks that the nodes form trees, then walks the chosen scene and places what each node
    // carries. Nodes outside that scene go through the parent and cycle checks but place nothing.
    bool nodes(std::string& error) {
        const std::size_t n = model_.nodes.size();
        std::vector<int> parents(n, 0), parentOf(n, -1);
        for (std::size_t i = 0; i < n; ++i)
            for (int child : model_.nodes[i].children) {
                if (child < 0 || static_cast<std::size_t>(child) >= n)
                    return error = "node " + std::to_string(i) + ": child " + std::to_string(child) +
                                   " does not exist",
                           false;
                // Counts the parents while linking. A child listed twice by the same node also
                // counts twice and is refused.
                if (++parents[child] > 1)
                    return error = "node " + std::to_string(child) + " has more than one parent", false;
                parentOf[child] = static_cast<int>(i);
            }
        // With one parent each, a cycle is a parent chain that comes back on itself:
        // walk each chain once, marking nodes in progress (1) and done (2).
        {
            std::vector<char> state(n, 0);
            for (std::size_t start = 0; start < n; ++start) {
                int at = static_cast<int>(start);
                while (at >= 0 && state[at] == 0) {
                    state[at] = 1;
                    at = parentOf[at];
                }
                // A mark of 1 can only come from the walk under way, because finished chains are
                // turned to 2 below. Ending on a 2 means joining a chain already known to reach a
                // root; ending at -1 means reaching one now.
                if (at >= 0 && state[at] == 1)
                    return error = "node " + std::to_string(at) + " lies on a cycle", false;
                for (at = static_cast<int>(start); at >= 0 && state[at] == 1; at = parentOf[at])
                    state[at] = 2;
            }
        }
        std::vector<int> roots;
        // The file's default scene, or the first when it names none. Without any scene, the nodes
        // that have no parent are the roots.
        const int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
        if (!model_.scenes.empty()) {
            if (static_cast<std::size_t>(sceneIndex) >= model_.scenes.size())
                return error = "scene " + std::to_string(sceneIndex) + " does not exist", false;
            roots = model_.scenes[sceneIndex].nodes;
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (!parents[i]) roots.push_back(static_cast<int>(i));
        }
        // One visit per node: with one parent each, a node seen twice lies on a cycle.
        std::vector<char> seen(n, 0);
        std::vector<std::pair<int, Matrix4>> stack;
        // Pushed in reverse so that the first root is taken off first. File order shows in the
        // result: the scene builder falls back on the first camera found.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            const int root = *it;
            if (root < 0 || static_cast<std::size_t>(root) >= n)
                return error = "scene node " + std::to_string(root) + " does not exist", false;
            if (parents[root])
                return error = "scene node " + std::to_string(root) + " is another node's child", false;
            stack.emplace_back(root, Matrix4());
        }
        while (!stack.empty()) {
            // A copy, not a reference: pop_back destroys the entry, while its index and matrix are
            // still needed.
            const auto [index, parent] = stack.back();
            stack.pop_back();
            // This also stops a root that the scene lists twice.
            if (seen[index])
                return error = "node " + std::to_string(index) + " is reached twice (a cycle)", false;
            seen[index] = 1;
            const tinygltf::Node& node = model_.nodes[index];
            const std::string name = "node " + std::to_string(index);
            Matrix4 local;
            if (!localMatrix(node, local)) return error = name + ": transform is not finite", false;
            // The parent's transform goes on the left, so a point passes through the node's own
            // transform first and its ancestors' afterwards.
            const Matrix4 world = parent * local;
            if (node.mesh >= 0) {
                if (static_cast<std::size_t>(node.mesh) >= model_.meshes.size())
                    return error = name + ": mesh " + std::to_string(node.mesh) + " does not exist", false;
                for (int primitive : primitivesOfMesh_[node.mesh]) {
                    // Limits placements rather than meshes: 1000 nodes sharing a mesh of 3
                    // primitives make 3000 instances.
                    if (out_.instances.size() >= limits_.maxInstances)
                        return error =
                                   "more than " + std::to_string(limits_.maxInstances) + " placed primitives",
                               false;
                    out_.instances.push_back({primitive, world});
                }
            }
            if (node.camera >= 0) {
                if (static_cast<std::size_t>(node.camera) >= model_.cameras.size())
                    return error = name + ": camera " + std::to_string(node.camera) + " does not exist",
                           false;
                if (cameraSlot_[node.camera] >= 0) {
                    GltfCamera camera = cameraProtos_[cameraSlot_[node.camera]];
                    // Each node gets its own copy, so one camera or light used by two nodes
                    // appears twice, each with its own world transform. A camera without a name
                    // takes the node's, so that it can still be chosen by name.
                    camera.world = world;
                    if (camera.name.empty()) camera.name = node.name;
                    out_.cameras.push_back(camera);
                }
            }
            const auto ext = node.extensions.find("KHR_lights_punctual");
            if (ext != node.extensions.end() && ext->second.Has("light")) {
                const int light = ext->second.Get("light").GetNumberAsInt();
                if (light < 0 || static_cast<std::size_t>(light) >= lightProtos_.size())
                    return error = name + ": light " + std::to_string(light) + " does not exist", false;
                GltfLight placed = lightProtos_[light];
                placed.world = world;
                out_.lights.push_back(placed);
            }
            // Reversed like the roots, so children are visited in file order and a whole branch is
            // finished before the next begins.
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
                stack.emplace_back(*child, world);
        }
        return true;
    }

    const tinygltf::Model& model_;
    GltfContent& out_;
    const GltfLimits& limits_;
    // For each glTF mesh, the indices into out_.primitives of its primitives that were kept.
    std::vector<std::vector<int>> primitivesOfMesh_;
    // For each glTF camera, its index in cameraProtos_, or -1 when it was not read.
    std::vector<int> cameraSlot_;
    // Checked cameras and lights that still lack a world transform, which nodes fills in on its
    // copies.
    std::vector<GltfCamera> cameraProtos_;
    std::vector<GltfLight> lightProtos_;
};

// Cuts the library's error text, which may run over several lines, to its first line for a short
// message. A text without a line break is kept whole, and a trailing carriage return or spaces are
// removed.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

// Decided by the name alone, in either case of letters; the content is not looked at.
bool hasGltfFileEnding(const std::string& path) {
    return lowerEnding(path, 5) == ".gltf" || lowerEnding(path, 4) == ".glb";
}

// Parses bytes already in memory; folder is where the names of external files are looked up. The
// content is emptied first, so nothing of an earlier load remains, but it may be partly filled
// when the result is false.
bool readGltfBytes(const std::string& bytes, bool binary, const std::string& folder, GltfContent& content,
                   std::string& error, const GltfLimits& limits) {
    content = GltfContent();
    FileGate gate;
    // The folder must be resolved in the same way as the files, or insideFolder would compare a
    // relative or linked path with a real one and refuse everything.
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) return error = "cannot resolve the file's folder", false;
    gate.folder = real;
    std::free(real);
    // The root is the one resolved path that ends in a slash. Emptied, it still works in
    // insideFolder, where the first character of any resolved path is the slash looked for.
    if (gate.folder == "/") gate.folder.clear();
    // The main file counts towards the limit, and its external files share the rest. The test
    // keeps the subtraction from wrapping around for oversized input.
    gate.budget = bytes.size() > limits.maxFileBytes ? 0 : limits.maxFileBytes - bytes.size();
    PictureSink pictures;
    pictures.images = &content.images;
    pictures.pixelBudget = limits.maxImagePixels;

    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks callbacks{};
    callbacks.FileExists = gateFileExists;
    callbacks.ExpandFilePath = gateExpand;
    callbacks.ReadWholeFile = gateRead;
    callbacks.WriteWholeFile = gateWrite;
    // The gate and the sink are passed as plain pointers, so both must live until the load call
    // below has returned.
    callbacks.user_data = &gate;
    loader.SetFsCallbacks(callbacks);
    loader.SetImageLoader(decodePicture, &pictures);

    tinygltf::Model model;
    std::string err, warn;
    const std::string base = folder.empty() ? "." : folder;
    const bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                                         static_cast<unsigned int>(bytes.size()), base)
                           : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                                        static_cast<unsigned int>(bytes.size()), base);
    if (!ok) {
        // The gate's and the sink's own reasons come before the library's text, because they name
        // the file or picture that was turned down.
        error = !gate.refusal.empty()       ? gate.refusal
                : !pictures.refusal.empty() ? pictures.refusal
                                            : firstLine(err);
        if (error.empty()) error = "not a valid glTF file";
        return false;
    }
    // The library reads a missing external picture as a warning only.
    content.images.resize(model.images.size());
    // Checked here once, so that an empty buffer is reported as such and not later as an accessor
    // that runs out of range.
    for (const tinygltf::Buffer& buffer : model.buffers)
        if (buffer.data.empty()) return error = "a buffer could not be read", false;
    content.filesRead = gate.read;
    Converter converter(model, content, limits);
    return converter.run(error);
}

// The ending picks the parser, and the path up to the last slash becomes the folder for external
// files: "a/b.gltf" gives "a", "/b.gltf" gives "/", and a bare "b.gltf" gives ".".
bool readGltfFile(const std::string& path, GltfContent& content, std::string& error,
                  const GltfLimits& limits) {
    if (!hasGltfFileEnding(path)) return error = "not a .gltf or .glb file", false;
    std::string bytes;
    if (!readRegularFile(path, limits.maxFileBytes, bytes, error)) return false;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return readGltfBytes(bytes, lowerEnding(path, 4) == ".glb", folder, content, error, limits);
}
