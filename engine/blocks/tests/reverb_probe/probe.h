// Subcommands of the reverb probe, a small program through which checks
// written in other languages drive the reverb blocks and helpers. Each
// subcommand lives in its own file and gets one line in the table in
// probe_main.cpp.
#pragma once

#include "tools/probe/float_files.h"

#include <cstddef>
#include <vector>

// argv[0] is the subcommand's name. -> the process exit status
int probe_springLowpass(int argc, char** argv);
int probe_spring(int argc, char** argv);
int probe_realFft(int argc, char** argv);

