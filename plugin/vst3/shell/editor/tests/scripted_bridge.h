// A bridge the editor tests script: it records what the editor sets and
// answers the mapping, status and notification requests as told.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "plugin/vst3/shell/processor_bridge.h"

namespace editor_test {

// One direct set, with the value copied so that it can be read after the caller's own is gone.
struct SetCall {
  int32_t id;
  int32_t gesture;
  TorsaCore_Param_Value value;
};

class ScriptedBridge : public QvVarnholtPluginProcessorBridge {
 public:
  // Shared with the test: the bridge itself goes with the editor.
  struct State {
    // Becomes byte 0 of the real-time status; true keeps a drag's middle steps off the direct
    // path.
    bool rendering = true;
    // Returned by each SetParameter after the call is recorded, so refused sets are in the list
    // too.
    int32_t setResult = 0;
    // Core id -> host index; absent ids fail the mapping.
    std::map<int32_t, int32_t> hostIndexOf;
    // Host index -> core id, for HostToPluginParam.
    std::map<int32_t, int32_t> coreIdOf;
    std::vector<SetCall> sets;
    // Works as a queue: an answer takes from the front and removes what it hands over.
    std::vector<EXTERNAL_PLUGIN_NOTIFY> notifications;
    int32_t notificationPolls = 0;
    // Called inside LoadPreset, which lets a test act in the middle of a load; empty means nothing
    // happens.
    std::function<void()> duringLoadPreset;
    bool destroyed = false;
  };

  // The state is borrowed and must outlive the bridge, whose destructor still writes to it.
  explicit ScriptedBridge(State* state) : s_(state) {}
  ~ScriptedBridge() override { s_->destroyed = true; }

  int32_t GetHostParamCount() override { return 0; }
  int32_t GetHostParamInfo(int32_t, QvHostParamInfo*) override { return -3; }
  // Kind 3 is displayed as its float and any other kind through its integer, so kind 2 with -3
  // gives -3.0. An absent id returns -4 and leaves both outputs untouched.
  int32_t PluginToHostParam(int32_t id, TorsaCore_Param_Value value, int32_t* hostIndex, float* display) override {
    const auto found = s_->hostIndexOf.find(id);
    if (found == s_->hostIndexOf.end()) return -4;
    *hostIndex = found->second;
    *display = value.type == 3 ? value.value.f : static_cast<float>(value.value.i);
    return 0;
  }
  int32_t HostToPluginParam(int32_t hostIndex, float display, int32_t* id, TorsaCore_Param_Value* out) override {
    const auto found = s_->coreIdOf.find(hostIndex);
    if (found == s_->coreIdOf.end()) return -4;
    *id = found->second;
    // A mapped value comes back as a float whatever kind was passed in: display 0.75 becomes kind
    // 3 with 0.75.
    out->type = 3;
    out->value.f = display;
    return 0;
  }
  int32_t LoadPreset(const QvString&) override {
    if (s_->duringLoadPreset) s_->duringLoadPreset();
    return 0;
  }
  int32_t SavePreset(const QvString&, const QvString&, int32_t) override { return 0; }
  int32_t GetPresetInfo(QvPresetInfo* out) override {
    *out = QvPresetInfo{};
    return 0;
  }
  int32_t LoadIRFile(int32_t, const QvString&, const QvString&) override { return 0; }
  int32_t GetIRInfo(QvIRInfo*) override { return 0; }
  int32_t GetRealTimeStatus(QvRealTimeStatus* out) override {
    *out = QvRealTimeStatus{};
    out->bytes[0] = s_->rendering ? 1 : 0;
    return 0;
  }
  int32_t GetPluginVersionInfo(QvPluginVersionInfo* out) override {
    *out = QvPluginVersionInfo{0x01000000u, 7, "build 42"};
    return 0;
  }
  int32_t GetHostId(int32_t* out) override {
    *out = 4;
    return 0;
  }
  int32_t SetParameter(int32_t id, const TorsaCore_Param_Value* value, int32_t gesture) override {
    s_->sets.push_back({id, gesture, *value});
    return s_->setResult;
  }
  int32_t GetParameter(int32_t, TorsaCore_Param_Value*) override { return 0; }
  int32_t GetParametersForGroup(int32_t, int32_t, QvParamGroupEntry*, uint32_t*) override { return 0; }
  int32_t GetMIDIAssignsForGroup(int32_t, int32_t, QvParamGroupEntry*, uint32_t*) override { return 0; }
  int32_t GetMIDIAssign(int32_t, uint8_t*) override { return 0; }
  int32_t SetMIDIAssign(int32_t, uint8_t) override { return 0; }
  int32_t BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY*) override { return 0; }
  // Eight at most per answer, oldest first.
  int32_t GetExternalNotifications(QvExternalNotifications* out) override {
    // Requests that find the queue empty count as well, so the number shows when the editor stops
    // asking.
    ++s_->notificationPolls;
    *out = QvExternalNotifications{};
    // With 20 queued, successive answers carry 8, 8 and 4; a further one would carry 0 and still
    // return success.
    while (out->count < kQvExternalNotificationsCapacity && !s_->notifications.empty()) {
      out->items[out->count++] = s_->notifications.front();
      s_->notifications.erase(s_->notifications.begin());
    }
    return 0;
  }

 private:
  State* s_;
};

}  // namespace editor_test
