// torsacore_render: renders an audio file through one engine instance.
//
//   torsacore_render --database FILE --pack FILE --in FILE --out FILE
//                    [--preset FILE] [--block N]
//
// The engine starts on the bundle's model database and image pack, one
// instance is created (and, with --preset, given an 18,332-byte preset
// image), and the input is rendered in calls of N frames (default 128). Input
// and output are WAV files (16-bit or float PCM in, float out) or, for any
// other extension, raw little-endian float32 mono. Audio runs at 48000 Hz;
// a mono input renders mono, a stereo one stereo.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"

namespace {

struct Audio {
  uint32_t channels = 1;
  uint32_t rate = 48000;
  std::vector<std::vector<float>> samples;  // per channel
};

bool endsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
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

float floatAt(const uint8_t* p) {
  uint32_t bits = u32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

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
    if (size > b.size() - at - 8) size = static_cast<uint32_t>(b.size() - at - 8);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = u16(body);
      audio.channels = u16(body + 2);
      audio.rate = u32(body + 4);
      bits = u16(body + 14);
      // WAVE_FORMAT_EXTENSIBLE: the sub-format's first word is the format.
      if (format == 0xFFFE && size >= 26) format = u16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (!haveFormat || audio.channels == 0) {
        error = "data before format";
        return false;
      }
      bool pcm16 = format == 1 && bits == 16;
      bool float32 = format == 3 && bits == 32;
      if (!pcm16 && !float32) {
        error = "only 16-bit PCM and 32-bit float WAV are read";
        return false;
      }
      uint32_t frameBytes = audio.channels * (bits / 8);
      uint32_t frames = size / frameBytes;
      audio.samples.assign(audio.channels, std::vector<float>(frames));
      for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t c = 0; c < audio.channels; ++c) {
          const uint8_t* p = body + f * frameBytes + c * (bits / 8);
          audio.samples[c][f] = pcm16 ? static_cast<int16_t>(u16(p)) / 32768.0f : floatAt(p);
        }
      }
      return true;
    }
    at += 8 + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool readAudio(const std::string& path, Audio& audio, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!readBytes(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  if (endsWith(path, ".wav")) return readWav(bytes, audio, error);
  audio.channels = 1;
  audio.samples.assign(1, std::vector<float>(bytes.size() / 4));
  for (size_t i = 0; i < audio.samples[0].size(); ++i) audio.samples[0][i] = floatAt(&bytes[4 * i]);
  return true;
}

bool writeAudio(const std::string& path, const Audio& audio) {
  std::vector<uint8_t> out;
  size_t frames = audio.samples.empty() ? 0 : audio.samples[0].size();
  auto putFloat = [&out](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
  };
  if (endsWith(path, ".wav")) {
    uint32_t dataBytes = static_cast<uint32_t>(frames * audio.channels * 4);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 3);
    put16(out, static_cast<uint16_t>(audio.channels));
    put32(out, audio.rate);
    put32(out, audio.rate * audio.channels * 4);
    put16(out, static_cast<uint16_t>(audio.channels * 4));
    put16(out, 32);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (size_t f = 0; f < frames; ++f) {
      for (uint32_t c = 0; c < audio.channels; ++c) putFloat(audio.samples[c][f]);
    }
  } else {
    for (size_t f = 0; f < frames; ++f) putFloat(audio.samples[0][f]);
  }
  return writeBytes(path, out);
}

int fail(const char* what, int32_t code) {
  std::fprintf(stderr, "torsacore_render: %s failed with %d\n", what, code);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string database, pack, input, output, preset;
  int32_t block = 128;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    std::string value = argv[i + 1];
    if (key == "--database") {
      database = value;
    } else if (key == "--pack") {
      pack = value;
    } else if (key == "--in") {
      input = value;
    } else if (key == "--out") {
      output = value;
    } else if (key == "--preset") {
      preset = value;
    } else if (key == "--block") {
      block = std::atoi(value.c_str());
    } else {
      std::fprintf(stderr, "torsacore_render: unknown option %s\n", key.c_str());
      return 2;
    }
  }
  if (database.empty() || pack.empty() || input.empty() || output.empty() || block <= 0) {
    std::fprintf(stderr,
                 "usage: torsacore_render --database FILE --pack FILE --in FILE --out FILE [--preset FILE] "
                 "[--block N]\n");
    return 2;
  }
  Audio in;
  std::string error;
  if (!readAudio(input, in, error)) {
    std::fprintf(stderr, "torsacore_render: %s\n", error.c_str());
    return 1;
  }
  if (in.rate != 48000 || in.channels < 1 || in.channels > 2) {
    std::fprintf(stderr, "torsacore_render: the input must be mono or stereo at 48000 Hz\n");
    return 1;
  }

  int32_t r = yq_init(database.c_str(), pack.c_str());
  if (r < 0) return fail("yq_init", r);
  int32_t index = -1;
  r = yq_create(nullptr, &index);
  if (r < 0) return fail("yq_create", r);
  r = yq_setIOmode(index, in.channels == 1 ? 1 : 2);
  if (r < 0) return fail("yq_setIOmode", r);
  if (!preset.empty()) {
    std::vector<uint8_t> image;
    if (!readBytes(preset, image) || image.size() != TORSACORE_PRESET_IMAGE_BYTES) {
      std::fprintf(stderr, "torsacore_render: %s is not a %d-byte preset image\n", preset.c_str(),
                   TORSACORE_PRESET_IMAGE_BYTES);
      return 1;
    }
    r = yq_loadPreset(index, reinterpret_cast<const TorsaCore_Preset_Image*>(image.data()), image.size(), 1);
    if (r < 0) return fail("yq_loadPreset", r);
  }

  Audio out;
  out.channels = in.channels;
  out.rate = in.rate;
  size_t frames = in.samples[0].size();
  out.samples.assign(out.channels, std::vector<float>(frames));
  for (size_t at = 0; at < frames; at += static_cast<size_t>(block)) {
    int32_t n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(block), frames - at));
    const float* ins[2] = {in.samples[0].data() + at, in.samples[in.channels - 1].data() + at};
    float* outs[2] = {out.samples[0].data() + at, out.samples[out.channels - 1].data() + at};
    r = yq_render(index, ins, outs, n, 1);
    if (r < 0) return fail("yq_render", r);
  }
  r = yq_release(index);
  if (r < 0) return fail("yq_release", r);
  r = yq_exit(0);
  if (r < 0) return fail("yq_exit", r);
  if (!writeAudio(output, out)) {
    std::fprintf(stderr, "torsacore_render: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
