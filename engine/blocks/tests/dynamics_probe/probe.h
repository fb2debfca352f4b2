// Subcommands of the dynamics probe, which runs the level-driven blocks over
// raw 32-bit float files (48 kHz mono, as sox writes with "-t f32") so that
// checks in other languages can judge them. Each takes its own argv, whose
// first entry is the subcommand's name, and returns the exit status.
#pragma once

#include "tools/probe/float_files.h"

#include <cstdint>
#include <vector>

int probe_tuner(int argc, char** argv);
int probe_run(int argc, char** argv);

