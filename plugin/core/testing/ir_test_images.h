// WAV and AIFF images of impulse responses for the impulse-response tests
// and benchmarks, byte by byte.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/core/testing/chunk_image.h"

namespace IRTestImages {

// A WAV file of the format and the data bytes, with an "INAM" name when
// one is given.
inline std::vector<uint8_t> Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                const std::vector<uint8_t>& data, const std::string& name = "") {
  ChunkImage image;
  image.Open("RIFF", "WAVE").Chunk("fmt ", WavFormat(tag, channels, rate, bits));
  if (!name.empty()) {
    ChunkImage info;
    info.Chunk("INAM", name + std::string(1, '\0'));
    image.Open("LIST", "INFO").Raw(info.bytes).Close();
  }
  image.Chunk("data", data).Close();
  return image.bytes;
}

// The extensible header of IEEE floats of `bits` bits.
inline std::vector<uint8_t> WavExtensibleFloat(uint16_t channels, uint32_t rate, uint16_t bits,
                                               const std::vector<uint8_t>& data) {
  ChunkImage fmt;
  fmt.U16(0xFFFE).U16(channels).U32(rate).U32(rate * channels * bits / 8).U16(uint16_t(channels * bits / 8)).U16(bits);
  fmt.U16(22).U16(bits).U32(0).U32(3).Raw({0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  ChunkImage image;
  image.Open("RIFF", "WAVE").Chunk("fmt ", fmt.bytes).Chunk("data", data).Close();
  return image.bytes;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  ChunkImage d;
  for (const int16_t s : samples) d.U16(static_cast<uint16_t>(s));
  return d.bytes;
}

inline std::vector<uint8_t> Floats(const std::vector<float>& samples) {
  ChunkImage d;
  for (const float s : samples) d.U32(std::bit_cast<uint32_t>(s));
  return d.bytes;
}

// 16-bit samples of a decaying tone, never exactly 0 at the end.
inline std::vector<int16_t> Decay(size_t n) {
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double v = 20000.0 * std::exp(-3.0 * static_cast<double>(i) / static_cast<double>(n)) *
                     std::cos(0.3 * static_cast<double>(i));
    s[i] = static_cast<int16_t>(std::lround(v) == 0 ? 1 : std::lround(v));
  }
  return s;
}

// A 48000 Hz AIFF (big-endian samples as given).
inline std::vector<uint8_t> Aiff48k(uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data) {
  ChunkImage comm(true);
  const uint32_t frames = static_cast<uint32_t>(data.size() / (channels * (bits / 8)));
  comm.U16(channels).U32(frames).U16(bits).Raw({0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0});
  ChunkImage ssnd(true);
  ssnd.U32(0).U32(0).Raw(data);
  ChunkImage image(true);
  image.Open("FORM", "AIFF").Chunk("COMM", comm.bytes).Chunk("SSND", ssnd.bytes).Close();
  return image.bytes;
}

}  // namespace IRTestImages
