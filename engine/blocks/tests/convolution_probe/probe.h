// Subcommands of the convolution probe; each gets argv from its own name on.
#pragma once

#include "tools/probe/float_files.h"

#include <cstdint>
#include <vector>

int probe_rfft(int argc, char** argv);
int probe_convolve(int argc, char** argv);
int probe_swap(int argc, char** argv);

