// Our own statement of the VST3 binary interface as Linux hosts see it. Three
// facts set it apart from the Windows (COM) form and are fixed here once:
// - methods use the plain C++ calling convention, with FUnknown's three
//   slots first in every interface's table;
// - result codes are small integers (no HRESULTs);
// - an interface id's four 32-bit words are each stored most significant
//   byte first.
// Structures use the compiler's natural alignment; no packing is changed.
#pragma once

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
// An id or name passed as NUL-terminated 8-bit text (class ids travel as
// 16 raw bytes through the same type).
using FIDString = const char8*;
using TUID = char[16];

constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;

// A 16-byte interface or class id in its stored form.
struct Uid {
  char bytes[16];

  constexpr const char* data() const { return bytes; }
  bool matches(const char* other) const { return other != nullptr && std::memcmp(bytes, other, 16) == 0; }
};

// The id written as four 32-bit words, each stored big-endian.
constexpr Uid makeUid(uint32 w0, uint32 w1, uint32 w2, uint32 w3) {
  Uid id{};
  const uint32 words[4] = {w0, w1, w2, w3};
  for (int w = 0; w < 4; ++w) {
    for (int b = 0; b < 4; ++b) id.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
  }
  return id;
}

namespace Vst {

using TChar = char16;
using String128 = TChar[128];

using ParamID = uint32;
using ParamValue = double;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using TSamples = int64;
using TQuarterNotes = double;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using CtrlNumber = int16;

constexpr ParamID kNoParamId = 0xFFFFFFFF;
constexpr UnitID kRootUnitId = 0;

}  // namespace Vst
}  // namespace Steinberg
