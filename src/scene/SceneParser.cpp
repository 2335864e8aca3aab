/*
 * Reads a scene description into a Scene. Scene::load clears the scene, hands glTF files to their
 * own builder, and for others runs the parser and then flattens the subgraph named "root". The
 * parser descends block by block: parse picks a method by keyword, and that method pulls tokens
 * from the one shared reader up to its closing bracket. Results go straight into the scene. A
 * failure is recorded there too, and a false or null result then carries the stop up through the
 * callers.
 */
#include "scene/SceneParser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "math/Constants.h"
#include "paths/DataPaths.h"
#include "shapes/MeshReader.h"
#include "scene/GltfImport.h"
#include "scene/Scene.h"
#include "text/TerminalText.h"

namespace {

// Quoted tokens come from any file, a picture or a binary chosen by mistake
// included: bytes that are not printable text are shown as \xHH, so they can
// neither garble a terminal nor a status line, and long tokens are cut.
std::string quoted(const std::string& text) {
    const std::size_t maxShown = 80;  // bytes of the token shown before the cut
    return "\"" + escapeForTerminal(text, maxShown) + "\"";
}

// Only ENOENT counts as missing. A stat that fails for another reason, such as a folder that may
// not be searched, gives false, and the reader's own reason is shown instead.
bool fileIsMissing(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) != 0 && errno == ENOENT;
}

// Texture and mesh paths are relative to the working folder, which a student
// rarely has in mind: a missing file names the folder it was looked for in.
// The name is shown as the message quotes it, so a hostile one cannot garble a terminal.
std::string missingFileText(const std::string& kind, const std::string& file) {
    std::string text = "The " + kind + " file " + quoted(file) + " is missing";
    // An absolute name already says where the file was looked for. If getcwd fails, for instance
    // because the path does not fit the buffer, the sentence simply ends without the folder.
    if (!file.empty() && file[0] != '/') {
        std::vector<char> folder(4096);
        if (::getcwd(folder.data(), folder.size()) != nullptr)
            text += ": there is no such file below the working folder \"" + std::string(folder.data()) + "\"";
    }
    return text + ".";
}

// The file a name stands for, links followed, so that two spellings of one file
// are read once; empty when it resolves to nothing (the reader then says why).
std::string resolvedFile(const std::string& file) {
    char* real = ::realpath(file.c_str(), nullptr);
    if (!real) return {};
    std::string resolved(real);
    std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own buffer
    return resolved;
}

// Chooses between the missing-file sentence and the reader's refusal. In the refusal the raw
// quoted name is swapped for its escaped form, so both texts show a name alike; a refusal that
// does not quote the name is passed on as it is.
std::string missingTextureReason(const std::string& file, std::string refusal) {
    if (!fileIsMissing(file)) {
        const std::string raw = "\"" + file + "\"";
        const std::size_t at = refusal.find(raw);
        if (at != std::string::npos) refusal.replace(at, raw.size(), quoted(file));
        return refusal;
    }
    return missingFileText("image", file);
}

// The reader's reason as a sentence of its own, below the message that names the file.
}  // namespace

std::string fileRefusal(const std::string& kind, const std::string& file, const std::string& reason) {
    if (fileIsMissing(file)) return missingFileText(kind, file);
    // The reason may quote the file's own words: escaped as a quoted name is, without the quotes.
    const std::string shown = quoted(reason);
    // quoted puts one quote at each end, so the text between them starts at 1 and is two shorter:
    // "abc" with its quotes has 5 characters, and substr(1, 3) gives abc.
    return "The " + kind + " file " + quoted(file) + " cannot be used: " + shown.substr(1, shown.size() - 2) +
           ".";
}

