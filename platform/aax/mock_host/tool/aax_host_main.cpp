// iw_aax_host: runs an AAX module as an AAX host would.
//
//   iw_aax_host --describe BUNDLE                  prints the describe call as JSON
//   iw_aax_host BUNDLE SCRIPT IN.wav OUT.wav       renders IN through one instance
//
// The render prints one JSON line: {"describe", "init", "buffers",
// "latency", "presetNotifications", "parameterNotices", "refusedEdits",
// "restored"}; it exits 0 when the instance ran and initialised.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/aax/mock_host/describe_json.h"
#include "platform/aax/mock_host/render_session.h"

namespace {

// Exit code 2 keeps a wrong command line apart from a failed run, which gives 1.
int Usage() {
  std::fprintf(stderr, "usage: iw_aax_host --describe BUNDLE\n       iw_aax_host BUNDLE SCRIPT IN.wav OUT.wav\n");
  return 2;
}

// Prints the JSON even when the describe call fails, so that what was recorded up to the failure
// can be read; the exit code carries the result.
int Describe(const std::string& bundle) {
  aaxhost::LoadedEffectModule module(aaxhost::LoadedEffectModule::BinaryOf(bundle));
  if (!module.Loaded()) {
    std::fprintf(stderr, "iw_aax_host: %s\n", module.Error().c_str());
    return 1;
  }
  aaxhost::RecordedCollection collection;
  aaxhost::RecordedDescriptor descriptor;
  const AAX_Result r = module.Describe(&collection, &descriptor);
  std::printf("%s\n", aaxhost::DescribeJson(r, collection, descriptor).c_str());
  return r == AAX_SUCCESS ? 0 : 1;
}

// Reads the script and the input before loading the module, so a mistake in either ends the run
// before any plug-in code is called.
int Render(const std::string& bundle, const std::string& scriptPath, const std::string& inPath,
           const std::string& outPath) {
  std::ifstream file(scriptPath);
  if (!file) {
    std::fprintf(stderr, "iw_aax_host: cannot read %s\n", scriptPath.c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  aaxhost::HostScript script;
  std::string error;
  if (!aaxhost::ParseHostScript(text.str(), script, error)) {
    std::fprintf(stderr, "iw_aax_host: %s: %s\n", scriptPath.c_str(), error.c_str());
    return 1;
  }
  Audio in, out;
  if (!readAudio(inPath, in, error)) {
    std::fprintf(stderr, "iw_aax_host: %s: %s\n", inPath.c_str(), error.c_str());
    return 1;
  }
  aaxhost::LoadedEffectModule module(aaxhost::LoadedEffectModule::BinaryOf(bundle));
  if (!module.Loaded()) {
    std::fprintf(stderr, "iw_aax_host: %s\n", module.Error().c_str());
    return 1;
  }
  aaxhost::SessionReport report;
  const bool ran = aaxhost::RunSession(module, script, in, out, report);
  // Builds a JSON array by hand: results 0 and -1 become "[0, -1]", and no restored chunks give
  // "[]".
  std::string restored = "[";
  for (size_t k = 0; k < report.restored.size(); ++k)
    restored += (k > 0 ? ", " : "") + std::to_string(report.restored[k]);
  restored += "]";
  std::printf(
      "{\"describe\": %d, \"init\": %d, \"buffers\": %u, \"latency\": %d, \"presetNotifications\": %u, "
      "\"parameterNotices\": %u, \"refusedEdits\": %u, \"restored\": %s}\n",
      report.describe, report.init, report.buffers, report.latency, report.presetNotifications,
      report.parameterNotices, report.refusedEdits, restored.c_str());
  // The report goes out before the outcome is judged, so a failed session prints its line as well.
  // Flushing puts it ahead of the error text when both streams share a destination.
  std::fflush(stdout);
  // Both are tested because a parameter dump that could not be written sets the error while
  // RunSession returns true.
  if (!ran || !report.error.empty()) {
    std::fprintf(stderr, "iw_aax_host: %s\n", report.error.c_str());
    return 1;
  }
  // The output is only silence in this case, so no file is written.
  if (report.init != AAX_SUCCESS) return 1;
  if (!writeAudio(outPath, out)) {
    std::fprintf(stderr, "iw_aax_host: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name counts in argc, so 5 means four operands.
  if (argc == 3 && std::string(argv[1]) == "--describe") return Describe(argv[2]);
  if (argc == 5) return Render(argv[1], argv[2], argv[3], argv[4]);
  return Usage();
}
