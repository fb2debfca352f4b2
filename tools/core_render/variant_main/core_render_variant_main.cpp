// core_render_<variant>: core_render for the one variant this program was
// linked with; core_render starts it for --variant.
#include "tools/core_render/core_render_options.h"
#include "tools/core_render/core_render_run.h"

int main(int argc, char** argv) {
  CoreRenderOptions o;
  const int status = ParseCoreRenderOptions(argc, argv, o);
  if (status >= 0) return status;
  return RunCoreRender(o);
}