bool Scene::load(const std::string& fileName) {
    reset();
    errorMessage.clear();
    errorDetail.clear();
    errorLine = errorColumn = 0;
    if (hasGltfFileEnding(fileName)) return GltfSceneBuilder::load(*this, fileName, gltfCameraName);
    // An unopenable file reads as an empty one and ends without "root".
    std::ifstream in(fileName);
    SceneParser parser(*this, in);
    parser.parse();
    // Each failing path of the parser goes through fail, which sets a message, so the message is
    // tested here in place of parse's result.
    if (!errorMessage.empty()) return loaded;
    const Subgraph* root = subgraphs->find("root");
    if (!root) {
        // No line is set, so errorLine stays 0 and the status text leaves out the position.
        errorMessage = "Unable to locate root mastersubgraph";
        return loaded;
    }
    auto flat = std::make_unique<Subgraph>();
    // Starting from the identity, each object's matrix becomes the product of the transforms above
    // it. The flat copy must be finished before the next statement replaces the table, because
    // that destroys root and the subgraphs it refers to.
    root->flatten(Matrix4(), *flat);
    subgraphs = std::make_unique<SubgraphTable>();
    subgraphs->insert("root", std::move(flat));
    loaded = true;
    return loaded;
}

// Keywords are compared before read is looked at, so a keyword that arrives together with a false
// read still opens its block. Running out of input is success at this level; inside a block it
// ends in an error.
bool SceneParser::parse() {
    for (;;) {
        const bool read = reader_.next();
        const std::string& token = reader_.token();
        bool ok;
        if (token == "background") {
            ok = parseBackground();
        } else if (token == "camera") {
            ok = parseCamera();
        } else if (token == "light") {
            ok = parseLight();
        } else if (token == "mastersubgraph") {
            ok = parseSubgraph();
        } else if (!read) {
            return true;
        } else {
            return fail("Unrecognized token at root level: " + quoted(token));
        }
        if (!ok) return false;
    }
}

// Steps to the next word of a block. Opening brackets are skipped, so the block methods never ask
// for one. In "camera [ eye 0 0 5 ]" the first call gives Token with "eye", the caller reads the
// three numbers, and the next call gives End. The bracket test comes before the read test, so a
// closing bracket counts even with a false read. Callers treat Fail like an unknown word.
SceneParser::Keyword SceneParser::nextKeyword() {
    for (;;) {
        const bool read = reader_.next();
        if (reader_.token() == "]") return Keyword::End;
        if (!read) return Keyword::Fail;
        if (reader_.token() != "[") return Keyword::Token;
    }
}

// Reports at the reader's current position. Once more tokens have been read after the faulty one,
// the overload taking a saved line and column is needed.
bool SceneParser::fail(const std::string& message) { return fail(message, reader_.line(), reader_.column()); }

// Returns false so that a bool method can report and leave in one statement; methods that return
// pointers call it and then return null. The detail text is not touched, so callers that have one
// set it themselves.
bool SceneParser::fail(const std::string& message, int line, int column) {
    scene_.errorMessage = message;
    scene_.errorLine = line;
    scene_.errorColumn = column;
    return false;
}

bool SceneParser::unrecognized(const std::string& where) {
    return fail("Unrecognized token in " + where + ": " + quoted(reader_.token()));
}

bool SceneParser::tooManyObjects() {
    return fail("Scene has too many objects: more than " + std::to_string(Scene::maxObjects));
}

// Narrows to single precision, so 0.1 comes back as about 0.1000000015. Colours and the numbers of
// a light take this path, while camera and transform values are read as doubles.
float SceneParser::number() { return static_cast<float>(reader_.nextNumber()); }

void SceneParser::readColor(Color3& color) {
    for (int i = 0; i < 3; ++i) color[i] = number();
}

// Lines may come in any order, and a repeated one replaces the earlier value, since each writes
// directly to the scene.
bool SceneParser::parseBackground() {
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) return true;
        if (k == Keyword::Token && reader_.token() == "color") {
            readColor(scene_.background);
        } else if (k == Keyword::Token && reader_.token() == "map") {
            if (!readEnvironmentMap()) return false;
        } else if (k == Keyword::Token && reader_.token() == "strength") {
            scene_.environment.strength = reader_.nextNumber();
        } else if (k == Keyword::Token && reader_.token() == "rotate") {
            scene_.environment.rotation = reader_.nextNumber();
        } else {
            return unrecognized("background block");
        }
    }
}

