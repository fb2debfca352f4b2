/*
 * Renders a WAV file offline through the hosted plug-in. RunRender checks the input first, then
 * finds and loads the module, restores a session if one was given, and starts the processor.
 * Render pushes the samples through in blocks and collects stereo output. The processor is stopped
 * and the module unloaded before the result is encoded and written, so the output audio must not
 * depend on the host.
 */
#include "standalone/app/render_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/hosting/module_search.h"
#include "tools/render/audio_file.h"

namespace {

// The error text in RunRender spells out these same rates by hand, so a change here needs the same
// change there.
constexpr uint32_t kTableRates[] = {44100, 48000, 88200, 96000, 176400, 192000};

// Hands code back unchanged, so that a caller can print the reason and return its exit code in one
// statement.
int Say(const KtrStandaloneRecord& record, int code, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", record.program, message.c_str());
  return code;
}

// Compares the last four characters in lower case, so "take.WAV" passes. Shorter paths leave early
// because size() - 4 would wrap around, and the unsigned char cast keeps bytes above 127 from
// reaching tolower as negative values, which is undefined.
bool EndsWithWav(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".wav";
}

std::string FileErrorText(eQvFileError e) {
  switch (e) {
    case kQvFileNotFound: return "no such folder";
    case kQvFileAccessDenied: return "access denied";
    case kQvFileDiskFull: return "no space left";
    case kQvFileBadPath: return "not a usable path";
    default: return "file error " + std::to_string(static_cast<int>(e));
  }
}

// The whole render, block by block: the input, then silence for the
// latency, so that the input's end comes out too.
void Render(PluginProcessor& processor, const Audio& in, uint32_t frames, size_t total, Audio& out) {
  // The first channel's length stands for the whole input, so the other channels must be at least
  // as long.
  const size_t inFrames = in.samples[0].size();
  const ChannelLayout layout{static_cast<int32_t>(in.channels), 0, 2, 0};
  // Both buffers are interleaved and sized for a full block, then reused for each one; a shorter
  // last block fills just their front.
  std::vector<float> input(static_cast<size_t>(frames) * in.channels);
  std::vector<float> output(static_cast<size_t>(frames) * 2);
  out.channels = 2;
  out.rate = in.rate;
  out.samples.assign(2, std::vector<float>(total));
  for (size_t at = 0; at < total; at += frames) {
    // The last block is cut to what remains: with total 1000 and frames 128 it starts at 896 and
    // has 104 frames.
    const unsigned n = static_cast<unsigned>(std::min<size_t>(frames, total - at));
    const bool fromInput = at < inFrames;
    if (fromInput) {
      for (unsigned k = 0; k < n; ++k) {
        for (uint32_t c = 0; c < in.channels; ++c) {
          // A block that straddles the input's end is padded with zeros: 300 input frames in
          // blocks of 128 leave 44 samples and 84 zeros in the block at 256. Blocks starting at or
          // after the end skip this loop and pass a null input instead.
          input[static_cast<size_t>(k) * in.channels + c] = at + k < inFrames ? in.samples[c][at + k] : 0.0f;
        }
      }
    }
    processor.Process(fromInput ? input.data() : nullptr, output.data(), n, 0, &layout);
    for (unsigned k = 0; k < n; ++k) {
      out.samples[0][at + k] = output[2 * k];
      out.samples[1][at + k] = output[2 * k + 1];
    }
  }
}

}  // namespace

bool IsTableRate(uint32_t rate) {
  for (uint32_t r : kTableRates) {
    if (r == rate) return true;
  }
  return false;
}

int RunRender(const KtrStandaloneRecord& record, const StandaloneOptions& o) {
  Audio in;
  std::string error;
  if (!EndsWithWav(o.renderInput)) return Say(record, 2, o.renderInput + ": not a WAV file");
  if (!readAudio(o.renderInput, in, error)) return Say(record, 2, o.renderInput + ": " + error);
  // Later steps read samples[0] without asking again, so an input without channels has to stop
  // here.
  if (in.channels == 0 || in.samples.empty()) return Say(record, 2, o.renderInput + ": no channels");
  if (!IsTableRate(in.rate)) {
    return Say(record, 2, o.renderInput + ": the rate " + std::to_string(in.rate) +
                              " Hz is not one of 44100, 48000, 88200, 96000, 176400 and 192000 Hz");
  }

  std::string bundle;
  if (FindVariantModule(record.module, o.vst3Path, std::getenv("HOME"), bundle) != 0) {
    std::string looked;
    // The search order is built from the same arguments as the failed search, giving one candidate
    // bundle per line in the message.
    for (const std::string& b : ModuleSearchOrder(record.module, o.vst3Path, std::getenv("HOME"))) {
      looked += "\n  " + b;
    }
    return Say(record, 1, std::string("no ") + record.module + " with its binary; looked at:" + looked);
  }
  KtrVSTHost host;
  const HostPluginDescriptor descriptor{static_cast<double>(in.rate),
                                        std::string(record.title) + "/" + record.version, bundle,
                                        record.className, kKtrVendor};
  const int32_t loaded = host.LoadPlugin(descriptor);
  if (loaded != 0) {
    return Say(record, 1, bundle + ": cannot load the plug-in (" + std::to_string(loaded) + "): " + host.LoadError());
  }
  if (!o.session.empty()) {
    // The handler is set before the restore so that warnings raised during it reach stderr. Say's
    // code is dropped here, so a warning by itself does not end the render; the result of
    // RestoreSession decides that.
    host.SetWarningHandler([&record](const std::string& warning) { Say(record, 1, warning); });
    const int32_t restored = host.RestoreSession(o.session);
    if (restored == -4) return Say(record, 1, o.session + ": no such session file");
    // Other refusals add no text of their own and leave stderr to what the handler printed.
    if (restored != 0) return 1;
  }
  PluginProcessor& processor = host.Processor();
  const int32_t started = processor.Start();
  if (started != 0) {
    host.UnloadPlugin();
    return Say(record, 1, bundle + ": the plug-in refused to start processing (" + std::to_string(started) + ")");
  }
  Audio out;
  // The output is longer than the input by the latency and is not shifted: 48000 frames with a
  // latency of 64 give 48064, the delay staying at the front. The latency is read while the
  // processor is started.
  Render(processor, in, o.frames, in.samples[0].size() + processor.LatencySamples(), out);
  processor.Stop();
  host.UnloadPlugin();

  const std::vector<uint8_t> bytes = encodeFloatWav(out);
  QvBuffer buffer;
  if (!buffer.Append(bytes.data(), bytes.size())) return Say(record, 1, o.renderOutput + ": out of memory");
  QvFile file(QvString(o.renderOutput.c_str()));
  const eQvFileError written = file.WriteAll(buffer);
  if (written != kQvFileSuccess) return Say(record, 1, "cannot write " + o.renderOutput + ": " + FileErrorText(written));
  // The processor is gone by now, so the latency shown is recovered as output length minus input
  // length.
  std::printf("%s: %s through %s, %zu frames at %u Hz (latency %u) into %s\n", record.program,
              o.renderInput.c_str(), bundle.c_str(), out.samples[0].size(), out.rate,
              static_cast<unsigned>(out.samples[0].size() - in.samples[0].size()), o.renderOutput.c_str());
  return 0;
}
