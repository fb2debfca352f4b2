#include "plugin/vst3/component_core_calls.h"

#include "plugin/core/param_ids.h"
#include "plugin/vst3/shell/bridge_result.h"

int32_t QvComponentCoreCalls::GetState(QvPluginProcessor2&, std::vector<uint8_t>*) {
  // The processor writes no state chunks yet: the host gets none rather
  // than one that would not restore.
  return QvBridgeResult::kNotProvided;
}

int32_t QvComponentCoreCalls::SetState(QvPluginProcessor2&, const uint8_t*, uint32_t) {
  return QvBridgeResult::kNotProvided;
}

int32_t QvComponentCoreCalls::SetHostTempo(QvPluginProcessor2& processor, bool valid, double bpm) {
  K47CoreAdapter& adapter = processor.GetAdapter();
  if (!valid) return adapter.SetFollowHostTempo(false);
  const int32_t r = adapter.SetFollowHostTempo(true);
  return r < 0 ? r : adapter.SetHostTempo(bpm);
}

void QvComponentCoreCalls::HandleMidiCC(QvPluginProcessor2&, uint8_t, uint8_t) {
  // The processor has no controller map yet; the component keeps the values.
}

void QvComponentCoreCalls::RenderBusy(QvPluginProcessor2& processor, const float* const* in,
                                      float* const* out, uint32_t frames, uint32_t numIn, uint32_t numOut,
                                      bool fadeDry) {
  processor.GetAdapter().RenderBusyOutput(in, out, frames, numIn, numOut, fadeDry);
}

bool QvComponentCoreCalls::IsBypassed(QvPluginProcessor2& processor) {
  TorsaCore_Param_Value value{};
  if (processor.GetParameter(kQvIdMasterBypass, &value) != 0) return false;
  return value.value.b != 0;
}

QvComponentCoreCalls& QvComponentCoreCalls::Default() {
  static QvComponentCoreCalls calls;
  return calls;
}
