#pragma once

#include <string>

// The program's fixed file names ("../data/cow.raw", "../intersections.txt",
// ...) are relative to the working folder, which is right when it runs from
// its build folder beside data/. An installed program keeps its data in
// share/graphics-lab/data beside its bin/ folder instead, wherever that tree
// was installed, extracted or moved to; the functions below turn a fixed name
// into the file to use. A program in its build folder always gets the fixed
// name back, as do tests.

// The data folder of an installed program whose executable is exePath, or ""
// when there is none (a build folder).
std::string installedDataFolder(const std::string& exePath);
// That of this process, from the link /proc/self/exe; "" where it cannot be read.
std::string installedDataFolder();

// A file the program reads, named by its fixed path "../data/...": that path
// when it exists; otherwise the installed copy below dataFolder when there is
// one; otherwise the fixed path again, so that messages still name it.
std::string readableDataPath(const std::string& fixedPath, const std::string& dataFolder);
std::string readableDataPath(const std::string& fixedPath);

// A file the program writes, such as "../data/screenshot.bmp" or
// "../intersections.txt": the fixed path for a program that is not installed
// or that runs beside a data folder ("../data" exists); otherwise the file's
// own name in the working folder, since the installed data is not writable.
std::string writableDataPath(const std::string& fixedPath, const std::string& dataFolder);
std::string writableDataPath(const std::string& fixedPath);
