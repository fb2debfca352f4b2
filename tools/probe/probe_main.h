// The shared front of the probe programs: small executables through which
// checks written in other languages (python against numpy, sox, iconv, zlib)
// drive our libraries. A probe names its subcommands in a table; each
// subcommand gets argv with its own name at argv[0].
#pragma once

#include <cstddef>

struct IwProbeCommand {
  const char* name;
  const char* usage;  // one line: the arguments and what comes out
  int (*run)(int argc, char** argv);
};

// Runs the subcommand named by argv[1], or prints the usage (exit status 2).
int iw_probeMain(const char* program, const IwProbeCommand* commands, size_t count, int argc, char** argv);

template <size_t N>
int iw_probeMain(const char* program, const IwProbeCommand (&commands)[N], int argc, char** argv) {
  return iw_probeMain(program, commands, N, argc, argv);
}
