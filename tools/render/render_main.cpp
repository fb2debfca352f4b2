// torsacore_render: renders an audio file through one engine instance.
//
// The engine starts on the bundle's model database and image pack, one
// instance is created (and, with --preset, given an 18,332-byte preset
// image), and the input is rendered in calls of N frames. Audio runs at
// 48000 Hz; a mono input renders mono, a stereo one stereo. A summary of what
// was written goes to stdout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"
#include "tools/render/audio_file.h"
#include "tools/render/result_text.h"

namespace {

// Goes to stdout for --help and to stderr after a usage error. The defaults are written out by
// hand, so a change to Options::block has to be repeated here.
const char kUsage[] =
    "usage: torsacore_render --database FILE --pack FILE --in FILE --out FILE\n"
    "                        [--preset FILE] [--block N] [--align]\n"
    "\n"
    "  --database FILE  the bundle's model database\n"
    "  --pack FILE      the bundle's image pack\n"
    "  --in FILE        input: a WAV file (16-bit PCM or 32-bit float, mono or stereo, 48000 Hz),\n"
    "                   or raw little-endian float32 mono for any other extension\n"
    "  --out FILE       output: a 32-bit float WAV file, or raw float32 mono\n"
    "  --preset FILE    an 18,332-byte preset image loaded before the render\n"
    "  --block N        frames per render call (default 128)\n"
    "  --align          drop the engine's latency from the start, so that the output lines up with\n"
    "                   the input and has its length. By default the output is the input's length\n"
    "                   plus the latency, so the end of the input comes out too.\n";

// The four required paths stay empty until given, and parseOptions takes an empty one as missing.
// An empty preset means that none is loaded.
struct Options {
  std::string database, pack, input, output, preset;
  int32_t block = 128;
  bool align = false;
};

// Returns 2 for a bad command line, where a failed file or engine call makes main return 1, so
// that a script can tell the two apart.
int usageError(const char* message, const char* arg) {
  std::fprintf(stderr, "torsacore_render: %s %s\n", message, arg);
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

// -> -1 when the options are sound, else the exit status.
int parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    // Help ends the parse with status 0, ahead of the check for required options. An error in an
    // earlier argument is still reported first.
    if (key == "--help" || key == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    if (key == "--align") {
      o.align = true;
      continue;
    }
    // A null target stands for either --block or an unknown key; the next line separates the two.
    std::string* target = key == "--database" ? &o.database
                          : key == "--pack"   ? &o.pack
                          : key == "--in"     ? &o.input
                          : key == "--out"    ? &o.output
                          : key == "--preset" ? &o.preset
                                              : nullptr;
    if (!target && key != "--block") return usageError("unknown option", key.c_str());
    if (i + 1 >= argc) return usageError("missing the value of", key.c_str());
    // Steps over the value so that the loop does not read it as an option. Whatever stands here is
    // the value: "--in --align" makes "--align" the input path.
    const char* value = argv[++i];
    if (target) {
      *target = value;
      continue;
    }
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    // strtol stops at the first character it cannot use, so "64x" leaves end on the x and is
    // refused. An overflowing number comes back as LONG_MAX or LONG_MIN and fails the range check.
    // Zero must not pass, because the render loop advances by the block and would never end. The
    // largest block is 1 << 20 = 1048576 frames.
    if (*value == '\0' || *end != '\0' || n <= 0 || n > 1 << 20) return usageError("bad --block value", value);
    o.block = static_cast<int32_t>(n);
  }
  const char* missing = o.database.empty() ? "--database"
                        : o.pack.empty()   ? "--pack"
                        : o.input.empty()  ? "--in"
                        : o.output.empty() ? "--out"
                                           : nullptr;
  if (missing) return usageError("missing option", missing);
  return -1;
}

int fail(const char* entry, int32_t code) {
  std::fprintf(stderr, "torsacore_render: %s failed: %s\n", entry, describeResult(code).c_str());
  return 1;
}

// False for a file that cannot be opened and for one of any other length. The exact size matters
// because main hands these bytes to the engine as a TorsaCore_Preset_Image.
bool readPreset(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out.size() == TORSACORE_PRESET_IMAGE_BYTES;
}

// Takes the audio as it was written, so with --align the frame count is the trimmed one. Needs at
// least one channel. 96000 frames at 48000 Hz print as 2.000 s.
void printSummary(const std::string& path, const Audio& audio, int32_t latency, bool aligned) {
  size_t frames = audio.samples[0].size();
  std::printf("%s: %u channel%s, %zu frames (%.3f s) at %u Hz, %s\n", path.c_str(), audio.channels,
              audio.channels == 1 ? "" : "s", frames, static_cast<double>(frames) / audio.rate, audio.rate,
              aligned ? "latency trimmed" : "latency included");
  std::printf("  engine latency: %d samples\n", latency);
  printChannelPeaks(audio);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = parseOptions(argc, argv, o);
  // Zero is an exit status too, the one for help, so only -1 lets the run go on.
  if (status >= 0) return status;

  Audio in;
  std::string error;
  if (!readAudio(o.input, in, error)) {
    std::fprintf(stderr, "torsacore_render: %s\n", error.c_str());
    return 1;
  }
  if (in.rate != 48000 || in.channels < 1 || in.channels > 2) {
    std::fprintf(stderr, "torsacore_render: the input must be mono or stereo at 48000 Hz\n");
    return 1;
  }
  // Read before the engine starts, so that a bad preset file ends the run early. It stays empty
  // without --preset, which skips the load below.
  std::vector<uint8_t> image;
  if (!o.preset.empty() && !readPreset(o.preset, image)) {
    std::fprintf(stderr, "torsacore_render: %s is not a %d-byte preset image\n", o.preset.c_str(),
                 TORSACORE_PRESET_IMAGE_BYTES);
    return 1;
  }

  int32_t r = yq_init(o.database.c_str(), o.pack.c_str());
  if (r < 0) return fail("yq_init", r);
  int32_t index = -1;
  r = yq_create(nullptr, &index);
  if (r < 0) return fail("yq_create", r);
  r = yq_setIOmode(index, in.channels == 1 ? 1 : 2);
  if (r < 0) return fail("yq_setIOmode", r);
  if (!image.empty()) {
    r = yq_loadPreset(index, reinterpret_cast<const TorsaCore_Preset_Image*>(image.data()), image.size(), 1);
    if (r < 0) return fail("yq_loadPreset", r);
  }
  // Asked for after the mode and the preset are set, so that the value belongs to the instance as
  // it will render.
  int32_t latency = 0;
  r = yq_getLatency(index, &latency);
  if (r < 0) return fail("yq_getLatency", r);

  // The input runs on through the latency with silence, so that its last
  // samples leave the engine too.
  size_t inFrames = in.samples[0].size();
  // With 1000 input frames and a latency of 64 this is 1064. At the default block that makes nine
  // calls: eight of 128 frames and a last one of 40.
  size_t frames = inFrames + static_cast<size_t>(latency);
  for (auto& channel : in.samples) channel.resize(frames, 0.0f);
  Audio out;
  out.channels = in.channels;
  out.rate = in.rate;
  out.samples.assign(out.channels, std::vector<float>(frames));
  for (size_t at = 0; at < frames; at += static_cast<size_t>(o.block)) {
    int32_t n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(o.block), frames - at));
    // For mono, channels - 1 is 0, so both pointers name the one channel and neither is null. The
    // output pointers below work the same way.
    const float* ins[2] = {in.samples[0].data() + at, in.samples[in.channels - 1].data() + at};
    float* outs[2] = {out.samples[0].data() + at, out.samples[out.channels - 1].data() + at};
    r = yq_render(index, ins, outs, n, 1);
    if (r < 0) return fail("yq_render", r);
  }
  r = yq_release(index);
  if (r < 0) return fail("yq_release", r);
  r = yq_exit(0);
  if (r < 0) return fail("yq_exit", r);
  if (o.align) {
    // Drops as many frames as were added above, so 1064 frames with a latency of 64 are back to
    // the input's 1000.
    for (auto& channel : out.samples) channel.erase(channel.begin(), channel.begin() + latency);
  }
  if (!writeAudio(o.output, out)) {
    std::fprintf(stderr, "torsacore_render: cannot write %s\n", o.output.c_str());
    return 1;
  }
  printSummary(o.output, out, latency, o.align);
  return 0;
}
