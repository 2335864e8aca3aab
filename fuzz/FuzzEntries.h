#pragma once

// The program's file readers driven by raw bytes. The libFuzzer targets and the
// regression tests share these, so every input the fuzzer once broke is replayed
// through exactly the path that broke.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "image/HdrReader.h"
#include "image/ImageIO.h"
#include "image/BmpWriter.h"
#include "image/PpmReader.h"
#include "cli/Merge.h"
#include "cli/TextCompare.h"
#include "rendering/Render.h"
#include "rendering/RenderDriver.h"
#include "scene/GltfImport.h"
#include "scene/GltfReader.h"
#include "scene/Scene.h"
#include "shapes/Cow.h"
#include "shapes/MeshReader.h"
#include "shapes/MeshShape.h"

namespace fuzzing {

// A private scratch folder per process, so parallel fuzz jobs never share files.
// It goes away when the process ends through exit(); libFuzzer's own ending skips
// that, so scripts/fuzz.sh points TMPDIR at a folder it clears.
inline const std::string& scratchDir() {
    static const struct Folder {
        std::string path;
        Folder() {
            const char* base = std::getenv("TMPDIR");
            std::string name = std::string(base && *base ? base : "/tmp") + "/lab-fuzz-XXXXXX";
            if (!mkdtemp(name.data())) std::abort();
            path = name;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

inline std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchDir() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

// Scene text, then optionally a NUL byte and the bytes of one texture image.
// The image is offered as "tex.bmp", "tex.jpg" and "tex.png" beside the scene,
// which is where the seed scenes point their textures.
// A scene that loads is also ray traced at a tiny size, so hostile numbers reach
// the grid and the tracer.
inline void sceneInput(const std::uint8_t* data, std::size_t size) {
    const void* split = std::memchr(data, 0, size);
    const std::size_t textSize = split ? static_cast<const std::uint8_t*>(split) - data : size;
    if (split) {
        const std::uint8_t* image = data + textSize + 1;
        const std::size_t imageSize = size - textSize - 1;
        for (const char* name : {"tex.bmp", "tex.jpg", "tex.png", "mesh.obj", "mesh.ply"})
            writeScratch(name, image, imageSize);
    }
    writeScratch("scene.sc", data, textSize);
    // Texture names in a scene are relative to the working folder.
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(scratchDir().c_str()) != 0) std::abort();
    {
        Scene scene;
        if (scene.load("scene.sc")) {
            unsigned char buffer[3 * 3 * 2];
            scene.setImageSize(3, 2);
            render(scene, RenderType::ray, 3, 2, buffer);
            // The paths a loaded mesh or texture reaches besides: the ray
            // tracer's anti-aliasing and the physical tracer's emitters.
            for (const RenderType type : {RenderType::ray, RenderType::physical}) {
                RenderJob job;
                job.type = type;
                job.width = 3;
                job.height = 2;
                job.threads = 1;
                job.samples = 2;
                job.maxDepth = 4;
                job.aa = type == RenderType::ray ? 2 : 1;
                renderRows(scene, job, buffer);
            }
        }
    }
    if (chdir(previous) != 0) std::abort();
}

// The cow mesh reader on arbitrary text.
inline void cowInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeScratch("cow.raw", data, size);
    const Cow cow(path.c_str());
    (void)cow;
}

// A mesh file: the first byte picks the reader (OBJ, PLY), the rest is the file.
// A mesh that loads gets its hierarchy built and a fan of rays cast at it, so
// hostile coordinates reach the build and the triangle test too.
inline void meshInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    const std::string path = writeScratch(data[0] % 2 ? "mesh.ply" : "mesh.obj", data + 1, size - 1);
    MeshData mesh;
    std::string error;
    if (!readMeshFile(path, mesh, error)) {
        if (error.empty()) std::abort();
        return;
    }
    const std::size_t vertices = mesh.vertexCount();
    for (std::uint32_t index : mesh.triangles)
        if (index >= vertices) std::abort();
    const MeshShape shape(std::move(mesh));
    const BoundingBox box = shape.localBounds();
    const Point3 lo = box.min, hi = box.max;
    const Point3 centre(lo.x / 2 + hi.x / 2, lo.y / 2 + hi.y / 2, lo.z / 2 + hi.z / 2);
    for (int k = 0; k < 16; ++k) {
        const Vector3 d(std::cos(k * 0.7), std::sin(k * 1.3), std::cos(k * 2.1) - 0.5);
        HitRecord hit;
        shape.nearestHit(centre - d * 3.0, d, hit);
        shape.anyHit(centre - d * 3.0, d, 0, 10);
    }
}

// A glTF file, text or binary by its first bytes ("glTF" starts a binary one),
// read with the scratch folder as its own; what loads is built into objects and
// a fan of rays cast at its meshes.
inline void gltfInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    GltfContent content;
    std::string error;
    GltfLimits limits;
    limits.maxFileBytes = std::size_t{1} << 26;
    limits.maxVertices = limits.maxTriangles = std::size_t{1} << 20;
    limits.maxInstances = 1 << 16;
    limits.maxImagePixels = 1 << 22;
    if (!readGltfBytes(bytes, bytes.compare(0, 4, "glTF") == 0, scratchDir(), content, error, limits)) {
        if (error.empty()) std::abort();
        return;
    }
    for (const GltfInstance& instance : content.instances)
        if (instance.primitive < 0 ||
            static_cast<std::size_t>(instance.primitive) >= content.primitives.size())
            std::abort();
    Scene scene;
    Subgraph graph;
    GltfSceneBuilder::addObjects(scene, content, graph);
    for (std::size_t i = 0; i < graph.size() && i < 64; ++i)
        for (int k = 0; k < 4; ++k) {
            const Vector3 d(std::cos(k * 0.7), std::sin(k * 1.3), std::cos(k * 2.1) - 0.5);
            graph.node(i)->intersect(Point3(0, 0, 5) - d * 3.0, d);
        }
}

