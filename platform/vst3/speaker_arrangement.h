// Speaker bits and the arrangements built from them.
#pragma once

#include <bit>

#include "platform/vst3/vst3_types.h"

namespace Steinberg::Vst {

using Speaker = uint64;
using SpeakerArrangement = uint64;

// Each speaker is a single bit, so an arrangement is the OR of its speakers. The shifts are done
// in int and then widened, which suits bits 0 to 19; a speaker at bit 31 or above would need a
// 64-bit left operand.
constexpr Speaker kSpeakerL = 1 << 0;
constexpr Speaker kSpeakerR = 1 << 1;
constexpr Speaker kSpeakerC = 1 << 2;
constexpr Speaker kSpeakerLfe = 1 << 3;
constexpr Speaker kSpeakerLs = 1 << 4;
constexpr Speaker kSpeakerRs = 1 << 5;
constexpr Speaker kSpeakerLc = 1 << 6;
constexpr Speaker kSpeakerRc = 1 << 7;
constexpr Speaker kSpeakerS = 1 << 8;
constexpr Speaker kSpeakerSl = 1 << 9;
constexpr Speaker kSpeakerSr = 1 << 10;
constexpr Speaker kSpeakerTc = 1 << 11;
constexpr Speaker kSpeakerTfl = 1 << 12;
constexpr Speaker kSpeakerTfc = 1 << 13;
constexpr Speaker kSpeakerTfr = 1 << 14;
constexpr Speaker kSpeakerTrl = 1 << 15;
constexpr Speaker kSpeakerTrc = 1 << 16;
constexpr Speaker kSpeakerTrr = 1 << 17;
constexpr Speaker kSpeakerLfe2 = 1 << 18;
constexpr Speaker kSpeakerM = 1 << 19;

namespace SpeakerArr {
constexpr SpeakerArrangement kEmpty = 0;
// Mono is bit 19, not the left speaker, so comparing an arrangement with kSpeakerL does not detect
// it.
constexpr SpeakerArrangement kMono = kSpeakerM;
constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// One channel per speaker bit.
constexpr int32 getChannelCount(SpeakerArrangement arrangement) {
  // kStereo is binary 11 and gives 2; kEmpty gives 0.
  return std::popcount(arrangement);
}
}  // namespace SpeakerArr

}  // namespace Steinberg::Vst