bool SceneParser::readEnvironmentMap() {
    reader_.next();
    const std::string file = reader_.token();
    const int fileLine = reader_.line(), fileColumn = reader_.column();
    if (!hasHdrFileEnding(file)) {
        // The message shows the last four characters, or the whole name when it is shorter:
        // "sky.jpeg" is reported as "jpeg".
        const std::string extension = file.size() < 4 ? file : file.substr(file.size() - 4);
        return fail("Invalid environment map extension: " + quoted(extension));
    }
    std::string refusal;
    auto picture = std::make_shared<HdrImage>(readHdrFile(file, &refusal));
    // An empty picture is how a failed read shows, with the reason in refusal. The environment is
    // changed only after this test, so a refused map leaves the picture and file name there as
    // they were.
    if (picture->empty()) {
        fail("Error loading environment map: " + quoted(file), fileLine, fileColumn);
        scene_.errorDetail = missingTextureReason(file, refusal);
        return false;
    }
    scene_.environment.picture = std::move(picture);
    scene_.environment.file = file;
    return true;
}

bool SceneParser::parseCamera() {
    Camera& camera = scene_.camera;
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) return true;
        // On Fail the token is left empty, which matches none of the keywords below and so ends in
        // the unrecognized branch. The light, trans and object blocks use the same device.
        const std::string token = k == Keyword::Token ? reader_.token() : std::string();
        // Arguments are read one by one so they are taken in file order.
        double a[3];
        if (token == "eye" || token == "look" || token == "focus" || token == "up") {
            for (double& x : a) x = reader_.nextNumber();
            if (token == "eye") camera.setEye(Point3(a[0], a[1], a[2]));
            if (token == "look") camera.setLook(Vector3(a[0], a[1], a[2]));
            if (token == "focus") {
                // The point serves twice: it aims the camera and is kept for the lens, with a flag
                // saying that one was given. A look line sets only the direction and leaves the
                // lens alone.
                camera.setLookAt(Point3(a[0], a[1], a[2]));
                scene_.lens.hasFocusPoint = true;
                scene_.lens.focusPoint = Point3(a[0], a[1], a[2]);
            }
            if (token == "up") camera.setUp(Vector3(a[0], a[1], a[2]));
        } else if (token == "angle") {
            camera.setZoom(reader_.nextNumber());
        } else if (token == "aperture") {
            scene_.lens.aperture = reader_.nextNumber();
        } else if (token == "focaldistance") {
            scene_.lens.focalDistance = reader_.nextNumber();
        } else if (token == "near-far") {
            a[0] = reader_.nextNumber();
            a[1] = reader_.nextNumber();
            camera.setNearFar(a[0], a[1]);
        } else {
            return unrecognized("camera block");
        }
    }
}

