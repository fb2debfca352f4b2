/*
 * Describes an effect to its host and, once it runs, carries parameter values between the host,
 * the render thread and the saved state. A host value enters at UpdateParameterNormalizedValue,
 * passes the parameter's taper and, if its id was registered with AddSynchronizedParameter, is
 * queued in values_; RenderEntry takes the queue and hands it to RenderAudio. Saved state goes
 * through mChunkParser, which the size, read and write calls share, so those calls must not
 * overlap. SetChunk sends restored values down the same update path. Derived effects do their work
 * in EffectInit and RenderAudio, which are empty here.
 */
#include "platform/aax/aax_monolithic_parameters.h"

namespace {

// The first failure of a run of describe calls.
struct FirstFailure {
  AAX_Result result = AAX_SUCCESS;
  // A later failure does not replace the first: results 0, -20004, -20001 leave -20004.
  void operator()(AAX_Result r) {
    if (result == AAX_SUCCESS && r != AAX_SUCCESS) result = r;
  }
};

}  // namespace

AAX_Result AAX_CMonolithicParameters::StaticDescribe(AAX_IEffectDescriptor* descriptor,
                                                     const AAX_SInstrumentSetupInfo& setup) {
  if (descriptor == nullptr) return AAX_ERROR_NULL_OBJECT;
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  if (component == nullptr) return AAX_ERROR_NULL_OBJECT;
  FirstFailure check;
  // Each kind of node has a fixed number, so leaving out the input node does not shift the global
  // one from 1 or the transport one from 2. A failed call is only recorded and the description
  // goes on.
  if (setup.mNeedsInputMIDI)
    check(component->AddMIDINode(0, AAX_eMIDINodeType_LocalInput, setup.mInputMIDINodeName,
                                 setup.mInputMIDIChannelMask));
  if (setup.mNeedsGlobalMIDI)
    check(component->AddMIDINode(1, AAX_eMIDINodeType_Global, setup.mGlobalMIDINodeName,
                                 setup.mGlobalMIDIEventMask));
  if (setup.mNeedsTransport)
    check(component->AddMIDINode(2, AAX_eMIDINodeType_Transport, setup.mTransportMIDINodeName, 0xffff));

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (properties == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Ids are unsigned and property values signed, both 32 bits wide, hence the casts.
  check(properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(setup.mManufacturerID)));
  check(properties->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(setup.mProductID)));
  check(properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(setup.mPluginID)));
  check(properties->AddProperty(AAX_eProperty_InputStemFormat, setup.mInputStemFormat));
  check(properties->AddProperty(AAX_eProperty_OutputStemFormat, setup.mOutputStemFormat));
  check(properties->AddProperty(AAX_eProperty_CanBypass, setup.mCanBypass ? 1 : 0));
  check(properties->AddProperty(AAX_eProperty_NumMeters, setup.mNumMeters));
  check(properties->AddProperty(AAX_eProperty_NumAdditionalOutputs, setup.mNumAdditionalOutputs));
  check(properties->AddProperty(AAX_eProperty_UseHostGeneratedGUI, setup.mUseHostGeneratedGUI ? 1 : 0));
  check(component->AddProcessProc_Native(properties));
  check(descriptor->AddComponent(component));
  return check.result;
}

AAX_Result AAX_CMonolithicParameters::Initialize(AAX_IController* controller, AAX_ITransport* transport) {
  controller_ = controller;
  transport_ = transport;
  // Comes last so that an EffectInit override can already use Controller() and Transport().
  return EffectInit();
}

AAX_Result AAX_CMonolithicParameters::Uninitialize() {
  // Only queued values and host pointers go; the parameters and the list of synchronised ids stay.
  values_.Clear();
  controller_ = nullptr;
  transport_ = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CMonolithicParameters::NotificationReceived(AAX_CTypeID, const void*, uint32_t) {
  return AAX_SUCCESS;
}

bool AAX_CMonolithicParameters::SetSynchronizedValue(AAX_CParamID id, const AAX_StandInValue& value) {
  return values_.Push(id, value);
}

void AAX_CMonolithicParameters::RenderEntry(AAX_SInstrumentRenderInfo* info) {
  // A statement of its own: C++ leaves the order of arguments open, so inside the call below
  // Taken() could be read before Take() had run.
  const int32_t count = values_.Take();
  RenderAudio(info, values_.Taken(), count);
}

AAX_Result AAX_CMonolithicParameters::EffectInit() {
  return AAX_SUCCESS;
}

// The default leaves the output buffers untouched.
void AAX_CMonolithicParameters::RenderAudio(AAX_SInstrumentRenderInfo*, const TParamValPair*[], int32_t) {}

AAX_Result AAX_CMonolithicParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue) {
  AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
  if (parameter == nullptr) return AAX_ERROR_INVALID_PARAMETER_ID;
  parameter->SetNormalizedValue(normalizedValue);
  for (const std::string& synchronized : synchronized_)
    if (synchronized == parameter->Identifier()) {
      // Queues the value read back after the taper, not the host's position: on a state taper of
      // 0..4, position 0.6 reaches the render call as 2. The id passed is the parameter's own,
      // which lives as long as the parameter, whatever becomes of the caller's string.
      SetSynchronizedValue(parameter->Identifier(), parameter->GetSynchronizedValue());
      break;
    }
  return AAX_SUCCESS;
}

