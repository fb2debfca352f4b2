/*
 * Finds argv[1] in the command table by exact name and returns its handler's result, or lists the
 * usage lines on stderr.
 */
#include "tools/probe/probe_main.h"

#include <cstdio>
#include <cstring>

namespace {

int usage(const char* program, const IwProbeCommand* commands, size_t count) {
  std::fprintf(stderr, "usage: %s COMMAND ARGS...\n", program);
  for (size_t i = 0; i < count; ++i) std::fprintf(stderr, "  %s\n", commands[i].usage);
  return 2;
}

}  // namespace

int iw_probeMain(const char* program, const IwProbeCommand* commands, size_t count, int argc, char** argv) {
  if (argc < 2) return usage(program, commands, count);
  for (size_t i = 0; i < count; ++i) {
    // The first match wins. The handler's argc counts its own name, so "prog cmd x" calls it with
    // 2.
    if (std::strcmp(argv[1], commands[i].name) == 0) return commands[i].run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "unknown command: %s\n", argv[1]);
  return usage(program, commands, count);
}
