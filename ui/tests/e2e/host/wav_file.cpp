/*
 * Reads stereo WAV files into float samples and writes float WAV files that can be read while they
 * grow. The reader loads the whole file and walks its chunks, keeping the format fields until the
 * data chunk, where it converts the samples and returns. The writer puts each batch of samples at
 * the end, then goes back to rewrite the header with the new sizes; Open must succeed before
 * Append can.
 */
#include "ui/tests/e2e/host/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "plugin/core/base/byte_order.h"

namespace iw_e2e {

namespace {

using QvByteOrder::LoadU16LE;
using QvByteOrder::LoadU32LE;
using QvByteOrder::StoreU16LE;
using QvByteOrder::StoreU32LE;

// The bits are copied, since reading an integer through a float pointer would break C++'s aliasing
// rules.
float LoadF32LE(const uint8_t* p) {
  const uint32_t bits = LoadU32LE(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

}  // namespace

bool ReadStereoWav(const std::string& path, StereoClip* clip, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, "cannot open " + path);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return Fail(error, path + " is not a WAV file");
  uint16_t format = 0, channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = LoadU32LE(b.data() + at + 4);
    const uint8_t* body = b.data() + at + 8;
    // The loop condition keeps at + 8 within the file, so the subtraction cannot wrap; adding size
    // to the offset instead could overflow where size_t has 32 bits.
    if (size > b.size() - at - 8) return Fail(error, path + ": a chunk runs past the end");
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      format = LoadU16LE(body);
      channels = LoadU16LE(body + 2);
      clip->rate = LoadU32LE(body + 4);
      bits = LoadU16LE(body + 14);
      // WAVE_FORMAT_EXTENSIBLE names its real format in the sub-format's first word.
      if (format == 0xFFFE && size >= 26) format = LoadU16LE(body + 24);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // The fmt chunk has to come first: without it channels is still 0 and the file is refused
      // here.
      if (channels != 2) return Fail(error, path + " is not stereo");
      if (format == 1 && bits == 16) {
        clip->samples.resize(size / 2);
        for (size_t i = 0; i < clip->samples.size(); ++i)
          clip->samples[i] = static_cast<int16_t>(LoadU16LE(body + 2 * i)) / 32768.0f;
      } else if (format == 3 && bits == 32) {
        clip->samples.resize(size / 4);
        for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = LoadF32LE(body + 4 * i);
      } else {
        return Fail(error, path + ": neither 16-bit PCM nor 32-bit float");
      }
      // Drops a left sample without its right one: 6 bytes of 16-bit data give 3 samples, of which
      // 2 stay.
      clip->samples.resize(clip->samples.size() & ~size_t{1});
      return true;
    }
    // Chunks are padded to an even length that their size does not count: a size of 5 moves on by
    // 14.
    at += 8 + size + (size & 1);
  }
  return Fail(error, path + " has no data");
}

FloatWavWriter::~FloatWavWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FloatWavWriter::Open(const std::string& path, uint32_t rate) {
  file_ = std::fopen(path.c_str(), "wb");
  rate_ = rate;
  frames_ = 0;
  return file_ != nullptr && WriteHeader();
}

bool FloatWavWriter::WriteHeader() {
  // A frame is two 4-byte floats. Three frames give 24 here and 60 as the RIFF size, which leaves
  // out the first 8 bytes of the 68-byte file.
  const uint32_t data = static_cast<uint32_t>(frames_ * 8);
  uint8_t h[44];
  std::memcpy(h, "RIFF", 4);
  StoreU32LE(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  StoreU32LE(h + 16, 16);
  StoreU16LE(h + 20, 3);
  StoreU16LE(h + 22, 2);
  StoreU32LE(h + 24, rate_);
  StoreU32LE(h + 28, rate_ * 8);
  StoreU16LE(h + 32, 8);
  StoreU16LE(h + 34, 32);
  std::memcpy(h + 36, "data", 4);
  StoreU32LE(h + 40, data);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) return false;
  // Back to the end, or the next append would overwrite samples.
  return std::fseek(file_, 0, SEEK_END) == 0;
}

bool FloatWavWriter::Append(const float* interleaved, size_t frames) {
  if (file_ == nullptr) return false;
  std::vector<uint8_t> bytes(frames * 8);
  for (size_t i = 0; i < frames * 2; ++i) {
    uint32_t v;
    std::memcpy(&v, &interleaved[i], sizeof v);
    StoreU32LE(bytes.data() + 4 * i, v);
  }
  // Samples go out before the header that counts them, so the sizes do not promise data that is
  // not there yet.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return false;
  frames_ += frames;
  // The flush hands samples and header to the system, where another reader can see them.
  return WriteHeader() && std::fflush(file_) == 0;
}

}  // namespace iw_e2e
