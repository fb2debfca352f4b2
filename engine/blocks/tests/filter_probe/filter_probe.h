// Subcommands of the filter probe, a small program through which checks
// written in other languages read the filter blocks' responses. Each
// subcommand lives in its own file and gets one line in the table in
// filter_probe_main.cpp.
#pragma once

// argv[0] is the subcommand's name. -> the process exit status
int probe_biquad(int argc, char** argv);
int probe_halfband(int argc, char** argv);
