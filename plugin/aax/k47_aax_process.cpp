#include "plugin/aax/k47_aax_process.h"

#include "engine/runtime/dsp/module_version.h"
#include "plugin/vst3/host_identification.h"

AAX_IACFUnknown* K47AAXProcess::Create() {
  return new K47AAXProcess;
}

K47AAXProcess::K47AAXProcess() {
  // The processor counts the engine's users: the first starts the library.
  QvPluginProcessor2::InitLibrary(util_getModuleVersion());
}

K47AAXProcess::~K47AAXProcess() {
  if (processor_ != nullptr) {
    processor_->Stop();
    delete processor_;
    processor_ = nullptr;
  }
  // The last user shuts the engine library down and ends the thread pool.
  QvPluginProcessor2::ExitLibrary();
}

AAX_Result K47AAXProcess::EffectInit() {
  AAX_IController* controller = Controller();
  if (controller == nullptr) return AAX_ERROR_NOT_INITIALIZED;
  AAX_EStemFormat inStem = 0;
  AAX_EStemFormat outStem = 0;
  if (controller->GetInputStemFormat(&inStem) != AAX_SUCCESS ||
      controller->GetOutputStemFormat(&outStem) != AAX_SUCCESS)
    return AAX_ERROR_NOT_INITIALIZED;
  const uint32_t inputs = AAX_STEM_FORMAT_CHANNEL_COUNT(inStem);
  const uint32_t outputs = AAX_STEM_FORMAT_CHANNEL_COUNT(outStem);
  // The processor renders one or two channels each way, nothing else.
  if (inputs < 1 || inputs > 2 || outputs < 1 || outputs > 2) return AAX_ERROR_NOT_INITIALIZED;

  if (processor_ == nullptr) {
    processor_ = new QvPluginProcessor2(static_cast<uint32_t>(QvHostId::kAax), this, inputs, outputs);
    if (!backlog_.Make(processor_->GetParameterCount())) return AAX_ERROR_NOT_INITIALIZED;
    // A missing data file is named on stderr by the engine adapter, which
    // looks in this module's bundle first, then in the machine data folder.
    if (processor_->Start() < 0) return AAX_ERROR_NOT_INITIALIZED;
  }
  AAX_CSampleRate rate = 0.0f;
  if (controller->GetSampleRate(&rate) != AAX_SUCCESS) return AAX_ERROR_NOT_INITIALIZED;
  // Prepares the adapter and re-applies the current preset, under the lock.
  if (processor_->SetupProcessing(rate, kMaxBlockFrames, inputs, outputs, true) < 0)
    return AAX_ERROR_NOT_INITIALIZED;
  inputs_ = inputs;
  outputs_ = outputs;
  PublishParameters();
  return AAX_SUCCESS;
}

AAX_Result K47AAXProcess::Uninitialize() {
  if (processor_ != nullptr) {
    processor_->Stop();
    delete processor_;
    processor_ = nullptr;
  }
  return AAX_CMonolithicParameters::Uninitialize();
}

AAX_Result K47AAXProcess::NotificationReceived(AAX_CTypeID, const void*, uint32_t) {
  return AAX_SUCCESS;
}

void K47AAXProcess::PresetContentsChanged() {
  if (AAX_IController* controller = Controller())
    controller->SendNotification(kPresetChangedNotification, nullptr, 0);
}
