// K47RecordingBridge: the processor as the view tests see it. Parameters
// live in an in-memory store filled from the variant's defaults (an id the
// defaults lack answers its descriptor's default once read); every set,
// read and group request is written down, and a set is checked against the
// parameter's descriptor: an id without one, a value of another kind or a
// float outside its range is refused and noted among the faults. The
// impulse-response records, the real-time status, MIDI assignments and
// notifications from other instances are what the test puts there.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plugin/core/params/param_def.h"
#include "plugin/vst3/shell/processor_bridge.h"

struct K47BridgeSet {
  int32_t id;
  TorsaCore_Param_Value value;
  int32_t gesture;
  int32_t result;
};

struct K47BridgeGroupRequest {
  int32_t paramClass;
  int32_t group;
  uint32_t capacity;  // the places the caller offered
  bool midiAssigns;   // GetMIDIAssignsForGroup
};

class K47RecordingBridge : public QvVarnholtPluginProcessorBridge {
 public:
  // What a refused set answers.
  static constexpr int32_t kRefusal = -1;

  K47RecordingBridge();

  // ---- The store ----
  bool HasValue(int32_t id) const { return store_.count(id) != 0; }
  // The stored value; kind 0 when the id is not stored.
  TorsaCore_Param_Value Value(int32_t id) const;
  // Stores without recording, as a host or the engine would change it.
  void SetValue(int32_t id, const TorsaCore_Param_Value& value) { store_[id] = value; }
  // Sets of id answer kRefusal (the value stays) until allowed again.
  void Refuse(int32_t id, bool refuse = true);

  // ---- What the editor asked, oldest first ----
  const std::vector<K47BridgeSet>& Sets() const { return sets_; }
  // The sets of one id, with their gestures.
  std::vector<K47BridgeSet> SetsOf(int32_t id) const;
  // Single reads (GetParameter), by id.
  const std::vector<int32_t>& Reads() const { return reads_; }
  const std::vector<K47BridgeGroupRequest>& GroupRequests() const { return groupRequests_; }
  const std::vector<EXTERNAL_PLUGIN_NOTIFY>& Broadcasts() const { return broadcasts_; }
  const std::vector<std::pair<int32_t, uint8_t>>& MidiAssignSets() const { return midiAssignSets_; }
  // Sets that broke the descriptors, one line each.
  const std::vector<std::string>& Faults() const { return faults_; }
  int32_t StatusReads() const { return statusReads_; }
  // Forgets every record (not the store).
  void ClearRecords();

