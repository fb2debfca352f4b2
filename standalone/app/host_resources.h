// The program's resource folder: res/ beside the program's own file, and
// what of it the toolkit takes at start-up: image bundles (.imb) into the
// image database, loose pictures (.png) with the scale their name gives,
// and fonts (.ttf) as the process's private fonts.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/qv_string.h"

// "res" beside the program's file (realpath of /proc/self/exe); "res" when
// the program cannot be found.
QvString HostGetResourceFolder();
// The folder of path with its last component replaced by "res"; a path
// without a slash stays as it is.
std::string ResourceFolderBeside(const std::string& program);

// The scale a picture's base name (without its extension) asks for: the
// number after its first '%' when that is not the first character, the
// whole rest is that number and it is not 0; 1 otherwise ("a%2" 2, "a%x",
// "a%0" and "a" 1).
int32_t ImageScaleOfBaseName(const std::string& baseName);

// One file of the walk (extensions compared exactly); folders and other
// files are passed over. True: the walk goes on.
bool LoadResourceFile(const QvString& folder, const QvString& name, bool isFolder);
// Walks the folder and its sub-folders (hidden entries skipped) through
// LoadResourceFile.
void LoadResourceFolder(const QvString& folder);
