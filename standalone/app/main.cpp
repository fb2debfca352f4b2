// A variant's standalone program. Its record comes from the variant's
// standalone.json.
#include <cstdio>

#include "standalone/app/render_command.h"
#include "standalone/app/standalone_options.h"
#include "standalone/app/standalone_record.h"

int main(int argc, char** argv) {
  const KtrStandaloneRecord& record = KtrThisStandalone();
  StandaloneOptions options;
  std::string error;
  if (ParseStandaloneOptions(argc, argv, options, error) != 0) {
    std::fprintf(stderr, "%s: %s\n", record.program, error.c_str());
    std::fprintf(stderr, kStandaloneUsage, record.program);
    return 2;
  }
  if (options.help) {
    std::printf(kStandaloneUsage, record.program);
    return 0;
  }
  return RunRender(record, options);
}
