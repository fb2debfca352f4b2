// Subcommands of the reverb probe, a small program through which checks
// written in other languages drive the reverb blocks and helpers. Each
// subcommand lives in its own file and gets one line in the table in
// probe_main.cpp.
#pragma once

#include <cstddef>
#include <vector>

// argv[0] is the subcommand's name. -> the process exit status
typedef int (*ProbeCommand)(int argc, char** argv);

int probe_springLowpass(int argc, char** argv);
int probe_spring(int argc, char** argv);
int probe_realFft(int argc, char** argv);

// Raw little-endian float32 files, as numpy's tofile and fromfile use them.
bool probe_readFloats(const char* path, std::vector<float>* out);
bool probe_writeFloats(const char* path, const std::vector<float>& data);
