/*
 * Turns a loaded scene into JSON text, piece by piece, straight into a stream. runFlatten checks
 * the arguments, loads the scene and hands it to writeFlatScene, which writes the camera and
 * lights itself and calls writeObject for each root node that has an object. Numbers pass through
 * number and triple, and strings from the scene through quoted, so precision and escaping are
 * settled in one place each. Since output starts before the whole text exists, a write failure
 * shows only in the stream's state, which runFlatten tests at the end.
 */
#include "cli/FlatScene.h"

#include <cmath>
#include <cstdio>

#include "cli/CommandLine.h"
#include "cli/SceneCheck.h"
#include "math/Constants.h"
#include "scene/Scene.h"

namespace {

std::string number(double value, int digits) {
    // Non-finite values are caught first because printf has its own spellings for them, such as
    // "nan" and "inf", which differ from the names the format uses.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// Doubles and floats with the digits that read back to the same value.
std::string number(double value) { return number(value, 17); }
// Widening a float is exact, and nine significant digits are enough to get the same float back:
// 0.1f comes out as 0.100000001, where 17 digits would give 0.10000000149011612.
std::string number(float value) { return number(static_cast<double>(value), 9); }

// Three separate arguments are taken as doubles and written with 17 digits, whatever type the
// caller holds; the pointer form below keeps floats at nine.
std::string triple(double x, double y, double z) {
    return "[" + number(x) + ", " + number(y) + ", " + number(z) + "]";
}
// v must point at three floats or more.
std::string triple(const float* v) {
    return "[" + number(v[0]) + ", " + number(v[1]) + ", " + number(v[2]) + "]";
}
std::string triple(const Color3& c) { return triple(c.data()); }

// The length of the UTF-8 sequence starting at text[i], 0 when it is not one.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A
    // continuation byte such as 0xA9 matches none of the patterns and gives 0.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Tested before the loop, which would otherwise read past the end of a name cut off in
    // mid-sequence.
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return 0;
    return n;
}

// A JSON string with its quotes. Bytes are taken one at a time, except that a whole UTF-8 sequence
// is copied in one step.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c >= 0x80) {
            const std::size_t n = utf8Length(text, i);
            out += n ? text.substr(i, n) : "\\ufffd";
            i += n ? n : 1;
            // i has already moved past the sequence, so the shared ++i must be skipped.
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "\"";
}

const char* lightTypeName(int type) {
    switch (type) {
        case DIRECTIONAL_LIGHT:
            return "directional";
        case SPOT_LIGHT:
            return "spot";
        default:
            return "point";
    }
}

// node.object must not be null; writeFlatScene skips the nodes without one.
void writeObject(std::ostream& out, const Scene& scene, const TransNode& node) {
    const SceneObject& o = *node.object;
    const ShapeKind* kind = scene.kindOf(o.shape);
    const std::string mesh = kind ? std::string() : scene.fileOf(o.shape);
    // A mesh from a glTF file has no file of its own here: mesh, with a null file.
    const bool isMesh = !kind && o.shape && o.shape->meshData();
    // A keyword wins over mesh data, and a shape with neither is written as "unknown" rather than
    // left out, so the object keeps its place in the list.
    const char* shape = kind && kind->keyword ? kind->keyword : isMesh ? "mesh" : "unknown";
    out << "{\"shape\": " << quoted(shape) << ", \"mesh\": " << (mesh.empty() ? "null" : quoted(mesh))
        << ", \"matrix\": [";
    // Written row by row: the inner lists are the rows of the matrix, m(r, 0) to m(r, 3).
    const Matrix4& m = node.transform.matrix();
    for (int r = 0; r < 4; ++r)
        out << (r ? ", " : "") << "[" << number(m(r, 0)) << ", " << number(m(r, 1)) << ", " << number(m(r, 2))
            << ", " << number(m(r, 3)) << "]";
    out << "], \"material\": {\"ambient\": " << triple(o.ambient) << ", \"diffuse\": " << triple(o.diffuse)
        << ", \"specular\": " << triple(o.specular) << ", \"shine\": " << number(o.shine)
        << ", \"reflect\": " << triple(o.reflect) << ", \"transparent\": " << triple(o.transparent)
        << ", \"emit\": " << triple(o.emit) << ", \"ior\": " << number(o.ior)
        << ", \"roughness\": " << number(o.roughness) << "}, \"texture\": ";
    const std::string textureFile = o.texture ? scene.fileOf(o.texture) : std::string();
    // A texture whose file is not known is still an object, with a null "file"; a null "texture"
    // means there is none at all.
    if (o.texture)
        out << "{\"file\": " << (textureFile.empty() ? "null" : quoted(textureFile)) << ", \"repeat\": ["
            << number(o.textureRepeatU) << ", " << number(o.textureRepeatV) << "]}";
    else
        out << "null";
    out << "}";
}

