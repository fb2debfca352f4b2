// Subcommands of the drawing probe, through which checks written in python
// drive the drawing back end. Each starts the graphics runtime itself, on the
// font configuration FONTCONFIG_FILE names, and lives in its own file with
// one line in the table in probe_main.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// argv[0] is the subcommand's name. -> the process exit status
int probe_decode(int argc, char** argv);
int probe_bundle(int argc, char** argv);
int probe_font(int argc, char** argv);
int probe_render(int argc, char** argv);

// Straight 0xAARRGGBB words as R, G, B, A bytes.
bool ProbeWriteRgba(const std::string& path, const std::vector<uint32_t>& pixels);
bool ProbeReadFile(const std::string& path, std::vector<uint8_t>* bytes);
