// K47MeterConfig: everything a level meter is built from, with the values
// the IO bar's meters use as defaults.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_font.h"

enum K47MeterFlags : uint32_t {
  kK47MeterVertical = 0x1,
  kK47MeterClipLamps = 0x2,
  // Rests at the top of the scale; the peak marks the lowest value.
  kK47MeterInverted = 0x4,
  kK47MeterSteppedFall = 0x8,
  kK47MeterPeakHold = 0x10,
  kK47MeterLabelsAfter = 0x20,
  // Draws the input's target zone on the label strip.
  kK47MeterInput = 0x40,
};

// The bar pictures of the product's bundle: stereo and mono, input and
// output.
constexpr int32_t kK47InputMeterStereoImage = 71;
constexpr int32_t kK47InputMeterMonoImage = 70;
constexpr int32_t kK47OutputMeterStereoImage = 64;
constexpr int32_t kK47OutputMeterMonoImage = 60;

struct K47MeterConfig {
  uint32_t flags = kK47MeterClipLamps | kK47MeterSteppedFall | kK47MeterPeakHold | kK47MeterLabelsAfter;
  // Given to levels below the scale and to NaN.
  float floor = -120.0f;
  float scaleMinimum = -60.0f;
  float scaleMaximum = 0.0f;
  float zoneLow = -36.0f;
  float zoneHigh = -12.0f;
  // Across one channel; also the side of a clip lamp.
  int32_t wellThickness = 5;
  int32_t wellGap = 1;
  ZqColor wellColor{0x1E, 0x1F, 0x1E, 0xFF};
  // The bar where no picture is set.
  ZqColor barColor{0x87, 0xFF, 0x80, 0xFF};
  ZqColor clipOffColor{0x31, 0x1A, 0x19, 0xFF};
  ZqColor clipOnColor{0xFF, 0x23, 0x00, 0xFF};
  ZqColor zoneColor{0x46, 0x3A, 0x34, 0x80};
  int32_t peakHoldMs = 1000;
  int32_t clipHoldMs = 3000;
  // dB per update.
  float fallStep = 1.25f;
  float peakFallStep = 1.25f;
  // Across the meter; 0: no labels.
  int32_t labelStripSize = 9;
  ZqFont labelFont{"Inter", kZqFamilyVariable, kZqWeightNormal};
  int32_t labelTextSize = 9;
  ZqColor labelColor{0x80, 0x80, 0x80, 0xFF};
  // Along the scale, for one label.
  int32_t labelBox = 18;
  float labelStep = 6.0f;
  // Bit n: the n-th label position, counting from the scale maximum.
  uint32_t labelMask = 0x855F;
};

// The IO bar's input meter (with the target zone) or output meter.
K47MeterConfig K47MakeMeterConfig(bool input);