bool SceneParser::parseLight() {
    // Filled locally and added to the scene only when the block closes, so a block that fails
    // leaves no partial light behind. Lines left out keep the defaults of Light.
    Light light;
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) break;
        const std::string token = k == Keyword::Token ? reader_.token() : std::string();
        if (token == "type") {
            reader_.next();
            const std::string& type = reader_.token();
            if (type == "point") {
                light.type = POINT_LIGHT;
            } else if (type == "directional") {
                light.type = DIRECTIONAL_LIGHT;
            } else if (type == "spotlight") {
                light.type = SPOT_LIGHT;
            } else {
                return fail("Unknown light type: " + quoted(type));
            }
        } else if (token == "position") {
            for (int i = 0; i < 3; ++i) light.position[i] = number();
            // In homogeneous coordinates a fourth component of 1 marks a point, which translations
            // move, and the 0 stored for a direction below marks a vector, which they do not.
            light.position[3] = 1.0f;
        } else if (token == "direction") {
            float d[3];
            for (float& x : d) x = number();
            Vector3 v(d[0], d[1], d[2]);
            // Only the orientation given in the file is kept, not its length: 0 0 -2 is stored as
            // 0 0 -1.
            v.normalize();
            light.direction[0] = static_cast<float>(v.x);
            light.direction[1] = static_cast<float>(v.y);
            light.direction[2] = static_cast<float>(v.z);
            light.direction[3] = 0.0f;
        } else if (token == "color") {
            readColor(light.color);
        } else if (token == "function") {
            // Stored as doubles, but read through single precision.
            for (double& c : light.attenuation) c = number();
        } else if (token == "aperture") {
            light.aperture = number();
        } else if (token == "exponent") {
            light.exponent = number();
        } else if (token == "ambient") {
            // Written inside a light block but stored for the whole scene, so the last ambient
            // line read among all lights is the one that holds.
            readColor(scene_.globalAmbient);
        } else {
            return unrecognized("light block");
        }
    }
    scene_.lights.push_back(light);
    return true;
}

// Reads one named list of trans blocks and enforces two limits on the way: one on the blocks read,
// the other on the objects that flattening would produce.
bool SceneParser::parseSubgraph() {
    reader_.next();
    const std::string name = reader_.token();
    if (scene_.subgraphs->find(name)) {
        return fail("Found duplicate declaration of mastersubgraph: " + quoted(name));
    }
    auto subgraph = std::make_unique<Subgraph>();
    // The total is compared with the limit only after the block ends, and one reference can add a
    // whole subgraph's count, so it may run far past the limit first. A double does not wrap
    // around as an integer could.
    double objects = 0;
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) break;
        if (k == Keyword::Token && reader_.token() == "trans") {
            // Counted over all mastersubgraphs of the parse and before the block is read. This
            // also bounds trans blocks that hold neither object nor subgraph, which add nothing to
            // objects.
            if (++transBlocksRead_ > Scene::maxObjects) return tooManyObjects();
            std::unique_ptr<TransNode> node = parseTrans();
            if (!node) return false;
            // Counted as flatten will copy them; an object wins over a subgraph reference.
            objects += node->object ? 1 : node->subgraph ? objectCounts_[node->subgraph] : 0;
            subgraph->append(std::move(node));
        } else {
            return unrecognized("mastersubgraph " + quoted(name));
        }
    }
    // The limit applies to the expanded count, not to what the file spells out: four nodes that
    // each refer to a subgraph of three objects count as 12. It holds for each mastersubgraph,
    // whether or not root reaches it.
    if (objects > Scene::maxObjects) return tooManyObjects();
    // Must come before the move below, after which get() would return null. The key stays valid
    // because moving the unique_ptr does not move the subgraph itself.
    objectCounts_[subgraph.get()] = objects;
    // The name is entered only once its block has closed, so a block can refer neither to itself
    // nor to a later one. That keeps references free of cycles, which flatten relies on to come to
    // an end.
    scene_.subgraphs->insert(name, std::move(subgraph));
    return true;
}

