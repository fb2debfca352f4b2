// The readout of one of the adapter's meters (K47CoreAdapter::GetMeterLevels):
// the caller says how many channels it wants (at most 2 are read), and gets
// each channel's held level in dB (-120 for silence) and its clip flag.
#pragma once

#include <cstdint>

struct QvMeterLevels {
  int32_t channels;
  float levelDb[2];
  bool clip[2];
};
