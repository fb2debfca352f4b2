// Raw files of little-endian float32 samples, the form the probes exchange
// with numpy (np.fromfile(..., '<f4')) and sox (-t f32).
#pragma once

#include <vector>

// Appends every whole sample of the file; false (with a message on stderr)
// when it cannot be opened or read.
bool iw_readFloats(const char* path, std::vector<float>* samples);
// Writes the samples; false (with a message on stderr) on any failure.
bool iw_writeFloats(const char* path, const std::vector<float>& samples);
