#pragma once

#include <istream>
#include <memory>
#include <string>
#include <unordered_map>

#include "scene/Color3.h"
#include "scene/TokenReader.h"

class Scene;
class Shape;
class Subgraph;
class TransNode;
struct SceneObject;
struct Light;
struct RgbImage;

// Reads one scene file into a Scene that has just been reset. Every block
// stops at its first error; the message is left in the scene.
class SceneParser {
public:
    SceneParser(Scene& scene, std::istream& in) : scene_(scene), reader_(in) {}

    // Parses the whole input; true when no block failed.
    bool parse();

private:
    enum class Keyword { Token, End, Fail };
    // Reads the next keyword of a block, skipping "[". End at "]", real or
    // left over from the end of the input; Fail when the input ended on any
    // other token, which then gives the block's unrecognized-token message.
    Keyword nextKeyword();
    // Sets the message and where it happened: the current token, or the place given.
    bool fail(const std::string& message);
    bool fail(const std::string& message, int line, int column);
    bool unrecognized(const std::string& where);
    bool tooManyObjects();

    float number();
    void readColor(Color3& color);

    bool parseBackground();
    // The picture of "map FILE" in a background block.
    bool readEnvironmentMap();
    bool parseCamera();
    bool parseLight();
    bool parseSubgraph();
    std::unique_ptr<TransNode> parseTrans();
    std::unique_ptr<SceneObject> parseObject(const std::string& type);
    // The subgraph of an "object gltf [ file F ]" block, read once per file.
    Subgraph* gltfSubgraph();
    // The mesh read from file, once per scene: a second object naming the same file shares it.
    const Shape* meshShape(const std::string& file);
    // The texture read from file, once per scene likewise; null after failing at line, column.
    const RgbImage* texture(const std::string& file, int line, int column);
    // False, with the error set, when the scene is confined to a folder the file is outside.
    bool insideConfinement(const std::string& file, const std::string& resolved, const std::string& kind,
                           int line, int column);

    Scene& scene_;
    TokenReader reader_;
    // Trans blocks read so far, and how many objects each declared subgraph flattens to.
    std::size_t transBlocksRead_ = 0;
    std::unordered_map<const Subgraph*, double> objectCounts_;
};

// The sentence under a load error for a file the scene names ("mesh", "glTF"): that
// it is missing (and where it was looked for), or the reader's reason.
std::string fileRefusal(const std::string& kind, const std::string& file, const std::string& reason);
