// Subcommands of the dynamics probe, which runs the level-driven blocks over
// raw 32-bit float files (48 kHz mono, as sox writes with "-t f32") so that
// checks in other languages can judge them. Each takes its own argv, whose
// first entry is the subcommand's name, and returns the exit status.
#pragma once

#include <cstdint>
#include <vector>

typedef int (*DynamicsProbeCommand)(int argc, char** argv);

int probe_tuner(int argc, char** argv);
int probe_run(int argc, char** argv);

// A whole raw float file; false (with a message) when it cannot be read.
bool probe_readFloats(const char* path, std::vector<float>* samples);
