/*
 * Renders one file through one processor and writes the result with a summary. RunCoreRender makes
 * the checks that need no processor and puts InitLibrary and ExitLibrary around the processor's
 * whole life. RenderThroughProcessor sets the processor up, starts it, loads the preset, renders
 * the input and then the tail, and stops it, in that order. The audio comes back in Rendered, and
 * no output file is written unless the whole render succeeded.
 */
#include "tools/core_render/core_render_run.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/runtime/dsp/module_version.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/processor/plugin_processor.h"
#include "tools/core_render/null_shell.h"
#include "tools/render/audio_file.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "core_render: %s\n", message.c_str());
  return 1;
}

// The cast to unsigned char matters: tolower is undefined for a negative char.
std::string Lower(const char* text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The processor's part of the render: blocks of the input, then of silence
// for as long as the latency, so that the input's end comes out too.
struct Rendered {
  int32_t start = 0;
  int32_t latency = 0;
  Audio out;
};

// Counts on one or two input channels with samples present, which RunCoreRender has checked.
int RenderThroughProcessor(const CoreRenderOptions& o, const Audio& in, uint32_t rate, Rendered& done) {
  const uint32_t channels = in.channels;
  const size_t inFrames = in.samples[0].size();
  // Declared before the processor, which holds its address, so it is destroyed after it.
  NullShell shell;
  QvPluginProcessor2 processor(0, &shell, channels, 2);
  processor.offline.store(true);
  const int32_t setup = processor.SetupProcessing(static_cast<float>(rate), o.block, channels, 2, false);
  if (setup < 0) return Fail("SetupProcessing at " + std::to_string(rate) + " Hz failed: " + std::to_string(setup));
  done.start = processor.Start();
  if (done.start != 0) {
    return Fail("the processor started without an engine instance (" + std::to_string(done.start) +
                "): is the variant's data folder, with Resources.bin and cupboard.bin, under the install root?");
  }
  if (!o.preset.empty()) {
    processor.Lock();
    const int32_t r = processor.LoadPresetFile(o.preset.c_str());
    // Given back before the result is looked at, so that Stop is not called with the lock held.
    processor.Unlock();
    if (r < 0) {
      processor.Stop();
      return Fail("LoadPresetFile " + o.preset + " failed: " + std::to_string(r));
    }
  }

  // One block is enough for the whole tail, since no call asks for more than o.block frames.
  std::vector<float> silence(o.block, 0.0f);
  std::vector<std::vector<float>>& out = done.out.samples;
  out.assign(2, std::vector<float>(inFrames));
  // Takes the output pointers afresh on each call, because the resize before the tail may move the
  // buffers.
  const auto renderBlock = [&](size_t at, uint32_t n, bool fromInput) {
    float* ins[2];
    for (uint32_t c = 0; c < 2; ++c) {
      // A mono input has only channel 0, so min(1, 0) points both entries at it.
      ins[c] = fromInput ? const_cast<float*>(in.samples[std::min(c, channels - 1)].data()) + at : silence.data();
    }
    float* outs[2] = {out[0].data() + at, out[1].data() + at};
    // An offline host waits for the lock rather than rendering a busy block.
    processor.Lock();
    const int32_t r = processor.Render(ins, outs, n, false);
    processor.Unlock();
    return r;
  };
  // The last block may be short: 1000 frames in blocks of 512 render as 512 and 488.
  for (size_t at = 0; at < inFrames; at += o.block) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(o.block, inFrames - at));
    const int32_t r = renderBlock(at, n, true);
    if (r < 0) {
      processor.Stop();
      return Fail("Render failed at frame " + std::to_string(at) + ": " + std::to_string(r));
    }
  }
  done.latency = processor.GetAdapter().GetLatency();
  // A negative latency counts as none. The delay stays at the front of the output: 1000 frames
  // with a latency of 100 give 1100.
  const size_t frames = inFrames + static_cast<size_t>(std::max(done.latency, 0));
  for (auto& channel : out) channel.resize(frames, 0.0f);
  // Starts past the input's last frame, so these blocks must take silence; the input has no
  // samples there.
  for (size_t at = inFrames; at < frames; at += o.block) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(o.block, frames - at));
    if (renderBlock(at, n, false) < 0) {
      processor.Stop();
      return Fail("Render of the tail failed");
    }
  }
  processor.Stop();
  done.out.channels = 2;
  done.out.rate = rate;
  return 0;
}

void PrintSummary(const CoreRenderOptions& o, uint32_t rate, const Rendered& done) {
  std::printf("core_render: %s, %s, %u Hz in blocks of %u frames\n", QvVariantRecord().productName,
              o.preset.empty() ? "the default preset" : o.preset.c_str(), rate, o.block);
  std::printf("  processor start: %d\n", done.start);
  std::printf("  latency: %d frames at %u Hz\n", done.latency, rate);
  const size_t frames = done.out.samples[0].size();
  std::printf("%s: 2 channels, %zu frames (%.3f s) at %u Hz, latency included\n", o.output.c_str(), frames,
              static_cast<double>(frames) / rate, rate);
  printChannelPeaks(done.out);
}

}  // namespace

int RunCoreRender(const CoreRenderOptions& o) {
  // The program holds a single variant's record, so a request for another one can only be refused.
  if (o.variant != Lower(QvVariantRecord().productName)) {
    return Fail("this program renders " + Lower(QvVariantRecord().productName) + ", not " + o.variant);
  }
  Audio in;
  std::string error;
  if (!readAudio(o.input, in, error)) return Fail(error);
  // With no channels, channels - 1 in the render would wrap around to a huge index.
  if (in.channels < 1 || in.channels > 2 || in.samples.empty()) return Fail("the input must be mono or stereo");
  // Nothing here resamples the file: --rate only confirms the input's rate, and 0 accepts it.
  if (o.rate != 0 && o.rate != in.rate) {
    return Fail("the input is at " + std::to_string(in.rate) + " Hz, not the host rate " + std::to_string(o.rate));
  }
  const uint32_t rate = in.rate;
  if (!o.root.empty()) {
    // The install root must be absolute for the processor to take it.
    char absolute[PATH_MAX];
    // Also fails for a folder that does not exist, which stops the run before the library starts.
    if (::realpath(o.root.c_str(), absolute) == nullptr) return Fail("no install root " + o.root);
    if (::setenv("IRONWAKE_INSTALL_ROOT", absolute, 1) != 0) return Fail("cannot set the install root");
  }

  QvPluginProcessor2::InitLibrary(util_getModuleVersion());
  Rendered done;
  const int status = RenderThroughProcessor(o, in, rate, done);
  // Runs after a failed render as well. The processor was local to the call above, so it is
  // already destroyed.
  QvPluginProcessor2::ExitLibrary();
  if (status != 0) return status;
  if (!writeAudio(o.output, done.out)) return Fail("cannot write " + o.output);
  PrintSummary(o, rate, done);
  return 0;
}
