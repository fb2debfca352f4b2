// The audio half of a component: arrangements, set-up and the process call.
#pragma once

#include "platform/vst3/event_list.h"
#include "platform/vst3/funknown.h"
#include "platform/vst3/parameter_changes.h"
#include "platform/vst3/process_context.h"
#include "platform/vst3/speaker_arrangement.h"

namespace Steinberg::Vst {

// process modes
constexpr int32 kRealtime = 0;
constexpr int32 kPrefetch = 1;
constexpr int32 kOffline = 2;

// symbolic sample sizes
constexpr int32 kSample32 = 0;
constexpr int32 kSample64 = 1;

// The three int32 fields take 12 bytes and 4 bytes of padding bring sampleRate to offset 16, which
// gives the 24 asserted below.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  // One bit per channel, bit 0 for channel 0: a value of 3 marks the first two channels as silent.
  uint64 silenceFlags;
  // Both members share the same pointer. symbolicSampleSize decides which one to read: kSample32
  // means channelBuffers32, kSample64 means channelBuffers64.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

// Five int32 fields and 4 bytes of padding make 24, and seven 8-byte pointers add 56, for 80 in
// all. Reordering fields could keep that size and still break the layout shared with the other
// side.
struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

// These sizes count on 8-byte pointers, so a 32-bit build stops here.
static_assert(sizeof(ProcessSetup) == 24);
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(sizeof(ProcessData) == 80);

class IAudioProcessor : public FUnknown {
 public:
  using Super = FUnknown;
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                     int32 numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arrangement) = 0;
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32 getTailSamples() = 0;

  static constexpr Uid iid = makeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

}  // namespace Steinberg::Vst