// A band part of `lab-render merge`, merged on its own: its header and pixels read
// as a whole picture when it claims to be band 0 of 1.
inline void partInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeScratch("part.ppm", data, size);
    int width = 0, height = 0;
    std::vector<unsigned char> picture;
    std::string error;
    if (mergeParts({path}, width, height, picture, error) &&
        picture.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        std::abort();
}

// First byte picks the reader (".bmp", ".jpg", ".png"), the rest is the file.
inline void imageInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    static const char* const names[] = {"image.bmp", "image.jpg", "image.png"};
    const std::string path = writeScratch(names[data[0] % 3], data + 1, size - 1);
    const RgbImage image = readImageFile(path);
    if (!image.empty() && image.pixels.size() != 3 * static_cast<std::size_t>(image.width) * image.height)
        std::abort();
    // The cap on pixels is what bounds a reader's work on a short file claiming a huge picture.
    if (static_cast<long long>(image.width) * image.height > kMaxImagePixels) std::abort();
    // The same bytes as a PPM, read from memory, so the picker above keeps its meaning.
    RgbImage ppm;
    std::string refusal;
    if (decodePpm(data + 1, size - 1, ppm, refusal) &&
        (ppm.pixels.size() != 3 * static_cast<std::size_t>(ppm.width) * ppm.height ||
         static_cast<long long>(ppm.width) * ppm.height > kMaxImagePixels))
        std::abort();
}

// An HDR map from memory: the first byte picks OpenEXR (even) or Radiance (odd).
inline void hdrInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    std::string why;
    const HdrImage image = decodeHdr(data + 1, size - 1, data[0] % 2 ? ".hdr" : ".exr", why);
    if (image.empty()) return;
    if (image.rgb.size() != 3 * static_cast<std::size_t>(image.width) * image.height ||
        static_cast<long long>(image.width) * image.height > kMaxHdrPixels)
        std::abort();
    for (float v : image.rgb)
        if (!(v >= 0) || std::isinf(v)) std::abort();
}

// Width and height from the first two bytes (1 to 64 each), the pixels from the
// rest, repeated as needed. What the BMP writer saves must read back unchanged.
inline void bmpRoundTripInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return;
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 64;
    const std::size_t count = 3 * static_cast<std::size_t>(width) * height;
    std::string rgb(count, '\0');
    for (std::size_t i = 0; i < count; ++i) rgb[i] = static_cast<char>(data[2 + i % (size - 2)]);
    const auto* pixels = reinterpret_cast<const unsigned char*>(rgb.data());
    const std::string path = scratchDir() + "/round.bmp";
    if (!writeBmpFile(path, pixels, width, height)) std::abort();
    const RgbImage back = readImageFile(path);
    if (back.width != width || back.height != height) std::abort();
    // The writer takes rows bottom first; the reader gives them top first.
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(back.pixels.data() + y * rowBytes, pixels + (height - 1 - y) * rowBytes, rowBytes) !=
            0)
            std::abort();
    }
}

// The grader's text comparison: the first byte picks the tolerance, the rest is
// the reference and the hand-in, apart at the first zero byte. The counts must
// add up, the differences shown must lie within their lines, and a text must
// agree with itself.
inline void textInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    static const double tolerances[] = {0, kDefaultTextTolerance, 0.5, 1};
    const double tolerance = tolerances[data[0] % 4];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t zero = bytes.find('\0');
    const std::string expected = bytes.substr(0, zero);
    const std::string got = zero == std::string::npos ? std::string() : bytes.substr(zero + 1);
    const TextComparison c = compareTexts(expected, got, tolerance, 5);
    if (c.differing != c.changed + c.missing + c.extra) std::abort();
    if (c.first.size() != static_cast<std::size_t>(std::min<long>(c.differing, 5))) std::abort();
    if (c.changed + std::max(c.missing, c.extra) > c.lines) std::abort();
    for (const LineDifference& d : c.first) {
        if (d.expected.size() > kShownLineBytes || d.got.size() > kShownLineBytes) std::abort();
        for (const Marks* marks : {&d.expectedMarks, &d.gotMarks}) {
            const std::size_t limit = marks == &d.expectedMarks ? d.expected.size() : d.got.size();
            std::size_t at = 0;
            for (const auto& m : *marks) {
                if (m.first < at || m.second < m.first || m.second > limit) std::abort();
                at = m.second;
            }
        }
    }
    if (compareTexts(got, got, tolerance).differing != 0) std::abort();
}

}  // namespace fuzzing
