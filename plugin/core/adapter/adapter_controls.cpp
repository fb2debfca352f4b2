// Tuner, mute, tempo and version: thin calls into the engine.
#include "plugin/core/adapter/engine_table.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/base/core_result.h"

namespace {

// Ids of the engine's global parameters. The first is sent as a switch (type 1, member b), the two
// tempos as floats (type 3, member f).
constexpr int32_t kFollowHostTempo = 14;
constexpr int32_t kHostTempo = 15;
constexpr int32_t kPresetTempo = 16;

}  // namespace

int32_t K47CoreAdapter::SetTuner(bool on) {
  // The wish is stored before the engine is looked for, so it is remembered even when the call
  // returns kNoEngineInstance. SetMute does the same.
  tunerOn_ = on;
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  const QvEngineTable& engine = QvEngine();
  const int32_t r = engine.setTuner(handle_, on ? 1 : 0, nullptr);
  if (r == 0 && on) {
    // The tuner is heard through: switching it on lifts the mute.
    muteOn_ = false;
    // The answer is not looked at; the caller gets the result of setTuner. Switching the tuner off
    // later does not bring the mute back.
    engine.mute(handle_, 0);
  }
  return QvCoreResult::FromEngine(r);
}

int32_t K47CoreAdapter::SampleTuner(int32_t* note, int32_t* cents) {
  // This comes before the engine check, so with the tuner off and no engine the caller gets
  // kTunerOff.
  if (!tunerOn_) return kTunerOff;
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  return QvCoreResult::FromEngine(QvEngine().sampleTuner(handle_, note, cents));
}

int32_t K47CoreAdapter::SetTunerReferenceFrequency(int32_t hz) {
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  return QvCoreResult::FromEngine(QvEngine().setTunerReferenceFrequency(handle_, static_cast<float>(hz)));
}

int32_t K47CoreAdapter::SetMute(bool on) {
  muteOn_ = on;
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  return QvCoreResult::FromEngine(QvEngine().mute(handle_, on ? 1 : 0));
}

int32_t K47CoreAdapter::SetFollowHostTempo(bool on) {
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = on ? 1 : 0;
  return QvCoreResult::FromEngine(QvEngine().setGlobalParameter(handle_, kFollowHostTempo, &v));
}

namespace {

// Shared by the host and preset tempo, which differ only in the id. The tempo is narrowed to
// float, the type the engine takes.
int32_t SetTempo(int32_t handle, int32_t id, double bpm) {
  if (handle == -1) return QvCoreResult::kNoEngineInstance;
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = static_cast<float>(bpm);
  return QvCoreResult::FromEngine(QvEngine().setGlobalParameter(handle, id, &v));
}

}  // namespace

int32_t K47CoreAdapter::SetHostTempo(double bpm) { return SetTempo(handle_, kHostTempo, bpm); }

int32_t K47CoreAdapter::SetPresetTempo(double bpm) { return SetTempo(handle_, kPresetTempo, bpm); }

int32_t K47CoreAdapter::DisableDspLimits() {
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  return QvCoreResult::FromEngine(QvEngine().disableDspLimits(handle_, 1));
}

// Needs no handle, so it also answers before an engine instance exists.
int32_t K47CoreAdapter::GetEngineVersion(char buffer[32]) { return QvEngine().getVersion(buffer, 32); }