// Builds one node, or returns null with the failure already recorded. Transform lines are applied
// in file order as they are read, so swapping two of them can change the placement. A block with
// neither object nor subgraph is accepted.
std::unique_ptr<TransNode> SceneParser::parseTrans() {
    auto node = std::make_unique<TransNode>();
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) return node;
        const std::string token = k == Keyword::Token ? reader_.token() : std::string();
        if (token == "rotate") {
            Vector3 axis;
            for (int i = 0; i < 3; ++i) axis[i] = reader_.nextNumber();
            // The file gives degrees and the transform is passed radians: 90 becomes about 1.5708.
            const double angle = reader_.nextNumber() * kPi / 180.0;
            node->transform.rotate(axis, angle);
        } else if (token == "translate") {
            Vector3 t;
            for (int i = 0; i < 3; ++i) t[i] = reader_.nextNumber();
            node->transform.translate(t);
        } else if (token == "scale") {
            Vector3 s;
            for (int i = 0; i < 3; ++i) s[i] = reader_.nextNumber();
            node->transform.scale(s);
        } else if (token == "matrixRC" || token == "matrixCR") {
            Matrix4 X;
            for (int i = 0; i < 16; ++i) {
                const double e = reader_.nextNumber();
                // The two keywords differ only in which index runs fastest. The eighth number, i =
                // 7, goes to element (1, 3) for matrixRC and to (3, 1) for matrixCR.
                if (token == "matrixRC") {
                    X(i / 4, i % 4) = e;
                } else {
                    X(i % 4, i / 4) = e;
                }
            }
            node->transform.multiply(X);
        } else if (token == "object") {
            if (node->object) {
                fail("Found multiple objects in trans block");
                return nullptr;
            }
            reader_.next();
            const std::string type = reader_.token();
            if (type == "gltf") {
                // A glTF file's scene is placed as a subgraph of its own.
                if (node->subgraph) {
                    // The glTF scene occupies the same field as a subgraph line, so a trans block
                    // can hold one or the other but not both.
                    fail("Found multiple trees in trans block");
                    return nullptr;
                }
                node->subgraph = gltfSubgraph();
                if (!node->subgraph) return nullptr;
                continue;
            }
            node->object = parseObject(type);
            if (!node->object) return nullptr;
        } else if (token == "subgraph") {
            if (node->subgraph) {
                fail("Found multiple trees in trans block");
                return nullptr;
            }
            reader_.next();
            node->subgraph = scene_.subgraphs->find(reader_.token());
            if (!node->subgraph) {
                fail("Reference to undeclared subgraph " + quoted(reader_.token()));
                return nullptr;
            }
        } else {
            unrecognized("trans block");
            return nullptr;
        }
    }
}

// Reads the material lines of one object and gives it a shape. The shape pointer is not owned:
// built shapes come from the scene's shared ones, and meshes from its mesh list.
std::unique_ptr<SceneObject> SceneParser::parseObject(const std::string& type) {
    // The catalogue names every built shape; a mesh is the one kind read from a file, its shape
    // given by the block's file line.
    const bool mesh = type == "mesh";
    const ShapeKind* kind = mesh ? nullptr : shapeForKeyword(type);
    if (!mesh && !kind) {
        fail("Unrecognized object type: " + quoted(type));
        return nullptr;
    }
    auto object = std::make_unique<SceneObject>(kind ? scene_.sharedShape(*kind) : nullptr);
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) {
            // A mesh starts with a null shape that only its file line fills, so whether one was
            // given can be told only at the closing bracket.
            if (mesh && !object->shape) {
                fail("Mesh object without a file");
                return nullptr;
            }
            return object;
        }
        const std::string token = k == Keyword::Token ? reader_.token() : std::string();
        // For other types this test fails, and a file line falls through to the unrecognized
        // branch.
        if (mesh && token == "file") {
            reader_.next();
            object->shape = meshShape(reader_.token());
            if (!object->shape) return nullptr;
        } else if (token == "ambient") {
            readColor(object->ambient);
        } else if (token == "diffuse") {
            readColor(object->diffuse);
        } else if (token == "specular") {
            readColor(object->specular);
        } else if (token == "reflect") {
            readColor(object->reflect);
        } else if (token == "transparent") {
            readColor(object->transparent);
        } else if (token == "emit") {
            readColor(object->emit);
        } else if (token == "shine") {
            object->shine = reader_.nextNumber();
        } else if (token == "ior") {
            object->ior = reader_.nextNumber();
        } else if (token == "roughness") {
            object->roughness = reader_.nextNumber();
        } else if (token == "texture") {
            reader_.next();
            const std::string file = reader_.token();
            // The name is copied and its place noted before the two repeats are read, because
            // those move the reader on. An error in loading the picture then still points at the
            // file name.
            const int fileLine = reader_.line(), fileColumn = reader_.column();
            const std::string extension = file.size() < 4 ? file : file.substr(file.size() - 4);
            // Exact comparison of the last four characters, so "wood.PNG" and "wood.jpeg" are both
            // refused. The repeats are not read yet, so the reader's own position is still that of
            // the name.
            if (extension != ".bmp" && extension != ".jpg" && extension != ".png") {
                fail("Invalid texture extension: " + quoted(extension));
                return nullptr;
            }
            object->textureRepeatU = reader_.nextNumber();
            object->textureRepeatV = reader_.nextNumber();
            object->texture = texture(file, fileLine, fileColumn);
            if (!object->texture) return nullptr;
        } else {
            unrecognized("object block");
            return nullptr;
        }
    }
}

