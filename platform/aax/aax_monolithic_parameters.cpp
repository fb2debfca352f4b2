#include "platform/aax/aax_monolithic_parameters.h"

namespace {

// The first failure of a run of describe calls.
struct FirstFailure {
  AAX_Result result = AAX_SUCCESS;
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
  return EffectInit();
}

AAX_Result AAX_CMonolithicParameters::Uninitialize() {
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
  const int32_t count = values_.Take();
  RenderAudio(info, values_.Taken(), count);
}

AAX_Result AAX_CMonolithicParameters::EffectInit() {
  return AAX_SUCCESS;
}

void AAX_CMonolithicParameters::RenderAudio(AAX_SInstrumentRenderInfo*, const TParamValPair*[], int32_t) {}