AAX_Result AAX_CMonolithicParameters::GetMasterBypassParameter(AAX_CString* id) const {
  if (id == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Clears text left from an earlier use, which could otherwise pass for a parameter id.
  id->Clear();
  return AAX_SUCCESS;
}

void AAX_CMonolithicParameters::AddSynchronizedParameter(const AAX_IParameter& parameter) {
  for (const std::string& synchronized : synchronized_)
    if (synchronized == parameter.Identifier()) return;
  // Keeps a copy of the id rather than a pointer, so the entry does not dangle when the parameter
  // is removed.
  synchronized_.emplace_back(parameter.Identifier());
}

void AAX_CMonolithicParameters::BuildChunkData() const {
  // The parser may still hold entries from an earlier build or a loaded chunk.
  mChunkParser.Clear();
  for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i) {
    const AAX_IParameter* parameter = mParameterManager.GetParameter(i);
    int32_t whole = 0;
    float real = 0.0f;
    // A parameter answers only for its own value type, so it gets one entry, whole or real.
    if (parameter->GetValueAsInt32(&whole)) {
      mChunkParser.AddInt32(parameter->Identifier(), whole);
    } else if (parameter->GetValueAsFloat(&real)) {
      mChunkParser.AddFloat(parameter->Identifier(), real);
    }
  }
}

AAX_Result AAX_CMonolithicParameters::GetNumberOfChunks(int32_t* numChunks) const {
  if (numChunks == nullptr) return AAX_ERROR_NULL_OBJECT;
  *numChunks = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CMonolithicParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const {
  if (chunkID == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Index 0 is the only one, matching the count of 1 that GetNumberOfChunks reports.
  if (index != 0) {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = kControlsChunkID;
  return AAX_SUCCESS;
}

AAX_Result AAX_CMonolithicParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const {
  if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != kControlsChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
  // Built afresh here and again in GetChunk, so neither call relies on the other having run.
  BuildChunkData();
  *size = static_cast<uint32_t>(mChunkParser.GetChunkDataSize());
  return AAX_SUCCESS;
}

AAX_Result AAX_CMonolithicParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const {
  if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != kControlsChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
  BuildChunkData();
  return mChunkParser.GetChunkData(chunk);
}

AAX_Result AAX_CMonolithicParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) {
  if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != kControlsChunkID) return AAX_ERROR_INVALID_CHUNK_ID;
  // A chunk that does not load returns before a parameter has been touched.
  const AAX_Result loaded = mChunkParser.LoadChunk(chunk);
  if (loaded != AAX_SUCCESS) return loaded;
  // Through the host's path, so the values reach the render calls too.
  for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i) {
    AAX_IParameter* parameter = mParameterManager.GetParameter(i);
    int32_t whole = 0;
    float real = 0.0f;
    if (mChunkParser.FindInt32(parameter->Identifier(), &whole)) {
      parameter->SetValueWithInt32(whole);
    } else if (mChunkParser.FindFloat(parameter->Identifier(), &real)) {
      parameter->SetValueWithFloat(real);
    } else {
      // A parameter the chunk does not mention keeps its current value.
      continue;
    }
    // Whole values survive the trip through the normalised position: 3 on a state taper of 0..4
    // becomes 0.75 and rounds back to 3.
    UpdateParameterNormalizedValue(parameter->Identifier(), parameter->GetNormalizedValue());
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CMonolithicParameters::CompareActiveChunk(const AAX_SPlugInChunk*, bool* isEqual) const {
  if (isEqual != nullptr) *isEqual = false;
  return AAX_ERROR_NULL_OBJECT;
}
