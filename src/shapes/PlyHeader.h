#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A PLY file's header: its format and its elements with their properties, and
// where the body starts. The body is read apart (PlyReader.cpp).

enum class PlyType { int8, uint8, int16, uint16, int32, uint32, float32, float64, none };

PlyType plyType(std::string_view name);
std::size_t plySize(PlyType t);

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

enum class PlyFormat { ascii, little, big };

struct PlyHeader {
    PlyFormat format = PlyFormat::ascii;
    std::vector<PlyElement> elements;
    std::size_t bodyOffset = 0;  // bytes of the header, end_header's line included
};

// Reads the header at the start of bytes; false with the reason in error.
bool readPlyHeader(std::string_view bytes, PlyHeader& header, std::string& error);
