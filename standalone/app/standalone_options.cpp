/*
 * Turns the command line into StandaloneOptions in one left-to-right pass, then checks that the
 * options fit together; the first error ends the parse with a reason in error.
 */
#include "standalone/app/standalone_options.h"

#include <cstdlib>

// Holds two %s places, both for the program's name, so printing it takes that argument twice.
const char kStandaloneUsage[] =
    "usage: %s [--vst3-path BUNDLE]\n"
    "       %s --render IN OUT [--frames N] [--vst3-path BUNDLE] [--session FILE]\n"
    "\n"
    "  Without --render the program opens its window: the plug-in's editor, the\n"
    "  audio device and MIDI input of the stored settings, the last session.\n"
    "\n"
    "  --render IN OUT     renders the WAV file IN through the plug-in into OUT: a 32-bit float\n"
    "                      stereo WAV at IN's rate, IN's length plus the plug-in's latency;\n"
    "                      IN's first channel feeds the plug-in\n"
    "  --frames N          frames per process call, 16 to 2048 (default 128)\n"
    "  --vst3-path BUNDLE  the module bundle to load, instead of looking in ~/.vst3,\n"
    "                      /usr/local/lib/vst3 and /usr/lib/vst3\n"
    "  --session FILE      a session file whose state the plug-in renders with\n";

int ParseStandaloneOptions(int argc, char** argv, StandaloneOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--help" || key == "-h") {
      // Help ends the parse at once: later arguments are not looked at and the closing check is
      // skipped.
      o.help = true;
      return 0;
    }
    // The number of values the option takes; -1 marks an unknown option.
    const int values = key == "--render" ? 2 : key == "--frames" || key == "--vst3-path" || key == "--session" ? 1 : -1;
    if (values < 0) {
      error = "unknown option " + key;
      return 2;
    }
    // The last value would sit at i + values, which must be below argc: "--render a" alone has
    // argc 3 and i 1, so 1 + 2 >= 3 is refused.
    if (i + values >= argc) {
      error = "missing the value of " + key;
      return 2;
    }
    if (key == "--render") {
      o.renderInput = argv[++i];
      o.renderOutput = argv[++i];
    } else if (key == "--vst3-path") {
      o.vst3Path = argv[++i];
    } else if (key == "--session") {
      o.session = argv[++i];
    } else {
      const char* text = argv[++i];
      char* end = nullptr;
      const long long n = std::strtoll(text, &end, 10);
      // An empty text or trailing characters, as in "128x", are refused. A number too large for
      // strtoll is clamped to the type's limit and so fails the range test.
      if (*text == '\0' || *end != '\0' || n < 16 || n > 2048) {
        error = std::string("bad --frames value ") + text + " (16 to 2048)";
        return 2;
      }
      o.frames = static_cast<uint32_t>(n);
    }
  }
  // Checked after the loop so that the options may come in any order.
  if (o.renderInput.empty() && (o.session.size() > 0 || o.frames != 128)) {
    error = "--frames and --session go with --render IN OUT";
    return 2;
  }
  return 0;
}
