// The 240-point Hann window whose rising half fades out the tail of an
// impulse response.
#pragma once

#include <cstdint>

class WindowHann {
 public:
  static constexpr uint32_t kLength = 240;

  virtual ~WindowHann() = default;

  // values[k] = 0.5 - 0.5 cos(2 pi k / 239) for k < 240, computed in double.
  void Generate(float* values) const;
};
