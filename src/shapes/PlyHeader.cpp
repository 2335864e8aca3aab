/*
 * Parses the text header that opens a PLY file into a format, a list of elements with their
 * properties, and the offset of the body. Lines are taken in order until end_header: an element
 * line opens a new entry, and the property lines after it attach to that entry. Their order is
 * kept because the body stores its values in the same order.
 */
#include "shapes/PlyHeader.h"

#include <cstring>

#include "shapes/MeshFileChecks.h"

// The older names and the sized ones map to the same type; an unknown name gives none, which
// callers treat as an error.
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

bool readPlyHeader(std::string_view bytes, PlyHeader& header, std::string& error) {
    header = PlyHeader();
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::vector<PlyElement>& elements = header.elements;
    PlyFormat& format = header.format;
    bool formatSeen = false, ended = false;
    for (std::size_t lineNumber = 1; !ended; ++lineNumber) {
        // Reached when the data runs out before end_header, and at once for empty input.
        if (p == end) return error = "the header has no end_header line", false;
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!eol) eol = end;
        Line line{p, eol};
        p = eol == end ? end : eol + 1;
        const std::string_view key = line.word();
        if (lineNumber == 1) {
            // The first line must hold the single word ply, so other files are refused before
            // anything else is read.
            if (key != "ply" || !line.atEnd()) return error = "not a PLY file", false;
        } else if (key == "format") {
            const std::string_view f = line.word();
            if (f == "ascii") {
                format = PlyFormat::ascii;
            } else if (f == "binary_little_endian") {
                format = PlyFormat::little;
            } else if (f == "binary_big_endian") {
                format = PlyFormat::big;
            } else {
                return error = lineError(lineNumber, "unknown format"), false;
            }
            formatSeen = true;
        } else if (key == "element") {
            PlyElement e;
            e.name = std::string(line.word());
            long long count = -1;
            // The count must be a whole number of zero or more; zero is a valid, empty element.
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
                // A list names its count type before its item type: "property list uchar int
                // vertex_indices" gives countType uint8 and type int32.
                prop.countType = plyType(line.word());
                t = line.word();
                // A list length is a whole number, so floating types are refused along with
                // unknown ones.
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

    // p is just past the newline of end_header, where a binary body begins. For "ply", "format
    // ascii 1.0" and "end_header", each ending in one newline byte, that is 4 + 17 + 11 = 32.
    header.bodyOffset = static_cast<std::size_t>(p - bytes.data());
    return true;
}
