// The render tool's audio files: WAV (16-bit PCM or 32-bit float in, 32-bit
// float out) or, for any other extension, raw little-endian float32 mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Audio {
  uint32_t channels = 1;
  uint32_t rate = 48000;
  std::vector<std::vector<float>> samples;  // per channel
};

bool readAudio(const std::string& path, Audio& audio, std::string& error);
// A float WAV carries the 18-byte format chunk and a fact chunk with the
// frame count, the form readers expect of a format other than PCM.
bool writeAudio(const std::string& path, const Audio& audio);
// The bytes of that float WAV, for a caller that writes them its own way.
std::vector<uint8_t> encodeFloatWav(const Audio& audio);
// Each channel's peak, linear and in dBFS, one indented line per channel.
void printChannelPeaks(const Audio& audio);
