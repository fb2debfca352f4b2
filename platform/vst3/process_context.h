// The transport and tempo facts a host may give with each block.
#pragma once

#include "platform/vst3/vst3_types.h"

namespace Steinberg::Vst {

// This record stays valid only while kChordValid is set in ProcessContext::state.
struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate {
  static constexpr uint32 kPullDownRate = 1 << 0;
  static constexpr uint32 kDropRate = 1 << 1;

  // The nominal rate, before flags apply: 30 with kPullDownRate set means 30 * 1000 / 1001, about
  // 29.97 frames a second.
  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext {
  // state bits: what is happening and which fields are valid
  static constexpr uint32 kPlaying = 1 << 1;
  // This says that the loop is running, while kCycleValid says that cycleStartMusic and
  // cycleEndMusic are filled in; test the one that matches the question.
  static constexpr uint32 kCycleActive = 1 << 2;
  static constexpr uint32 kRecording = 1 << 3;
  static constexpr uint32 kSystemTimeValid = 1 << 8;
  static constexpr uint32 kProjectTimeMusicValid = 1 << 9;
  static constexpr uint32 kTempoValid = 1 << 10;
  static constexpr uint32 kBarPositionValid = 1 << 11;
  static constexpr uint32 kCycleValid = 1 << 12;
  static constexpr uint32 kTimeSigValid = 1 << 13;
  static constexpr uint32 kSmpteValid = 1 << 14;
  static constexpr uint32 kClockValid = 1 << 15;
  static constexpr uint32 kContTimeValid = 1 << 17;
  static constexpr uint32 kChordValid = 1 << 18;

  // Test the matching bit before reading an optional field. A state of 0x402 is kPlaying (0x2)
  // plus kTempoValid (0x400): tempo may be read, but timeSigNumerator may not.
  uint32 state;
  SampleRate sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continuousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

// The host fills this struct across a binary boundary, so field order and size are fixed. The
// fields take 104 bytes, and padding after state and after samplesToNextClock adds 4 each.
static_assert(sizeof(ProcessContext) == 112);

}  // namespace Steinberg::Vst