// Returns the picture for a name, reading each file once. The steps depend on their order: the
// name is resolved to form the key, a known key returns at once, and only then is the folder
// checked and the file read. On null the failure has been recorded.
const RgbImage* SceneParser::texture(const std::string& file, int line, int column) {
    // "../data/..." names the sample data, which an installed program keeps elsewhere.
    const std::string path = readableDataPath(file);
    const std::string resolved = resolvedFile(path);
    const std::string key = resolved.empty() ? file : resolved;
    const auto known = scene_.textureByFile.find(key);
    if (known != scene_.textureByFile.end()) return known->second;
    if (!insideConfinement(file, resolved, "image", line, column)) return nullptr;
    std::string refusal;
    auto image = std::make_unique<RgbImage>(readImageFile(path, &refusal));
    if (image->empty()) {
        fail("Error loading texture: " + quoted(file), line, column);
        scene_.errorDetail = missingTextureReason(path, refusal);
        return nullptr;
    }
    // The plain pointer is taken before the owner moves into the scene's list. The picture itself
    // stays where it is, so objects and the lookup table can keep this pointer.
    const RgbImage* read = image.get();
    scene_.textures.push_back(std::move(image));
    scene_.textureByFile.emplace(key, read);
    scene_.filesRead_.push_back(key);
    // Keeps the name as the scene file wrote it, whereas filesRead_ receives the key, which is the
    // resolved path when there is one.
    scene_.sourceFiles.emplace(read, file);
    return read;
}

// True when no confinement is set or the file lies below the folder; otherwise it records the
// error. It takes the resolved path, so a link inside the folder that points elsewhere is judged
// by its target.
bool SceneParser::insideConfinement(const std::string& file, const std::string& resolved,
                                    const std::string& kind, int line, int column) {
    // A file that resolves to nothing is refused by its reader as missing.
    if (scene_.confinement.empty() || resolved.empty()) return true;
    const std::string folder = resolvedFile(scene_.confinement);
    // A matching prefix is not enough. With the folder "/a/scenes", nine characters long,
    // "/a/scenes/x.png" has a slash at index 9 and passes, but "/a/scenes2/x.png" has a 2 there
    // and does not. A folder that already ends in a slash, such as the root, needs no further one.
    // If the folder cannot be resolved, the file is refused.
    if (!folder.empty() && resolved.size() > folder.size() &&
        resolved.compare(0, folder.size(), folder) == 0 &&
        (folder.back() == '/' || resolved[folder.size()] == '/'))
        return true;
    // Maps the kind to the word the loaders use, so the first line of the message is the same as
    // when the reader refuses the file.
    const std::string what = kind == "image" ? "texture" : kind == "glTF" ? "glTF file" : kind;
    fail("Error loading " + what + ": " + quoted(file), line, column);
    scene_.errorDetail = "The " + kind + " file " + quoted(file) + " is outside the folder " +
                         quoted(scene_.confinement) + " the scenes are confined to.";
    return false;
}

