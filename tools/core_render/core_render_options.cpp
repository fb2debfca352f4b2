/*
 * Walks the command line once, taking each option with the word after it, then checks what only
 * the whole line can tell: that the required options are there and the variant is known. The first
 * bad option ends the walk with the usage on stderr. Numbers are held to their ranges as they are
 * read, while paths are taken as given, without a look at the files.
 */
#include "tools/core_render/core_render_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char kCoreRenderUsage[] =
    "usage: core_render --variant vorn|kesh|ulvo --in FILE --out FILE\n"
    "                   [--preset FILE] [--rate HZ] [--block N] [--root DIR]\n"
    "\n"
    "Renders a WAV file through a plug-in processor of the variant, as a host would: blocks of\n"
    "N frames at the host rate, through the rate converters when that is not 48000 Hz.\n"
    "\n"
    "  --variant NAME  the product variant\n"
    "  --in FILE       input: a WAV file, 16-bit PCM or 32-bit float, mono or stereo\n"
    "  --out FILE      output: a 32-bit float stereo WAV file at the host rate, the input's\n"
    "                  length plus the latency, so the end of the input comes out too\n"
    "  --preset FILE   a preset file of the variant, plain or store; default: the variant's\n"
    "                  default preset\n"
    "  --rate HZ       the host rate; it must be the input's (default: the input's)\n"
    "  --block N       frames per block (default 512)\n"
    "  --root DIR      the install root that holds share/Vantrel/<Variant>/data (default: the\n"
    "                  IRONWAKE_INSTALL_ROOT environment variable, else the machine's)\n"
    "\n"
    "Prints the processor's start, the latency in frames at the host rate and each output\n"
    "channel's peak.\n";

// IsVariant walks to the null, so it must stay last. The front appends the chosen name to
// "core_render_" to find the program to start.
const char* const kCoreRenderVariants[] = {"vorn", "kesh", "ulvo", nullptr};

namespace {

int UsageError(const char* message, const char* arg) {
  std::fprintf(stderr, "core_render: %s %s\n", message, arg);
  std::fprintf(stderr, "%s", kCoreRenderUsage);
  return 2;
}

bool IsVariant(const std::string& name) {
  for (const char* const* v = kCoreRenderVariants; *v != nullptr; ++v) {
    if (name == *v) return true;
  }
  return false;
}

// A whole decimal number in [low, high].
bool ParseCount(const char* text, uint32_t low, uint32_t high, uint32_t& out) {
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  // The end pointer refuses "512x", and the empty text needs its own test because it leaves
  // nothing behind. strtoll clamps a number too long for it, which the range check then refuses.
  if (*text == '\0' || *end != '\0' || n < low || n > high) return false;
  out = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

int ParseCoreRenderOptions(int argc, char** argv, CoreRenderOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    // Answered before the required options are checked, so --help works on its own.
    if (key == "--help" || key == "-h") {
      std::printf("%s", kCoreRenderUsage);
      return 0;
    }
    // Stays null both for the two number options and for an unknown key; number tells these apart.
    std::string* text = key == "--variant"  ? &o.variant
                        : key == "--in"     ? &o.input
                        : key == "--out"    ? &o.output
                        : key == "--preset" ? &o.preset
                        : key == "--root"   ? &o.root
                                            : nullptr;
    const bool number = key == "--rate" || key == "--block";
    if (text == nullptr && !number) return UsageError("unknown option", key.c_str());
    if (i + 1 >= argc) return UsageError("missing the value of", key.c_str());
    // Whatever follows is the value, even if it looks like an option: "--in --out" reads a file
    // named "--out". A repeated option keeps its last value.
    const char* value = argv[++i];
    if (text != nullptr) {
      *text = value;
    } else if (key == "--rate") {
      if (!ParseCount(value, 8000, 192000, o.rate)) return UsageError("bad --rate value", value);
    } else if (!ParseCount(value, 1, 16384, o.block)) {
      return UsageError("bad --block value", value);
    }
  }
  // An option given an empty value counts as missing too.
  const char* missing = o.variant.empty() ? "--variant"
                        : o.input.empty() ? "--in"
                        : o.output.empty() ? "--out"
                                           : nullptr;
  if (missing != nullptr) return UsageError("missing option", missing);
  if (!IsVariant(o.variant)) return UsageError("unknown variant", o.variant.c_str());
  return -1;
}
