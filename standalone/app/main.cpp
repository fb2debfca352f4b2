// A variant's standalone program: its window with the hosted plug-in, or
// a render through it (--render). Its record comes from the variant's
// standalone.json.
#include <cstdio>

#include "standalone/app/host_program.h"
#include "standalone/app/plugin_host_app.h"
#include "standalone/app/render_command.h"
#include "standalone/app/standalone_options.h"
#include "standalone/app/standalone_record.h"
#include "standalone/editor/platform_window_factory.h"

int main(int argc, char** argv) {
  const KtrStandaloneRecord& record = KtrThisStandalone();
  StandaloneOptions options;
  std::string error;
  if (ParseStandaloneOptions(argc, argv, options, error) != 0) {
    std::fprintf(stderr, "%s: %s\n", record.program, error.c_str());
    std::fprintf(stderr, kStandaloneUsage, record.program, record.program);
    return 2;
  }
  if (options.help) {
    std::printf(kStandaloneUsage, record.program, record.program);
    return 0;
  }
  if (!options.renderInput.empty()) return RunRender(record, options);
  PluginHostApp app;
  HostProgram program(record, KtrThisStandaloneModule(), options, app,
                      PlatformWindowFactory::Get().RunLoop());
  return program.Run();
}
