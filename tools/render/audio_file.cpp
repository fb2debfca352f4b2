/*
 * Reads and writes audio held as one float vector per channel. A path ending in .wav goes through
 * the RIFF chunk code, and any other name is treated as headerless little-endian float32 mono.
 * Reading loads the whole file before parsing it, and writing builds all the bytes before opening
 * the file. WAV output is 32-bit float only, while WAV input may also be 16-bit PCM.
 */
#include "tools/render/audio_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The match is case-sensitive, so "a.WAV" is handled as raw samples. The length test comes first
// because s.size() - n would wrap for a shorter string.
bool endsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The top byte is widened before the shift because uint8_t promotes to int, where 0x80 << 24 does
// not fit.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
void putFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(out, bits);
}

float floatAt(const uint8_t* p) {
  uint32_t bits = u32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

bool readBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Walks the chunks that follow the 12-byte header and returns at the first data chunk, so the
// format chunk has to come before it. Chunks of other kinds are stepped over.
bool readWav(const std::vector<uint8_t>& b, Audio& audio, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  uint16_t format = 0, bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = u32(&b[at + 4]);
    const uint8_t* body = &b[at + 8];
    // A size that runs past the end is cut to the bytes present, so a data chunk claiming
    // 0xFFFFFFFF bytes still yields its samples. The loop condition keeps the subtraction from
    // going below zero.
    if (size > b.size() - at - 8) size = static_cast<uint32_t>(b.size() - at - 8);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = u16(body);
      audio.channels = u16(body + 2);
      audio.rate = u32(body + 4);
      bits = u16(body + 14);
      // WAVE_FORMAT_EXTENSIBLE: the sub-format's first word is the format.
      if (format == kFormatExtensible && size >= 26) format = u16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (!haveFormat || audio.channels == 0) {
        error = "data before format";
        return false;
      }
      bool pcm16 = format == kFormatPcm && bits == 16;
      bool float32 = format == kFormatFloat && bits == 32;
      if (!pcm16 && !float32) {
        error = "only 16-bit PCM and 32-bit float WAV are read";
        return false;
      }
      // Channels is not 0 and bits is 16 or 32 here, so the divisor is not zero for them. An
      // incomplete last frame is dropped: 10 bytes of 16-bit stereo make two 4-byte frames.
      uint32_t frameBytes = audio.channels * (bits / 8);
      uint32_t frames = size / frameBytes;
      audio.samples.assign(audio.channels, std::vector<float>(frames));
      for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t c = 0; c < audio.channels; ++c) {
          const uint8_t* p = body + f * frameBytes + c * (bits / 8);
          // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0. Float
          // samples are taken unscaled and may exceed that range.
          audio.samples[c][f] = pcm16 ? static_cast<int16_t>(u16(p)) / 32768.0f : floatAt(p);
        }
      }
      return true;
    }
    // Chunks are padded to an even length that the size field leaves out: a 5-byte body advances
    // by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

}  // namespace

bool readAudio(const std::string& path, Audio& audio, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readBytes(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  if (endsWith(path, ".wav")) return readWav(bytes, audio, error);
  // Raw input carries no header, so audio.rate keeps whatever value the caller gave it. Up to
  // three leftover bytes are ignored by the division.
  audio.channels = 1;
  audio.samples.assign(1, std::vector<float>(bytes.size() / 4));
  for (size_t i = 0; i < audio.samples[0].size(); ++i) audio.samples[0][i] = floatAt(&bytes[4 * i]);
  return true;
}

std::vector<uint8_t> encodeFloatWav(const Audio& audio) {
  std::vector<uint8_t> out;
  const size_t frames = audio.samples.empty() ? 0 : audio.samples[0].size();
  uint32_t dataBytes = static_cast<uint32_t>(frames * audio.channels * 4);
  out.reserve(8 + 4 + (8 + 18) + (8 + 4) + 8 + static_cast<size_t>(dataBytes));
  putTag(out, "RIFF");
  // Counts everything behind this field, 50 bytes plus the data. 100 stereo frames hold 800 data
  // bytes, which gives 850 here and a file of 858.
  put32(out, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 18);
  put16(out, kFormatFloat);
  put16(out, static_cast<uint16_t>(audio.channels));
  put32(out, audio.rate);
  put32(out, audio.rate * audio.channels * 4);
  put16(out, static_cast<uint16_t>(audio.channels * 4));
  put16(out, 32);
  put16(out, 0);  // no extension
  putTag(out, "fact");
  put32(out, 4);
  put32(out, static_cast<uint32_t>(frames));
  putTag(out, "data");
  put32(out, dataBytes);
  for (size_t f = 0; f < frames; ++f) {
    // Channels are interleaved within each frame, so stereo goes out as left 0, right 0, left 1,
    // right 1.
    for (uint32_t c = 0; c < audio.channels; ++c) putFloat(out, audio.samples[c][f]);
  }
  return out;
}

bool writeAudio(const std::string& path, const Audio& audio) {
  if (endsWith(path, ".wav")) return writeBytes(path, encodeFloatWav(audio));
  std::vector<uint8_t> out;
  // The raw form holds the first channel alone, without its rate; further channels are not
  // written.
  const size_t frames = audio.samples.empty() ? 0 : audio.samples[0].size();
  for (size_t f = 0; f < frames; ++f) putFloat(out, audio.samples[0][f]);
  return writeBytes(path, out);
}

void printChannelPeaks(const Audio& audio) {
  for (size_t c = 0; c < audio.samples.size(); ++c) {
    float peak = 0.0f;
    for (float s : audio.samples[c]) peak = std::max(peak, std::fabs(s));
    // Silence is handled apart because the logarithm of 0 is minus infinity. A peak of 0.5 prints
    // as -6.0 dBFS.
    if (peak > 0.0f) {
      std::printf("  channel %zu peak: %.6f (%.1f dBFS)\n", c + 1, static_cast<double>(peak),
                  20.0 * std::log10(static_cast<double>(peak)));
    } else {
      std::printf("  channel %zu peak: 0 (silent)\n", c + 1);
    }
  }
}
