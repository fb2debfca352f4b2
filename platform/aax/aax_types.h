// The AAX plug-in interface's basic types and the constants our shell
// uses: result codes, four-character ids, stem formats, property numbers and
// the create procedures' ids. Declared from what the shell needs of the
// interface, not taken from its SDK; numbers the shell never states (the
// property numbers beside 60 and 304) are this stand-in's own.
#pragma once

#include <cstdint>

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;
using AAX_CPropertyValue = int32_t;
using AAX_CSampleRate = float;
using AAX_CProcPtrID = int32_t;
using AAX_CFieldIndex = int32_t;
using AAX_CEffectID = const char*;
using AAX_CParamID = const char*;

constexpr AAX_Result AAX_SUCCESS = 0;
constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_ID = -20001;
constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_INDEX = -20006;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_ID = -20007;
constexpr AAX_Result AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008;
constexpr AAX_Result AAX_ERROR_NOT_INITIALIZED = -20011;

// How a host presents a parameter: in steps or as a continuous control.
enum AAX_EParameterType : int32_t {
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1,
};

// A stem format: the channel count in the low 16 bits, the layout index in
// the high 16 bits.
using AAX_EStemFormat = int32_t;
constexpr AAX_EStemFormat AAX_eStemFormat_Mono = 0x00001;
constexpr AAX_EStemFormat AAX_eStemFormat_Stereo = 0x10002;
constexpr uint32_t AAX_STEM_FORMAT_CHANNEL_COUNT(AAX_EStemFormat format) {
  return static_cast<uint32_t>(format) & 0xffffu;
}

using AAX_EProperty = int32_t;
constexpr AAX_EProperty AAX_eProperty_ManufacturerID = 1;
constexpr AAX_EProperty AAX_eProperty_ProductID = 2;
constexpr AAX_EProperty AAX_eProperty_PlugInID_Native = 3;
constexpr AAX_EProperty AAX_eProperty_InputStemFormat = 4;
constexpr AAX_EProperty AAX_eProperty_OutputStemFormat = 5;
constexpr AAX_EProperty AAX_eProperty_CanBypass = 6;
constexpr AAX_EProperty AAX_eProperty_NumMeters = 7;
constexpr AAX_EProperty AAX_eProperty_NumAdditionalOutputs = 8;
constexpr AAX_EProperty AAX_eProperty_UseHostGeneratedGUI = 60;

constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectParameters = 0;
constexpr AAX_CProcPtrID kAAX_ProcPtrID_Create_EffectGUI = 1;

enum AAX_EMIDINodeType : int32_t {
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// The four characters of a constant written 'abcd', the first in the most
// significant byte.
constexpr AAX_CTypeID AAX_FourCC(char a, char b, char c, char d) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// What a create procedure makes: the host deletes it through this base.
class AAX_IACFUnknown {
 public:
  virtual ~AAX_IACFUnknown() = default;
};
using AAX_CCreateObjectProc = AAX_IACFUnknown* (*)();
