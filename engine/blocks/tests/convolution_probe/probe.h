// Subcommands of the convolution probe; each gets argv from its own name on.
#pragma once

#include <cstdint>
#include <vector>

typedef int (*ProbeCommand)(int argc, char** argv);

int probe_rfft(int argc, char** argv);
int probe_convolve(int argc, char** argv);

// Whole files of little-endian float32 samples.
bool probe_readFloats(const char* path, std::vector<float>* out);
bool probe_writeFloats(const char* path, const std::vector<float>& samples);
