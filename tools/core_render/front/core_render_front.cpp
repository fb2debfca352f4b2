// core_render: renders a WAV file through a plug-in processor of the variant
// --variant names. A processor reads the one variant record its program was
// linked with, so each variant has a program of its own beside this one
// (core_render_vorn, core_render_kesh, core_render_ulvo); this front checks
// the options and hands them over unchanged.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/core_render/core_render_options.h"

int main(int argc, char** argv) {
  CoreRenderOptions o;
  const int status = ParseCoreRenderOptions(argc, argv, o);
  if (status >= 0) return status;
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::fprintf(stderr, "core_render: cannot find its own folder\n");
    return 1;
  }
  self[n] = '\0';
  std::string program(self);
  program.erase(program.rfind('/') + 1);
  // The variant is one of the known names, so the path stays beside this
  // program.
  program += "core_render_" + o.variant;
  argv[0] = program.data();
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "core_render: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
  return 1;
}
