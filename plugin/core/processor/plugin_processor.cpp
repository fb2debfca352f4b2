// The processor's life: construction and teardown, the process's engine
// library count, set-up, start and stop, the engine switches, and the
// completion of the product's parameter table.
#include "plugin/core/processor/plugin_processor.h"

#include <cstring>
#include <limits>
#include <new>

#include "foundation/qv_exception.h"
#include "foundation/qv_thread_pool.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_table.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"

namespace {

// The process's engine users, counted across every processor and shell.
struct LibraryCount {
  // Guards both fields below, and is held while the engine library starts or shuts down, so a
  // second caller cannot overtake the first.
  QvLock lock;
  uint32_t users = 0;
  uint32_t packedModuleVersion = 0;
};

// Allocated once and never deleted, so the count outlives static objects that are destroyed as the
// process ends.
LibraryCount& Library() {
  static LibraryCount* count = new LibraryCount();
  return *count;
}

}  // namespace

// A constructor that throws gets no destructor call. Each failure path below must therefore leave
// the notification center and delete params_ itself, while members such as reportedHostValues_
// free themselves.
QvPluginProcessor2::QvPluginProcessor2(uint32_t hostId, IQvPluginProcessShell* shell, uint32_t numInputs,
                                       uint32_t numOutputs)
    : hostId_(hostId),
      shell_(shell),
      numInputs_(numInputs),
      numOutputs_(numOutputs),
      adapter_(QvVariantRecord().productName, &mapping_),
      notifications_(static_cast<int32_t>(kNotificationCapacity)),
      deferredQueue_(this) {
  pendingGroup_.Clear();
  pendingLinked_.Clear();
  pendingOld_ = QvFloatValue(0.0f);
  lastSentValue_ = QvFloatValue(0.0f);

  // From here on another instance's thread may call ReceiveExternalNotification. That works on a
  // half-built processor because it touches only notificationLock_ and notifications_, which exist
  // before this body runs.
  K47ExternalPluginNotificationCenter::Instance().Add(this);

  const auto rows = QvVariantRecord().rows;
  paramCount_ = static_cast<uint32_t>(rows.size());
  params_ = new (std::nothrow) QvParamDef[paramCount_ > 0 ? paramCount_ : 1];
  if (params_ == nullptr) {
    K47ExternalPluginNotificationCenter::Instance().Remove(this);
    throw kQvExceptionNoMemory;
  }
  reportedHostValues_.reset(new (std::nothrow) float[paramCount_ > 0 ? paramCount_ : 1]);
  if (reportedHostValues_ == nullptr) {
    K47ExternalPluginNotificationCenter::Instance().Remove(this);
    delete[] params_;
    throw kQvExceptionNoMemory;
  }
  for (uint32_t k = 0; k < paramCount_; ++k) {
    // The rows are copied because CompleteParamTable then fills them in place, for this instance
    // only.
    params_[k] = rows[k];
    // NaN compares unequal to every number, itself included, so no host value matches a row that
    // was never reported.
    reportedHostValues_[k] = std::numeric_limits<float>::quiet_NaN();
  }
  CompleteParamTable();

  QvMakeDefaultPresetImage(presetA_);
  QvMakeDefaultPresetImage(presetB_);
  current_ = &presetA_;
  // Has to follow the making of the images and the choice of current_, since the dictionary
  // belongs to the current preset.
  RebuildDictionary();

  masterBypass_ = QvBoolValue(false);
  abSelection_ = QvIntValue(0);
  layout_ = QvIntValue(1);
  layoutSecond_ = QvIntValue(0);
  cleanModified_[0] = QvBoolValue(false);
  cleanModified_[1] = QvBoolValue(false);
  modified_[0] = modified_[1] = 0;
  cleanPosition_[0] = cleanPosition_[1] = -1;

  // The worker waits for model changes from the audio thread for as long
  // as the processor lives.
  if (!StartDeferredWorker()) {
    K47ExternalPluginNotificationCenter::Instance().Remove(this);
    delete[] params_;
    throw kQvExceptionNoMemory;
  }
}

// The stop flag is set before Wake, so that the woken worker finds it. The queue is stopped before
// params_ goes, because the worker applies its changes through this processor.
QvPluginProcessor2::~QvPluginProcessor2() {
  deferredStop_.store(true);
  deferred_.Wake();
  deferredQueue_.Stop();
  // Takes the center's lock, so a broadcast in progress ends first and none reaches this object
  // afterwards.
  K47ExternalPluginNotificationCenter::Instance().Remove(this);
  delete[] params_;
  // The adapter stops any engine instance left running as it goes.
}