// Works like texture, sharing one shape among all objects that name the same file. No token is
// read after the name, so errors can use the reader's current position.
const Shape* SceneParser::meshShape(const std::string& file) {
    // "../data/..." names the sample data, which an installed program keeps elsewhere.
    const std::string path = readableDataPath(file);
    const std::string resolved = resolvedFile(path);
    const std::string key = resolved.empty() ? file : resolved;
    const auto known = scene_.meshByFile.find(key);
    if (known != scene_.meshByFile.end()) return known->second;
    const std::string extension = file.size() < 4 ? file : file.substr(file.size() - 4);
    if (extension != ".obj" && extension != ".ply") {
        fail("Invalid mesh extension: " + quoted(extension));
        return nullptr;
    }
    if (!insideConfinement(file, resolved, "mesh", reader_.line(), reader_.column())) return nullptr;
    MeshData data;
    std::string reason;
    if (!readMeshFile(path, data, reason)) {
        fail("Error loading mesh: " + quoted(file));
        scene_.errorDetail = fileRefusal("mesh", path, reason);
        return nullptr;
    }
    scene_.meshes.push_back(std::make_unique<MeshShape>(std::move(data)));
    // The shape is allocated on its own, so this pointer stays valid when the list of meshes
    // grows.
    const MeshShape* shape = scene_.meshes.back().get();
    scene_.meshByFile.emplace(key, shape);
    scene_.filesRead_.push_back(key);
    scene_.sourceFiles.emplace(shape, file);
    return shape;
}

// Reads the rest of a glTF object block, where only file lines are allowed and the last one
// counts. It returns the subgraph holding that file's scene, or null with the failure recorded.
Subgraph* SceneParser::gltfSubgraph() {
    std::string file;
    int fileLine = 0, fileColumn = 0;
    for (;;) {
        const Keyword k = nextKeyword();
        if (k == Keyword::End) break;
        if (k == Keyword::Token && reader_.token() == "file") {
            reader_.next();
            file = reader_.token();
            // Saved now because the reader will have moved to the closing bracket before the file
            // is opened.
            fileLine = reader_.line();
            fileColumn = reader_.column();
        } else {
            unrecognized("object block");
            return nullptr;
        }
    }
    if (file.empty()) {
        fail("glTF object without a file");
        return nullptr;
    }
    // One subgraph per file however many placements name it, keyed by the resolved
    // file; the name holds a space, so no scene file can refer to it.
    const std::string path = readableDataPath(file);
    const std::string resolved = resolvedFile(path);
    const std::string name = "gltf " + (resolved.empty() ? file : resolved);
    // A later placement gets the same subgraph, whose entry in objectCounts_ was made by the
    // first.
    if (Subgraph* known = scene_.subgraphs->find(name)) return known;
    if (!insideConfinement(file, resolved, "glTF", fileLine, fileColumn)) return nullptr;
    GltfContent content;
    std::string reason;
    // The file is read into a local content first, so a refused file adds no objects, notes or
    // file names to the scene.
    if (!readGltfFile(path, content, reason)) {
        fail("Error loading glTF file: " + quoted(file), fileLine, fileColumn);
        scene_.errorDetail = fileRefusal("glTF", path, reason);
        return nullptr;
    }
    // The file and the buffers and pictures it named count among the scene's files.
    scene_.filesRead_.push_back(resolved.empty() ? file : resolved);
    for (const std::string& read : content.filesRead) scene_.filesRead_.push_back(read);
    auto graph = std::make_unique<Subgraph>();
    const std::size_t objects = GltfSceneBuilder::addObjects(scene_, content, *graph);
    // Each note gets the file name in front, so that notes from several files can be told apart.
    for (std::string& note : content.notes) scene_.gltfNotes.push_back(note.insert(0, file + ": "));
    Subgraph* placed = scene_.subgraphs->insert(name, std::move(graph));
    // Lets parseSubgraph count each placement in full: a file with 500 objects placed three times
    // adds 1500.
    objectCounts_[placed] = static_cast<double>(objects);
    return placed;
}