  // ---- Answers the test gives ----
  QvIRInfo& IRInfo() { return irInfo_; }
  // The slot's load status (the record's first word, negative for a
  // failed load).
  void SetIRLoadStatus(int32_t slot, int32_t status);
  QvRealTimeStatus& Status() { return status_; }
  void SetRendering(bool rendering) { status_.bytes[0] = rendering ? 1 : 0; }
  void SetChannelCounts(uint32_t inputs, uint32_t outputs);
  // The levels of both channels of the input or output meter entry, in dB,
  // neither clipping.
  void SetMeterLevels(bool output, float leftDb, float rightDb);
  // A MIDI controller message arrived: the next status read reports it
  // once, as the processor does.
  void ArriveMidiController(uint8_t controller);
  // "Try" operations answer kBusy while busy.
  void SetBusy(bool busy) { busy_ = busy; }
  void SetMidiAssign(int32_t id, uint8_t controller) { midiAssigns_[id] = controller; }
  // Waits for the next GetExternalNotifications.
  void QueueNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) {
    notifications_.push_back(notification);
  }
  void SetPresetInfo(const QvPresetInfo& info) { presetInfo_ = info; }
  // The host id and version text the processor read from its host (0 and
  // none at first, as in a host it does not know).
  void SetHost(int32_t id, const char* version) {
    hostId_ = id;
    hostVersion_ = version;
  }

  // ---- The bridge ----
  int32_t GetHostParamCount() override;
  int32_t GetHostParamInfo(int32_t hostIndex, QvHostParamInfo* out) override;
  int32_t PluginToHostParam(int32_t pluginParamId, TorsaCore_Param_Value value, int32_t* hostIndex,
                            float* displayValue) override;
  int32_t HostToPluginParam(int32_t hostIndex, float displayValue, int32_t* pluginParamId,
                            TorsaCore_Param_Value* out) override;
  int32_t LoadPreset(const QvString& path) override;
  int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) override;
  int32_t GetPresetInfo(QvPresetInfo* out) override;
  int32_t LoadIRFile(int32_t channel, const QvString& relPath, const QvString& userFolder) override;
  int32_t GetIRInfo(QvIRInfo* out) override;
  int32_t GetRealTimeStatus(QvRealTimeStatus* out) override;
  int32_t GetPluginVersionInfo(QvPluginVersionInfo* out) override;
  int32_t GetHostId(int32_t* out) override;
  int32_t GetHostVersion(QvString& out) override;
  int32_t SetParameter(int32_t pluginParamId, const TorsaCore_Param_Value* value, int32_t gesture) override;
  int32_t GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* out) override;
  int32_t GetParametersForGroup(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                uint32_t* count) override;
  int32_t GetMIDIAssignsForGroup(int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                                 uint32_t* count) override;
  int32_t GetMIDIAssign(int32_t pluginParamId, uint8_t* cc) override;
  int32_t SetMIDIAssign(int32_t pluginParamId, uint8_t cc) override;
  int32_t BroadcastExternalNotification(const EXTERNAL_PLUGIN_NOTIFY* notification) override;
  int32_t GetExternalNotifications(QvExternalNotifications* out) override;

  // The loaded presets and impulse responses, oldest first.
  const std::vector<std::string>& LoadedPresets() const { return loadedPresets_; }
  const std::vector<std::string>& LoadedIRFiles() const { return loadedIRFiles_; }
  // The user folder each LoadIRFile named, beside LoadedIRFiles.
  const std::vector<std::string>& LoadedIRFolders() const { return loadedIRFolders_; }
  // What LoadIRFile answers from now on (0 at first); a refusal still
  // writes the call down.
  void SetIRLoadAnswer(int32_t answer) { irLoadAnswer_ = answer; }

 private:
  // The value a read of id gives (the store, else the descriptor's
  // default, which is then stored); false for an id with neither.
  bool Read(int32_t id, TorsaCore_Param_Value* out);
  // "" when the set is one the processor takes, else why not.
  std::string Check(int32_t id, const TorsaCore_Param_Value& value) const;
  int32_t GroupAnswer(int32_t paramClass, int32_t group, QvParamGroupEntry* entries, uint32_t* count,
                      bool midi);

  std::map<int32_t, TorsaCore_Param_Value> store_;
  std::set<int32_t> refused_;
  std::vector<QvParamDef> rows_;
  std::vector<K47BridgeSet> sets_;
  std::vector<int32_t> reads_;
  std::vector<K47BridgeGroupRequest> groupRequests_;
  std::vector<EXTERNAL_PLUGIN_NOTIFY> broadcasts_;
  std::vector<std::pair<int32_t, uint8_t>> midiAssignSets_;
  std::vector<std::string> faults_;
  std::vector<std::string> loadedPresets_;
  std::vector<std::string> loadedIRFiles_;
  std::vector<std::string> loadedIRFolders_;
  int32_t irLoadAnswer_ = 0;
  std::map<int32_t, uint8_t> midiAssigns_;
  std::vector<EXTERNAL_PLUGIN_NOTIFY> notifications_;
  QvIRInfo irInfo_{};
  QvRealTimeStatus status_{};
  QvPresetInfo presetInfo_{};
  bool busy_ = false;
  int32_t statusReads_ = 0;
  int32_t hostId_ = 0;
  QvString hostVersion_;
};
