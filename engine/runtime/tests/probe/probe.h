// Subcommands of the runtime probe, a small program through which checks
// written in other languages drive the engine runtime. Each subcommand lives
// in its own file and gets one line in the table in probe_main.cpp.
#pragma once

// argv[0] is the subcommand's name. -> the process exit status
int probe_crc32(int argc, char** argv);
int probe_copy(int argc, char** argv);
int probe_utf16(int argc, char** argv);
int probe_gain(int argc, char** argv);
