// A small stand-in for the SDK's monolithic-parameters base: what an
// instrument-style effect derives from. Its static describe adds one native
// algorithm per call; the host initialises it with controller and
// transport (which runs EffectInit), queues synchronised parameter values
// on its main thread and calls the render entry on its render thread,
// which hands the values queued since the last call to RenderAudio.
#pragma once

#include <string>
#include <vector>

#include "platform/aax/aax_chunk.h"
#include "platform/aax/aax_chunk_data_parser.h"
#include "platform/aax/aax_description.h"
#include "platform/aax/aax_host_objects.h"
#include "platform/aax/aax_parameter_manager.h"
#include "platform/aax/synchronized_values.h"

// The instrument setup record of a monolithic plug-in's describe.
struct AAX_SInstrumentSetupInfo {
  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xffff;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xffff;
  bool mNeedsTransport = false;
  const char* mTransportMIDINodeName = "Transport";
  int32_t mNumMeters = 0;
  const AAX_CTypeID* mMeterIDs = nullptr;
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;
  int32_t mNumAdditionalOutputs = 0;
  bool mNeedsSideChain = false;
  AAX_CTypeID mAudioSuiteID = 0;
  bool mCanBypass = true;
  bool mUseHostGeneratedGUI = false;
  AAX_CTypeID mManufacturerID = 0;
  AAX_CTypeID mProductID = 0;
  AAX_CTypeID mPluginID = 0;
};

// One render call's buffers: non-interleaved 32-bit float channels.
struct AAX_SInstrumentRenderInfo {
  float** mAudioInputs;
  float** mAudioOutputs;
  int32_t* mNumSamples;
  AAX_IMIDINode* mInputNode;
};

class AAX_CMonolithicParameters : public AAX_IACFUnknown {
 public:
  AAX_CMonolithicParameters() = default;
  ~AAX_CMonolithicParameters() override = default;
  AAX_CMonolithicParameters(const AAX_CMonolithicParameters&) = delete;
  AAX_CMonolithicParameters& operator=(const AAX_CMonolithicParameters&) = delete;

  // Adds one native algorithm component to the descriptor. -> the first
  // failure of the descriptor's calls, AAX_ERROR_NULL_OBJECT for a null
  // descriptor or a component or map it cannot make
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* descriptor, const AAX_SInstrumentSetupInfo& setup);

  // Host main thread. The objects stay the host's; Initialize -> EffectInit's result
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_ITransport* transport);
  // Forgets the host's objects and every queued value.
  virtual AAX_Result Uninitialize();
  virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size);
  // A value for the next render call. -> false when the queue is full
  virtual bool SetSynchronizedValue(AAX_CParamID id, const AAX_StandInValue& value);

  // Host main thread: a value the host (automation, a control) gave a
  // parameter; a synchronised one also goes to the next render call.
  // -> AAX_ERROR_INVALID_PARAMETER_ID for an id nobody published
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue);
  virtual AAX_Result GetMasterBypassParameter(AAX_CString* id) const;
  AAX_CParameterManager& Parameters() { return mParameterManager; }

  // The saved state. Here only the control state 'elck': every published
  // parameter's value.
  virtual AAX_Result GetNumberOfChunks(int32_t* numChunks) const;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk);
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const;
  int32_t GetNumPlugInChanges() const { return mParameterManager.Notices().GetChangeCount(); }

  // Host render thread.
  virtual void RenderEntry(AAX_SInstrumentRenderInfo* info);

 protected:
  virtual AAX_Result EffectInit();
  virtual void RenderAudio(AAX_SInstrumentRenderInfo* info, const TParamValPair* values[], int32_t count);

  static constexpr AAX_CTypeID kControlsChunkID = AAX_FourCC('e', 'l', 'c', 'k');
  static constexpr const char* kControlsChunkName = "Complete Controls State";

  // Registers a published parameter's host changes for RenderAudio.
  void AddSynchronizedParameter(const AAX_IParameter& parameter);
  // Fills the parser with the current value of every parameter.
  void BuildChunkData() const;

  AAX_IController* Controller() const { return controller_; }
  AAX_ITransport* Transport() const { return transport_; }

 private:
  AAX_IController* controller_ = nullptr;
  AAX_ITransport* transport_ = nullptr;
  AAX_SynchronizedValues values_;
  std::vector<std::string> synchronized_;

 protected:
  AAX_CParameterManager mParameterManager;
  mutable AAX_CChunkDataParser mChunkParser;
};