int usageError(std::ostream& err, const std::string& message) {
    err << "lab-render flatten: " << message << " (see lab-render flatten --help)\n";
    return 2;
}

}  // namespace

void writeFlatScene(std::ostream& out, const Scene& scene, const std::string& sceneName) {
    const Camera& camera = scene.getCamera();
    const Point3 eye = camera.getEye();
    const Vector3 look = camera.getLook();
    const Vector3 up = camera.getUp();
    // The view angle is turned from radians into degrees here, so kPi / 2 is written as 90.
    out << "{\n\"format\": \"lab-render flat scene\",\n\"version\": 1,\n\"scene\": " << quoted(sceneName)
        << ",\n\"camera\": {\"eye\": " << triple(eye.x, eye.y, eye.z)
        << ", \"look\": " << triple(look.x, look.y, look.z) << ", \"up\": " << triple(up.x, up.y, up.z)
        << ", \"angle\": " << number(camera.getViewAngle() * 180 / kPi)
        << ", \"near\": " << number(camera.getNearPlane()) << ", \"far\": " << number(camera.getFarPlane())
        << "},\n"
        << "\"background\": " << triple(scene.getBackground()) << ",\n"
        << "\"ambient\": " << triple(scene.getGlobalAmbient()) << ",\n\"lights\": [";
    const std::vector<Light>& lights = scene.getLights();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const Light& l = lights[i];
        // The separator goes before every light but the first, which leaves no trailing comma.
        out << (i ? ",\n" : "\n") << "{\"type\": " << quoted(lightTypeName(l.type))
            << ", \"position\": " << triple(l.position) << ", \"direction\": " << triple(l.direction)
            << ", \"color\": " << triple(l.color)
            << ", \"attenuation\": " << triple(l.attenuation[0], l.attenuation[1], l.attenuation[2])
            << ", \"aperture\": " << number(l.aperture) << ", \"exponent\": " << number(l.exponent) << "}";
    }
    out << (lights.empty() ? "],\n" : "\n],\n") << "\"objects\": [";
    const Subgraph* root = scene.findSubgraph("root");
    std::size_t written = 0;
    // A scene without a "root" subgraph gets an empty list.
    for (std::size_t i = 0; root && i < root->size(); ++i) {
        const TransNode& node = *root->node(i);
        if (!node.object) continue;
        // Counts the objects written and not the nodes: if node 0 has no object, node 1 is the
        // first entry and must not start with a comma.
        out << (written++ ? ",\n" : "\n");
        writeObject(out, scene, node);
    }
    out << (written ? "\n]\n}\n" : "]\n}\n");
}

std::string flattenUsageText() {
    return "Usage: lab-render flatten SCENE.sc\n"
           "\n"
           "Loads the scene with the lab's parser and writes it flattened, as JSON,\n"
           "to standard output: the camera, background, global ambient, lights, and\n"
           "every object of the root with its world matrix, shape (a scene keyword,\n"
           "or mesh with its file), material and texture. Converters to other\n"
           "renderers read it instead of parsing the scene file again.\n"
           "\n"
           "Exit status: 0 written, 1 the scene did not load or the output could not\n"
           "be written, 2 bad arguments.\n";
}

int runFlatten(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string error;
    // With no value options listed, whatever looks like an option, other than help and "--", is
    // refused as unknown.
    if (!parseCommandLine(args, {}, line, error)) return usageError(err, error);
    if (line.help) {
        out << flattenUsageText();
        return 0;
    }
    if (line.positional.size() != 1) return usageError(err, "name one scene file");
    const std::string& path = line.positional[0];
    Scene scene;
    if (!loadSceneFile(scene, path, error)) {
        err << error << "\n";
        return 1;
    }
    // Written as it goes: a scene of a million objects makes hundreds of megabytes of text.
    writeFlatScene(out, scene, path);
    // Buffered text may fail only when it is pushed out, so the stream is flushed before its state
    // is tested.
    out.flush();
    if (!out) {
        err << "lab-render flatten: cannot write the standard output\n";
        return 1;
    }
    return 0;
}
