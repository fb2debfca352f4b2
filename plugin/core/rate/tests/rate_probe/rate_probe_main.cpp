// The rate probe: runs raw sample files through the rate converter for
// checks against sox.
//
//   stereo IN_BITS OUT_BITS IN_RATE OUT_RATE IN.raw OUT.raw BLOCK
//     IN.raw holds interleaved stereo frames of little-endian samples (16 and
//     24 bits integer, 32 float, as sox's -t s16, s24 and f32 write them);
//     OUT.raw gets the converted frames in OUT_BITS.
//   mono IN_RATE OUT_RATE IN.f32 OUT.f32 BLOCK
//     one channel of floats.
//
// Both convert BLOCK input frames per call and then push the converter's
// latency of silence through, so the output holds all the input makes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "plugin/core/rate/rate_convert.h"
#include "tools/probe/float_files.h"
#include "tools/probe/probe_main.h"

namespace {

// On a read error, bytes keeps whatever had arrived by then, so a false answer means its content
// must not be used.
bool ReadBytes(const char* path, std::vector<unsigned char>* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  // fread answers 0 at the end of the file and on an error alike; only ferror tells them apart,
  // and it has to be asked before fclose ends the stream.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) std::fprintf(stderr, "%s: read error\n", path);
  return ok;
}

bool WriteBytes(const char* path, const std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that it also runs after a short write. Its result
  // counts because buffered bytes may only reach the file, or fail to, at that point.
  if (std::fclose(file) != 0 || !ok) {
    std::fprintf(stderr, "%s: write error\n", path);
    return false;
  }
  return true;
}

// Both sides get the same channel count, so a probe changes only rate and sample width. A refusal
// comes back as null, which both commands turn into exit code 2.
std::unique_ptr<QvSPB_RateConvert> SetUp(float inRate, float outRate, int32_t inBits, int32_t outBits,
                                         int32_t channels) {
  auto converter = std::make_unique<QvSPB_RateConvert>();
  if (!converter->Setup({inRate, channels, inBits}, {outRate, channels, outBits})) {
    std::fprintf(stderr, "the converter refuses %g Hz %d bits -> %g Hz %d bits\n", inRate, inBits, outRate, outBits);
    return nullptr;
  }
  return converter;
}

// Answers 0 for text that gives no usable block: "0", "-5", "abc" and numbers above kMaxFrames.
// The range is checked on the long, before the cast could wrap a negative value into a large one.
uint32_t Block(const char* text) {
  const long block = std::strtol(text, nullptr, 10);
  return block > 0 && block <= static_cast<long>(QvSPB_RateConvert::kMaxFrames) ? static_cast<uint32_t>(block) : 0;
}

int ProbeStereo(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: stereo IN_BITS OUT_BITS IN_RATE OUT_RATE IN.raw OUT.raw BLOCK\n");
    return 2;
  }
  const auto inBits = static_cast<int32_t>(std::strtol(argv[1], nullptr, 10));
  const auto outBits = static_cast<int32_t>(std::strtol(argv[2], nullptr, 10));
  const uint32_t block = Block(argv[7]);
  auto converter = SetUp(std::strtof(argv[3], nullptr), std::strtof(argv[4], nullptr), inBits, outBits, 2);
  if (!converter || block == 0) return 2;
  const uint32_t inWidth = static_cast<uint32_t>(inBits) / 8;
  const uint32_t outWidth = static_cast<uint32_t>(outBits) / 8;

  std::vector<unsigned char> in;
  if (!ReadBytes(argv[5], &in)) return 1;
  // Split the frames into the two channels, then add the flush.
  const size_t frames = in.size() / (2 * inWidth);
  std::vector<unsigned char> channel[2];
  for (int c = 0; c < 2; ++c) {
    for (size_t f = 0; f < frames; ++f) {
      // With 24-bit input inWidth is 3 and a frame takes 6 bytes, so the sample of channel 1 in
      // frame 2 starts at byte (2 * 2 + 1) * 3 = 15.
      const unsigned char* s = in.data() + (2 * f + c) * inWidth;
      channel[c].insert(channel[c].end(), s, s + inWidth);
    }
    // Zero bytes are silence in signed integer and float samples alike, so one fill serves either
    // kind.
    channel[c].resize(channel[c].size() + converter->Latency() * inWidth, 0);
  }
  const size_t total = frames + converter->Latency();

  std::vector<unsigned char> out;
  std::vector<unsigned char> part[2];
  // ConvertStereo is told no capacity, so each part is sized beforehand for a full block's output
  // plus two spare frames.
  for (auto& p : part) p.resize((converter->OutputFramesFor(block) + 2) * outWidth);
  for (size_t at = 0; at < total; at += block) {
    // The last call takes what is left: a total of 1000 with a block of 512 gives calls of 512 and
    // 488 frames.
    const auto n = static_cast<uint32_t>(std::min<size_t>(block, total - at));
    uint32_t produced = 0;
    converter->ConvertStereo(channel[0].data() + at * inWidth, channel[1].data() + at * inWidth, n, part[0].data(),
                             part[1].data(), &produced);
    // part keeps its full size between calls, so only the first produced frames belong to this
    // one.
    for (uint32_t f = 0; f < produced; ++f) {
      for (auto& p : part) out.insert(out.end(), p.begin() + f * outWidth, p.begin() + (f + 1) * outWidth);
    }
  }
  return WriteBytes(argv[6], out) ? 0 : 1;
}

int ProbeMono(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: mono IN_RATE OUT_RATE IN.f32 OUT.f32 BLOCK\n");
    return 2;
  }
  const uint32_t block = Block(argv[5]);
  auto converter = SetUp(std::strtof(argv[1], nullptr), std::strtof(argv[2], nullptr), 32, 32, 1);
  if (!converter || block == 0) return 2;
  std::vector<float> in;
  if (!iw_readFloats(argv[3], &in)) return 1;
  // The silence joins the input before the loop starts, because in.size() bounds the loop; no
  // separate flush call is needed.
  in.resize(in.size() + converter->Latency(), 0.0f);
  std::vector<float> out;
  std::vector<float> part(converter->OutputFramesFor(block) + 2);
  for (size_t at = 0; at < in.size(); at += block) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(block, in.size() - at));
    uint32_t produced = 0;
    converter->ConvertMono(in.data() + at, n, part.data(), &produced);
    out.insert(out.end(), part.begin(), part.begin() + produced);
  }
  return iw_writeFloats(argv[4], out) ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"stereo", "stereo IN_BITS OUT_BITS IN_RATE OUT_RATE IN.raw OUT.raw BLOCK: interleaved stereo through the converter",
     ProbeStereo},
    {"mono", "mono IN_RATE OUT_RATE IN.f32 OUT.f32 BLOCK: one channel of floats through the converter", ProbeMono},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_plugin_core_rate_probe", kCommands, argc, argv); }
