// The WAV files the end-to-end host reads and writes: input in sox's 16-bit
// PCM or 32-bit float form, output as 32-bit float so that a check can tell
// silence at -90 dBFS from a quiet signal. The writer keeps its header valid
// after every append, so a reader may open the file while it grows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace iw_e2e {

struct StereoClip {
  uint32_t rate = 0;
  std::vector<float> samples;  // interleaved left, right
  size_t frames() const { return samples.size() / 2; }
};

// False, with `error` saying why, unless the file is a stereo WAV of 16-bit
// PCM or 32-bit float samples.
bool ReadStereoWav(const std::string& path, StereoClip* clip, std::string* error);

class FloatWavWriter {
 public:
  FloatWavWriter() = default;
  FloatWavWriter(const FloatWavWriter&) = delete;
  FloatWavWriter& operator=(const FloatWavWriter&) = delete;
  ~FloatWavWriter();

  bool Open(const std::string& path, uint32_t rate);
  // Appends interleaved stereo frames and rewrites the sizes in the header.
  bool Append(const float* interleaved, size_t frames);
  uint64_t frames() const { return frames_; }

 private:
  bool WriteHeader();

  std::FILE* file_ = nullptr;
  uint32_t rate_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace iw_e2e
