// The tap-tempo probe: reads one series of tap times a line (decimal
// milliseconds, space-separated) and prints, a line each, the bits of the
// float every tap answered, in hex.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/probe/probe_main.h"
#include "ui/widgets/tap_tempo/k47_tap_tempo_estimator.h"

namespace {

int Series(int, char**) {
  char line[65536];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    K47TapTempoEstimator estimator;
    std::string out;
    char* cursor = line;
    for (;;) {
      char* end = nullptr;
      const unsigned long t = std::strtoul(cursor, &end, 10);
      if (end == cursor) break;
      cursor = end;
      const float tempo = estimator.Tap(static_cast<uint32_t>(t));
      uint32_t bits;
      std::memcpy(&bits, &tempo, sizeof bits);
      char word[16];
      std::snprintf(word, sizeof word, "%s%08x", out.empty() ? "" : " ", bits);
      out += word;
    }
    std::printf("%s\n", out.c_str());
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"series", "< lines of tap times: the answers' float bits, a line each", Series},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_ui_tap_tempo_probe", kCommands, argc, argv); }
