/*
 * Assembles a glTF document out of strings: binary payloads collect in one shared byte buffer,
 * while each JSON array is a list of finished object texts. Adding typed data appends its bytes,
 * registers a buffer view over them and an accessor over the view, and returns the index the test
 * puts in its own JSON. Writing joins the lists and wraps them in the chosen container. Nothing is
 * validated, and the lists and bytes are public, so a test can overwrite one entry to get a broken
 * file.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Builds small glTF files for tests: binary data goes into one buffer, the rest
// is JSON written by the test. The file can be written with the buffer embedded
// as a data URI, as an external .bin, or as one .glb.
class GltfFixture {
public:
    // Appends floats as one accessor of `type` ("VEC3", "VEC2", "SCALAR").
    int floats(const std::vector<float>& values, const char* type, int components) {
        const std::size_t offset = append(values.data(), values.size() * 4);
        // The count is in elements: the square's 12 floats with 3 components give 4. `components`
        // has to agree with `type`, since nothing here compares them.
        return accessor(view(offset, values.size() * 4), 5126, values.size() / components, type);
    }
    // Indices as unsigned bytes (5121), shorts (5123) or ints (5125).
    int indices(const std::vector<std::uint32_t>& values, int componentType) {
        std::string bytes;
        for (std::uint32_t v : values) {
            const int size = componentType == 5121 ? 1 : componentType == 5123 ? 2 : 4;
            // Low byte first whatever the host's order: 258 as a short becomes 02 01. Bits above
            // the chosen size are dropped.
            for (int i = 0; i < size; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        const std::size_t offset = append(bytes.data(), bytes.size());
        return accessor(view(offset, bytes.size()), componentType, values.size(), "SCALAR");
    }
    // A raw buffer view of bytes (pictures).
    int rawView(const std::string& bytes) { return view(append(bytes.data(), bytes.size()), bytes.size()); }

    // A unit square in the xy plane facing +z, as one mesh; returns the mesh's index.
    int square(int material = -1, bool normals = true) {
        // In a fresh fixture the positions become view and accessor 0, starting at byte 0 of the
        // data; indices get 1, normals 2, texture coordinates 3. Tests that overwrite accessors[0]
        // or patch bytes depend on this order.
        const int position =
            floats({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0}, "VEC3", 3);
        // Both triangles run counter-clockwise seen from +z, so the winding agrees with the
        // normals.
        const int index = indices({0, 1, 2, 0, 2, 3}, 5123);
        std::string attributes = "\"POSITION\":" + std::to_string(position);
        if (normals)
            attributes +=
                ",\"NORMAL\":" + std::to_string(floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3));
        attributes += ",\"TEXCOORD_0\":" + std::to_string(floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2", 2));
        std::string primitive = "{\"attributes\":{" + attributes + "},\"indices\":" + std::to_string(index);
        if (material >= 0) primitive += ",\"material\":" + std::to_string(material);
        meshes.push_back("{\"primitives\":[" + primitive + "}]}");
        return static_cast<int>(meshes.size()) - 1;
    }

    std::vector<std::string> accessors, views, meshes, nodes, materials, cameras, lights, textures, images;
    std::string sceneNodes;  // e.g. "0,1"; empty: no scenes array
    std::string extra;       // more top-level members, each ending in a comma

    enum class Form { Embedded, External, Binary };

    // Writes dir/name (.gltf or .glb by form); the external buffer goes to dir/name.bin.
    std::string write(const std::string& dir, const std::string& name, Form form) const {
        const std::string path = dir + "/" + name + (form == Form::Binary ? ".glb" : ".gltf");
        std::string buffer = "{\"byteLength\":" + std::to_string(data.size());
        if (form == Form::Embedded)
            buffer += ",\"uri\":\"data:application/octet-stream;base64," + base64(data) + "\"";
        if (form == Form::External) {
            buffer += ",\"uri\":\"" + name + ".bin\"";
            // The temporary stream closes at the end of the statement, so the .bin is complete
            // before the caller reads it.
            std::ofstream(dir + "/" + name + ".bin", std::ios::binary) << data;
        }
        buffer += "}";
        std::string json = "{\"asset\":{\"version\":\"2.0\"}," + extra;
        if (!sceneNodes.empty()) json += "\"scene\":0,\"scenes\":[{\"nodes\":[" + sceneNodes + "]}],";
        // Each list is either empty or ends in its own comma, and "buffers" comes last without
        // one, so any mix of filled and empty lists stays valid JSON.
        json += list("nodes", nodes) + list("meshes", meshes) + list("materials", materials) +
                list("cameras", cameras) + list("textures", textures) + list("images", images) +
                list("accessors", accessors) + list("bufferViews", views);
        if (!lights.empty())
            json += "\"extensionsUsed\":[\"KHR_lights_punctual\"],\"extensions\":{\"KHR_lights_punctual\":" +
                    list("lights", lights, false) + "},";
        json += data.empty() ? "\"buffers\":[]}" : "\"buffers\":[" + buffer + "]}";
        std::ofstream out(path, std::ios::binary);
        if (form != Form::Binary) {
            out << json;
            return path;
        }
        while (json.size() % 4) json += ' ';
        // Padding goes into a copy: the fixture stays unchanged and can be written again in
        // another form.
        std::string bin = data;
        while (bin.size() % 4) bin += '\0';
        std::string glb = "glTF";
        put32(glb, 2);
        // The total covers the 12-byte header, 8 bytes before each chunk and the padding, so both
        // parts must be padded by now. JSON of 400 bytes with 140 of data gives 12 + 8 + 400 + 8 +
        // 140 = 568.
        put32(glb, static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
        put32(glb, static_cast<std::uint32_t>(json.size()));
        glb += "JSON" + json;
        if (!bin.empty()) {
            put32(glb, static_cast<std::uint32_t>(bin.size()));
            // The explicit length keeps the zero byte that ends the chunk type; without it the
            // string would stop after three letters.
            glb += std::string("BIN\0", 4) + bin;
        }
        out << glb;
        return path;
    }

    std::string data;

private:
    // Pads before appending, so each block starts on a multiple of 4, as floats and 32-bit indices
    // need: after 6 bytes of shorts the next block starts at 8.
    std::size_t append(const void* bytes, std::size_t size) {
        while (data.size() % 4) data += '\0';
        const std::size_t offset = data.size();
        data.append(static_cast<const char*>(bytes), size);
        return offset;
    }
    int view(std::size_t offset, std::size_t length) {
        views.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                        ",\"byteLength\":" + std::to_string(length) + "}");
        return static_cast<int>(views.size()) - 1;
    }
    int accessor(int viewIndex, int componentType, std::size_t count, const char* type) {
        accessors.push_back("{\"bufferView\":" + std::to_string(viewIndex) +
                            ",\"componentType\":" + std::to_string(componentType) +
                            ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type + "\"}");
        return static_cast<int>(accessors.size()) - 1;
    }
    // Without the comma the list comes back wrapped in braces as an object of its own, which is
    // the shape the lights extension needs.
    static std::string list(const char* key, const std::vector<std::string>& items, bool comma = true) {
        if (items.empty()) return "";
        std::string s = std::string("\"") + key + "\":[";
        for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
        s += "]";
        return comma ? s + "," : "{" + s + "}";
    }
    static void put32(std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static std::string base64(const std::string& in) {
        static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        std::size_t i = 0;
        for (; i + 2 < in.size(); i += 3) {
            const std::uint32_t v =
                (std::uint8_t(in[i]) << 16) | (std::uint8_t(in[i + 1]) << 8) | std::uint8_t(in[i + 2]);
            for (int k = 3; k >= 0; --k) out += table[(v >> (6 * k)) & 63];
        }
        // One byte left over gives two characters and "==", two bytes give three and "=". The
        // square's 140 bytes make 46 full groups with 2 over: 188 characters.
        if (i < in.size()) {
            std::uint32_t v = std::uint8_t(in[i]) << 16;
            if (i + 1 < in.size()) v |= std::uint8_t(in[i + 1]) << 8;
            out += table[(v >> 18) & 63];
            out += table[(v >> 12) & 63];
            out += i + 1 < in.size() ? table[(v >> 6) & 63] : '=';
            out += '=';
        }
        return out;
    }
};