// Called on the sender's thread. It uses a lock of its own rather than the processor lock, so a
// sender does not wait while this instance loads a preset.
void QvPluginProcessor2::ReceiveExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) {
  QvLockHold hold(notificationLock_);
  notifications_.Post(notification);
}

void QvPluginProcessor2::CompleteParamTable() {
  for (uint32_t k = 0; k < paramCount_; ++k) QvCompleteParamRow(params_[k]);
}

// Only the first user's version is kept. With three calls here and three to ExitLibrary, the first
// init and the third exit answer true.
bool QvPluginProcessor2::InitLibrary(uint32_t packedModuleVersion) {
  LibraryCount& library = Library();
  QvLockHold hold(library.lock);
  if (library.users++ != 0) return false;
  library.packedModuleVersion = packedModuleVersion;
  // The engine's own code is not the caller's concern: a library that did
  // not start leaves every instance to render dry.
  K47CoreAdapter::InitEngineLibrary(QvVariantRecord().productName, packedModuleVersion);
  return true;
}

bool QvPluginProcessor2::ExitLibrary() {
  LibraryCount& library = Library();
  QvLockHold hold(library.lock);
  // An exit without its init counts nothing down.
  if (library.users == 0) return false;
  if (--library.users != 0) return false;
  K47CoreAdapter::ExitEngineLibrary();
  // Happens only after the engine library has been shut down, and only for the last user.
  QvThreadPool::DestroyInstance();
  return true;
}

uint32_t QvPluginProcessor2::GetPackedModuleVersion() const {
  LibraryCount& library = Library();
  QvLockHold hold(library.lock);
  return library.packedModuleVersion;
}

int32_t QvPluginProcessor2::SetupProcessing(float sampleRate, uint32_t maxBlockFrames, uint32_t numInputs,
                                            uint32_t numOutputs, bool force) {
  QvLockHold hold(lock_);
  const int32_t r = adapter_.Prepare(sampleRate, maxBlockFrames, numInputs, numOutputs);
  if (r < 0) return r;
  if (!PrepareAudioEntry(sampleRate, maxBlockFrames, numInputs, numOutputs))
    return QvCoreResult::kBadArgument;
  // Must be worked out before numOutputs_ is overwritten below. Going from 2 outputs to 1 applies
  // the preset again; staying at 2, or changing to 4, does so only with force.
  const bool outputsChanged = (numOutputs == 1 || numOutputs == 2) && numOutputs != numOutputs_;
  if (outputsChanged || force) ApplyPreset(current_, true, false);
  numInputs_ = numInputs;
  numOutputs_ = numOutputs;
  return r;
}

// Forgets the last sent value, controller and MIDI activity first, so that nothing from an earlier
// run is taken for new.
int32_t QvPluginProcessor2::Start() {
  ResetLastSent();
  lastController_.store(255, std::memory_order_relaxed);
  midiActivity_.store(false, std::memory_order_relaxed);
  lastReportedId_ = -1;

  QvLockHold hold(lock_);
  adapter_.Start();
  RestoreRenderPath();
  // A handle of -1 means that no engine instance was created. The steps after this one run all the
  // same, so the shell is still told of the preset.
  if (adapter_.GetHandle() != -1) adapter_.SetFollowHostTempo(true);
  ApplyPreset(current_, true, true);
  busyFadeDone_.store(false, std::memory_order_relaxed);
  // Read only after the preset was applied; that call's own result does not affect the answer.
  return adapter_.GetHandle() != -1 ? 0 : adapter_.GetStartResult();
}

int32_t QvPluginProcessor2::Stop() {
  QvLockHold hold(lock_);
  return adapter_.Stop();
}

int32_t QvPluginProcessor2::SetMute(bool on) {
  return adapter_.SetMute(on);
}

int32_t QvPluginProcessor2::SetTuner(bool on) {
  return adapter_.SetTuner(on);
}

void QvPluginProcessor2::GetVersionInfo(int32_t* packedModuleVersion, char* flag, int32_t* engineResult,
                                        char versionText[32]) const {
  if (packedModuleVersion != nullptr) *packedModuleVersion = static_cast<int32_t>(GetPackedModuleVersion());
  if (flag != nullptr) *flag = 0;
  char scratch[32] = {};
  // Each output pointer may be null. The scratch buffer lets the engine be asked for its result
  // code even when the caller wants no text.
  char* text = versionText != nullptr ? versionText : scratch;
  const int32_t r = K47CoreAdapter::GetEngineVersion(text);
  if (engineResult != nullptr) *engineResult = r;
}
