#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The one way the lab opens a file someone named: only regular files are read.
// A named pipe, a device, a socket or a folder is refused with its own reason,
// without blocking: the file is opened non-blocking and checked before any
// read, so a FIFO with no writer cannot hang a batch.

// The open file (blocking again for the reads), or null with reason set to a
// short phrase: "is a folder, not a file", "cannot open the file: No such
// file or directory". size, when given, receives the file's size.
std::FILE* openRegularFile(const std::string& path, std::string& reason, std::uint64_t* size = nullptr);

// The whole file into bytes, refusing one larger than maxBytes before anything
// is allocated.
bool readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes,
                     std::string& reason);
