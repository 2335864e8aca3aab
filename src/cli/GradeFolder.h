#pragma once

#include <string>
#include <vector>

// Reading the folders of a class without being led astray: links are resolved
// and checked before anything is read, only regular files are read, and never
// more than a stated size.

// The path with every link resolved; empty when it does not exist.
std::string resolvedPath(const std::string& path);

// Whether path (resolved) is root or lies below it.
bool isInsideFolder(const std::string& path, const std::string& root);

// The names in a folder, sorted, without "." and ".." and without hidden files
// (a desktop's .DS_Store is no hand-in). False with the reason when it cannot be listed.
bool listFolder(const std::string& path, std::vector<std::string>& names, std::string& why);

// Reads a regular file whole when it holds at most maxBytes. A link appearing
// after the paths were resolved is refused rather than followed; a pipe or a
// device is refused without waiting on it. False with the reason ("is larger
// than 64 MiB", "is not a regular file", ...).
bool readSmallFile(const std::string& path, long long maxBytes, std::string& bytes, std::string& why);

// One entry of a student's folder: readable (realPath set), a folder, or neither (why).
struct FolderEntry {
    std::string name;
    std::string realPath;  // empty when it must not be read
    std::string why;       // then, why not
    bool folder = false;
};

// The rule for links: one is followed only when it leads inside root, so a
// student cannot make the grader read (and copy into the report) anything else
// on the machine.
FolderEntry inspectEntry(const std::string& folder, const std::string& name, const std::string& root);
