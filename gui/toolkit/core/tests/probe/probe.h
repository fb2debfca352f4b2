// Subcommands of the widget core's probe, through which checks written in
// python read what the core computes. Each lives in its own file with one
// line in the table in probe_main.cpp.
#pragma once

// argv[0] is the subcommand's name. -> the process exit status
int probe_codes(int argc, char** argv);
int probe_values(int argc, char** argv);
