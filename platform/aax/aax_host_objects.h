// What the host gives a running effect: its controller (format, latency,
// notifications to the GUI), the transport, the MIDI node of a render call
// and the value objects of synchronised parameters.
#pragma once

#include <utility>

#include "platform/aax/aax_types.h"

class AAX_IController {
 public:
  virtual ~AAX_IController() = default;
  virtual AAX_Result GetSampleRate(AAX_CSampleRate* rate) const = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  virtual AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) = 0;
};

class AAX_ITransport {
 public:
  virtual ~AAX_ITransport() = default;
  // Non-zero when the host has no tempo to give.
  virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
};

struct AAX_CMidiPacket {
  uint32_t mTimestamp;  // frame of the buffer
  uint32_t mLength;
  unsigned char mData[4];
};

struct AAX_CMidiStream {
  uint32_t mBufferSize;  // packets in mBuffer
  AAX_CMidiPacket* mBuffer;
};

class AAX_IMIDINode {
 public:
  virtual ~AAX_IMIDINode() = default;
  virtual AAX_CMidiStream* GetNodeBuffer() = 0;
};

class AAX_IParameterValue {
 public:
  virtual ~AAX_IParameterValue() = default;
  // Each is false, with out untouched, when the value is of another type.
  virtual bool GetValueAsBool(bool* out) const = 0;
  virtual bool GetValueAsInt32(int32_t* out) const = 0;
  virtual bool GetValueAsFloat(float* out) const = 0;
};

using TParamValPair = std::pair<AAX_CParamID, const AAX_IParameterValue*>;
