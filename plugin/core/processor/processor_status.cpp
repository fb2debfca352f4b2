// What the editor polls without the processor lock: the real-time status
// record (render alive, MIDI activity, meters, tempo, tuner, capo), and the
// queue of notifications from the process's other instances.
#include <cstring>

#include "plugin/core/adapter/meter_levels.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

constexpr uint32_t kCapoSwitchId = 0x100;
constexpr uint32_t kCapoIntervalId = 0x101;
constexpr uint32_t kMeterEntryBytes = 16;
constexpr uint32_t kMeterEntries = 7;
constexpr uint32_t kNotificationBytes = 16;

void PutMeterEntry(uint8_t* at, int32_t channels, const QvMeterLevels& levels) {
  QvByteOrder::StoreU32LE(at, static_cast<uint32_t>(channels));
  if (channels <= 0) return;
  for (uint32_t c = 0; c < 2; ++c) {
    uint32_t bits = 0;
    std::memcpy(&bits, &levels.levelDb[c], sizeof bits);
    QvByteOrder::StoreU32LE(at + 4 + 4 * c, bits);
    at[12 + c] = levels.clip[c] ? 1 : 0;
  }
}

void PutFloat(uint8_t* at, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  QvByteOrder::StoreU32LE(at, bits);
}

}  // namespace

void QvPluginProcessor2::FindStatusValues() {
  statusPresetTempoValue_ = FindValue(kQvIdPresetTempo);
  statusCapoOnValue_ = FindValue(kCapoSwitchId);
  statusCapoIntervalValue_ = FindValue(kCapoIntervalId);
}

void QvPluginProcessor2::RefreshStatusSnapshot() {
  const bool preset = hostTempoActive_ == 0;
  float tempo = static_cast<float>(hostTempo_);
  if (preset) {
    const TorsaCore_Param_Value* stored = statusPresetTempoValue_;
    tempo = stored != nullptr && stored->type == kQvValueFloat ? stored->value.f : 0.0f;
  }
  statusTempo_.store(tempo, std::memory_order_relaxed);
  statusTempoIsPreset_.store(preset, std::memory_order_relaxed);
  int32_t capo = 0;
  const TorsaCore_Param_Value* on = statusCapoOnValue_;
  const TorsaCore_Param_Value* interval = statusCapoIntervalValue_;
  if (on != nullptr && on->type == kQvValueBool && on->value.b != 0 && interval != nullptr &&
      interval->type == kQvValueInt) {
    capo = interval->value.i;
  }
  statusCapo_.store(capo, std::memory_order_relaxed);
  statusTuner_.store(adapter_.IsTunerOn(), std::memory_order_relaxed);
  statusMute_.store(adapter_.IsMuteOn(), std::memory_order_relaxed);
}

int32_t QvPluginProcessor2::GetRealTimeStatus(uint8_t out[kRealTimeStatusBytes]) {
  std::memset(out, 0, kRealTimeStatusBytes);
  const uint32_t since = QvCoreElapsedMs(lastRenderMs_.load(std::memory_order_relaxed), QvCoreNowMs());
  out[0] = since < kRenderAliveMs ? 1 : 0;
  out[1] = midiActivity_.exchange(false, std::memory_order_relaxed) ? 1 : 0;
  out[2] = lastController_.exchange(kMidiUnassigned, std::memory_order_relaxed);

  const int32_t counts[2] = {static_cast<int32_t>(numInputs_), static_cast<int32_t>(numOutputs_)};
  for (uint32_t e = 0; e < kMeterEntries; ++e) {
    uint8_t* entry = out + 4 + e * kMeterEntryBytes;
    if (e >= 2) continue;
    QvMeterLevels levels{counts[e] < 2 ? counts[e] : 2, {-120.0f, -120.0f}, {false, false}};
    if (levels.channels > 0) adapter_.GetMeterLevels(static_cast<int>(e), &levels);
    PutMeterEntry(entry, counts[e], levels);
  }

  PutFloat(out + 116, statusTempo_.load(std::memory_order_relaxed));
  out[120] = statusTempoIsPreset_.load(std::memory_order_relaxed) ? 1 : 0;
  if (statusTuner_.load(std::memory_order_relaxed)) {
    int32_t note = 0;
    int32_t cents = 0;
    const int32_t r = adapter_.SampleTuner(&note, &cents);
    QvByteOrder::StoreU32LE(out + 124, static_cast<uint32_t>(r));
    QvByteOrder::StoreU32LE(out + 128, static_cast<uint32_t>(note));
    QvByteOrder::StoreU32LE(out + 132, static_cast<uint32_t>(cents));
    if (!statusMute_.load(std::memory_order_relaxed)) {
      QvByteOrder::StoreU32LE(out + 136, static_cast<uint32_t>(statusCapo_.load(std::memory_order_relaxed)));
    }
  }
  return 0;
}

void QvPluginProcessor2::PopExternalNotifications(uint8_t out[kNotificationReplyBytes]) {
  std::memset(out, 0, kNotificationReplyBytes);
  QvLockHold hold(notificationLock_);
  int32_t count = notifications_.GetCount();
  if (count > static_cast<int32_t>(kNotificationsPerPop)) count = kNotificationsPerPop;
  uint32_t taken = 0;
  for (int32_t i = 0; i < count; ++i) {
    EXTERNAL_PLUGIN_NOTIFY item{};
    if (!notifications_.Pop(item)) break;
    uint8_t* at = out + 4 + taken * kNotificationBytes;
    QvByteOrder::StoreU32LE(at, static_cast<uint32_t>(item.what));
    QvByteOrder::StoreU32LE(at + 4, static_cast<uint32_t>(item.intParam1));
    QvByteOrder::StoreU32LE(at + 8, static_cast<uint32_t>(item.intParam2));
    QvByteOrder::StoreU32LE(at + 12, static_cast<uint32_t>(item.intParam3));
    ++taken;
  }
  QvByteOrder::StoreU32LE(out, taken);
}
