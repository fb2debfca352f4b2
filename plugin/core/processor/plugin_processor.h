// QvPluginProcessor2: the host-independent heart of one plug-in instance,
// owned by its VST3 or AAX shell. It holds the host parameter table, the two
// preset slots A and B with the parameter dictionary of the current one, the
// processor's own settings, and the user impulse-response loading; every
// engine call goes through the embedded K47CoreAdapter.
//
// Threads: SetupProcessing, Start and Stop take the processor lock
// themselves. Every other operation that reads or changes parameters,
// presets or impulse responses is called with the lock held by the caller
// (the shells hold it around each bridge request and state call). The audio
// thread only tries the lock (TryLock); kind-5 changes come from there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/interface/torsacore.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_queue.h"
#include "foundation/qv_string.h"
#include "foundation/qv_thread_dispatch_queue.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/params/param_def.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/presets/preset_image.h"
#include "plugin/core/presets/state_chunks.h"
#include "plugin/core/processor/deferred_param_changes.h"
#include "plugin/core/processor/external_notification_center.h"
#include "plugin/core/processor/external_plugin_notify.h"
#include "plugin/core/processor/plugin_process_shell.h"
#include "plugin/core/processor/processor_history.h"
#include "plugin/core/processor/undo_history.h"
#include "plugin/core/processor/variant_parameter_mapping.h"

// The processor's own parameter ids: globals (0x1xxxx) and commands and
// state (0x2xxxx).
enum : uint32_t {
  kQvIdAbSelection = 0x1f001,
  kQvIdCleanModifiedA = 0x1f002,
  kQvIdCleanModifiedB = 0x1f003,
  kQvIdLayout = 0x1f200,
  kQvIdLayoutSecond = 0x1f201,
  kQvIdCommandBase = 0x20000,
  kQvIdCopyPreset = 0x20001,
  kQvIdUndoTarget = 0x20002,
  kQvIdRedoTarget = 0x20003,
  kQvIdUndo = 0x20004,
  kQvIdRedo = 0x20005,
  kQvIdTuner = 0x20006,
  kQvIdMute = 0x20007,
  kQvIdTunerReference = 0x20008,
  kQvIdModified = 0x20009,
};

// The kinds of SetParameter: who asks, and what the history makes of it.
enum : int32_t {
  kQvChangeSingle = 0,        // one change with its undo entry
  kQvChangeGestureBegin = 1,  // remembered, not applied
  kQvChangeGestureMove = 2,   // applied, remembered as sent to the host
  kQvChangeGestureEnd = 3,    // not applied; one undo entry from the begin
  kQvChangeNoHistory = 4,     // applied without an undo entry
  kQvChangeFromHost = 5,      // the host's automation or a MIDI controller
  kQvChangeFollowUp = 6,      // the processor's own follow-up, reported to the host
  kQvChangeGroupBegin = 7,
  kQvChangeGroupAdd = 8,
  kQvChangeGroupEnd = 9,
};

class QvPluginProcessor2 : public K47ExternalPluginNotificationCenter::IReceiver {
 public:
  static constexpr uint32_t kNotificationCapacity = 1024;
  static constexpr uint32_t kIRInfoBytes = 2 * QvPresetImageLayout::kIrRecordBytes;
  static constexpr uint32_t kMaxIRPathBytes = 4094;
  // How long the host's echoes of RefreshHostParameters are looked for.
  static constexpr uint32_t kEchoWindowMs = 250;

  // One value of GetParametersForGroup.
  struct GroupValue {
    uint32_t id;
    TorsaCore_Param_Value value;
  };

  // hostId: what the shell made of the host's name (13, 14 and 15 the
  // product's own standalone hosts). shell may be null. Registers with the
  // process's notification center.
  QvPluginProcessor2(uint32_t hostId, IQvPluginProcessShell* shell, uint32_t numInputs, uint32_t numOutputs);
  ~QvPluginProcessor2() override;
  QvPluginProcessor2(const QvPluginProcessor2&) = delete;
  QvPluginProcessor2& operator=(const QvPluginProcessor2&) = delete;

  // Queues a notification from another instance; a full queue drops it.
  void ReceiveExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) override;

  // The process's count of engine users: the first InitLibrary starts the
  // engine library and answers true, the last ExitLibrary shuts it down and
  // answers true; every other call answers false.
  static bool InitLibrary(uint32_t packedModuleVersion);
  static bool ExitLibrary();

  // Takes the lock. Re-applies the current preset when the output count
  // changes (to 1 or 2) or force is set. -> the adapter's result
  int32_t SetupProcessing(float sampleRate, uint32_t maxBlockFrames, uint32_t numInputs, uint32_t numOutputs,
                          bool force);
  // Take the lock. Start -> 0 with an engine instance, else the negative
  // code of its creation (the processor then renders dry).
  int32_t Start();
  int32_t Stop();

  // The processor lock: the shells' blocking hold around requests and
  // state calls, and the audio thread's try.
  void Lock() { lock_.Lock(); }
  bool TryLock() { return lock_.TryLock(); }
  void Unlock() { lock_.Unlock(); }

  // Parameters (see processor_parameters.cpp and processor_host_params.cpp).
  uint32_t GetParameterCount() const { return paramCount_; }
  const QvParamDef* GetParamRow(uint32_t index) const {
    return index < paramCount_ ? &params_[index] : nullptr;
  }
  int32_t GetParameterInfo(uint32_t index, float* displayMin, float* displayMax, float* displayDefault,
                           int32_t* displayKind, int32_t* pluginParamId, QvString* name, QvString* unit,
                           QvString* options, QvParamFormatter* formatter) const;
  int32_t GetParameter(uint32_t id, TorsaCore_Param_Value* out) const;
  int32_t SetParameter(uint32_t id, const TorsaCore_Param_Value* value, int32_t kind);
  int32_t GetParametersForGroup(uint32_t paramClass, uint32_t groupBase, GroupValue* out,
                                uint32_t* inOutCount) const;
  int32_t HostToPluginParam(uint32_t hostIndex, float hostValue, int32_t* pluginParamId,
                            TorsaCore_Param_Value* out) const;
  int32_t PluginToHostParam(uint32_t pluginParamId, const TorsaCore_Param_Value* value, int32_t* hostIndex,
                            float* hostValue) const;
  void RefreshHostParameters();

  // Engine switches. -> 0, a mapped engine error, or -1000007 without an
  // engine instance
  int32_t SetMute(bool on);
  int32_t SetTuner(bool on);
  void SetRunControlInRender(bool on) { adapter_.SetRunControl(on); }

  // Sends a preset to the engine; the current preset's own dictionary, or
  // one made for image. With loadIRs its user impulse responses are loaded
  // again; with notify (and image current) the shell hears of it.
  int32_t ApplyPreset(const QvPresetImage* image, bool loadIRs, bool notify);

  // User impulse responses: channel 0 or 1, relPath relative to the user IR
  // folder. -> 0, -4 for a bad channel or a path that could leave the
  // folder, or the load's failure
  int32_t LoadUserIR(uint32_t channel, const QvString& userFolder, const QvString& relPath, bool fromHistory);
  // The user IR folder, read from the preferences when it is empty.
  const QvString& GetUserIRFolder();
  // The file relPath names in the user IR folder. -> false, out untouched,
  // for a path that is rooted, holds "..", or leads outside the folder
  bool MakeUserIRPath(QvString* out, const QvString& relPath);
  // The current preset's two IR records in their stored form, channel 1 first.
  void GetIRInfo(uint8_t out[kIRInfoBytes]) const;

  void GetVersionInfo(int32_t* packedModuleVersion, char* flag, int32_t* engineResult,
                      char versionText[32]) const;

  // The edit history pushes go to; null puts back the processor's own. Not
  // owned.
  void SetHistory(IQvProcessorHistory* history) { history_ = history != nullptr ? history : &undoHistory_; }

  // What the shells and tests read.
  uint32_t GetHostId() const { return hostId_; }
  uint32_t GetNumInputs() const { return numInputs_; }
  uint32_t GetNumOutputs() const { return numOutputs_; }
  K47CoreAdapter& GetAdapter() { return adapter_; }
  const QvPresetImage& GetPreset(uint32_t slot) const { return slot == 0 ? presetA_ : presetB_; }
  uint32_t GetCurrentSlot() const { return current_ == &presetA_ ? 0 : 1; }
  bool IsModified(uint32_t slot) const { return modified_[slot & 1] != 0; }
  uint32_t GetPackedModuleVersion() const;
  bool TakeBypassEngagePending() { return bypassEngagePending_.exchange(false, std::memory_order_relaxed); }
  bool TakeBypassReleasePending() { return bypassReleasePending_.exchange(false, std::memory_order_relaxed); }
  bool IsEchoWindowOpen() const { return echoWindowOpen_.load(std::memory_order_relaxed); }
  // Whether model or structure changes from the audio thread wait for the
  // worker.
  bool HasDeferredChanges() const { return deferred_.HasPending(); }

  // Flags the shells keep here and read back: an offline render, a
  // controller change that came from the host, the first block after a
  // change.
  std::atomic<bool> offline{false};
  std::atomic<bool> controllerFromHost{false};
  std::atomic<bool> firstBlockAfterChange{false};

 private:
  // The three id spaces of SetParameter.
  int32_t SetGlobalParameter(uint32_t id, const TorsaCore_Param_Value& value, int32_t kind);
  int32_t SetCommandParameter(uint32_t id, const TorsaCore_Param_Value& value, int32_t kind);
  int32_t SetPresetParameter(uint32_t id, const TorsaCore_Param_Value& value, int32_t kind);
  // kind 5's echo rules. -> true when the change is an echo to refuse
  bool RefuseEcho(uint32_t id, const TorsaCore_Param_Value& value);
  // Whether value is, as a host value, the one RefreshHostParameters last
  // reported for id's row.
  bool IsEchoOfReport(uint32_t id, const TorsaCore_Param_Value& value) const;
  void ResetLastSent();
  // Pending-change bookkeeping for the history (kinds 0, 1, 7, 8).
  void RecordPending(uint32_t id, const TorsaCore_Param_Value& value, const TorsaCore_Param_Value& old,
                     int32_t kind);
  // Sends a preset id's value on: structural ids re-apply the preset.
  int32_t ApplyPresetValue(uint32_t id, const TorsaCore_Param_Value& value, TorsaCore_Param_Value* slot,
                           int32_t kind);
  // Reports a successful follow-up change to the host.
  void ReportToHost(uint32_t id, const TorsaCore_Param_Value& value);
  int32_t SwitchPreset(const TorsaCore_Param_Value& value, int32_t kind);
  int32_t CopyPresetSlot(const TorsaCore_Param_Value& value, int32_t kind);

  TorsaCore_Param_Value* FindValue(uint32_t id) const;
  void RebuildDictionary();
  static void BuildDictionary(QvPresetImage& image, QvParamRefDictionary& out);
  void CompleteParamTable();
  void ReadUserIRFolder();

  // The deferred worker: runs for the processor's life on its queue.
  bool StartDeferredWorker();
  static void RunDeferredWorker(QvPluginProcessor2* self, uint32_t, const QvVariant*, QvVariant*);
  void ApplyDeferredChanges();

  uint32_t hostId_;
  IQvPluginProcessShell* shell_;
  uint32_t numInputs_;
  uint32_t numOutputs_;
  QvVariantParameterMapping mapping_;
  K47CoreAdapter adapter_;
  // Recursive: the dispatcher re-enters SetParameter for follow-ups while
  // the caller holds it.
  mutable QvLock lock_;
  uint8_t hostTempoActive_ = 1;
  double hostTempo_ = 0.0;
  uint8_t modified_[2] = {0, 0};
  QvPresetImage presetA_;
  QvPresetImage presetB_;
  QvPresetImage* current_ = &presetA_;
  QvParamRefDictionary dictionary_;

  // The globals block's values.
  TorsaCore_Param_Value masterBypass_{};
  TorsaCore_Param_Value abSelection_{};
  TorsaCore_Param_Value layout_{};
  TorsaCore_Param_Value layoutSecond_{};
  TorsaCore_Param_Value cleanModified_[2] = {};
  char lastPresetPath_[4096] = {};

  // History and the pending change its next push records.
  IQvProcessorHistory* history_ = &undoHistory_;
  int32_t cleanPosition_[2] = {-1, -1};
  TorsaCore_Param_Value pendingOld_{};
  QvEditGroup pendingGroup_;
  QvLinkedChanges pendingLinked_;

  uint32_t lastRenderTime_ = 0;
  QvParamDef* params_ = nullptr;
  uint32_t paramCount_ = 0;
  // What RefreshHostParameters reported for each row, as a host value (NaN:
  // nothing), for telling the host's echoes from its edits.
  std::unique_ptr<float[]> reportedHostValues_;

  QvLock notificationLock_;
  QvQueue<EXTERNAL_PLUGIN_NOTIFY> notifications_;

  // Real-time flags: read and cleared by the audio thread without the lock.
  std::atomic<bool> busyFadeDone_{false};
  std::atomic<uint8_t> lastController_{255};
  std::atomic<bool> midiActivity_{false};
  std::atomic<bool> bypassEngagePending_{false};
  std::atomic<bool> bypassReleasePending_{false};
  std::atomic<bool> echoWindowOpen_{false};
  uint32_t echoDeadline_ = 0;
  int32_t lastSentId_ = -1;
  TorsaCore_Param_Value lastSentValue_{};
  int32_t lastReportedId_ = -1;

  QvString userIRFolder_;

  QvDeferredParamChanges deferred_;
  std::atomic<bool> deferredStop_{false};
  QvThreadDispatchQueue<QvPluginProcessor2> deferredQueue_;

  // ---- Audio entry, host tempo, real-time status, notifications and MIDI
  // learn (processor_audio.cpp, processor_tempo.cpp, processor_status.cpp,
  // midi_learn.cpp) ----
 public:
  static constexpr uint32_t kRealTimeStatusBytes = 140;
  static constexpr uint32_t kNotificationReplyBytes = 132;
  static constexpr uint32_t kNotificationsPerPop = 8;
  static constexpr uint32_t kRenderAliveMs = 50;
  static constexpr uint32_t kMaxMidiAssigns = 256;
  static constexpr uint32_t kMidiControllers = 128;
  static constexpr uint32_t kMidiRowIds = 64;
  static constexpr uint8_t kMidiUnassigned = 255;

  // One learned controller: its byte form is an "AMCP" record.
  struct MidiAssign {
    uint32_t parameterId;
    uint8_t controller;  // 128 and up: not assigned
  };
  struct MidiAssignList {
    uint32_t count = 0;
    MidiAssign items[kMaxMidiAssigns] = {};
  };
  // One record of GetMidiAssignsForGroup.
  struct MidiGroupRecord {
    uint32_t id;
    uint32_t assigned;  // 2: to a controller below 128, else 0
    uint32_t controller;
  };

  // The audio thread, inside the shell's TryLock section (lockBusy false) or
  // after a failed TryLock (lockBusy true). Never waits, allocates nothing;
  // null channel pointers are skipped. -> the adapter's result, 0 for a
  // bypassed copy, -5 for a busy block
  int32_t Render(float** in, float** out, uint32_t frames, bool lockBusy);
  int32_t RenderBusy(float** in, float** out, uint32_t frames);
  // Audio thread, locked, after the block's parameter changes.
  int32_t SetHostTempo(bool valid, double bpm);

  // The editor's poll, without the processor lock: the 140-byte record.
  int32_t GetRealTimeStatus(uint8_t out[kRealTimeStatusBytes]);
  // {uint32 count; up to 8 notifications, oldest first}.
  void PopExternalNotifications(uint8_t out[kNotificationReplyBytes]);

  // MIDI controllers. HandleMidiCC and OnMidiCC run on the audio thread
  // inside TryLock; the rest under the processor lock.
  void RebuildMidiMap();
  bool HandleMidiCC(uint8_t controller, uint8_t value);
  int32_t OnMidiCC(uint32_t controller, uint8_t value, bool keepLastController);
  int32_t OnMidiCCActivity(uint32_t ignored, uint32_t controller, uint8_t value, bool keepLastController);
  int32_t MapMidiValue(uint32_t parameterId, uint8_t value, TorsaCore_Param_Value* out) const;
  int32_t GetMidiAssign(uint32_t parameterId, uint8_t* controller) const;
  int32_t SetMidiAssign(uint32_t parameterId, uint8_t controller);
  int32_t GetMidiAssignsForGroup(uint32_t paramClass, uint32_t groupBase, MidiGroupRecord* out,
                                 uint32_t* inOutCount) const;
  // The whole list, for the host state; setting it rebuilds the map and
  // keeps the last controller values.
  const MidiAssignList& GetMidiAssignList() const { return midiAssigns_; }
  void SetMidiAssignList(const MidiAssignList& list);
  // The parameter ids a controller drives, ended by 0xFFFFFFFF.
  const uint32_t* GetMidiMapRow(uint8_t controller) const { return midiMap_[controller & 0x7f]; }
  // The value last received on controller 0..127; -1 when none came.
  int8_t GetLastMidiValue(uint8_t controller) const {
    return controller < kMidiControllers ? lastMidiValue_[controller] : int8_t{-1};
  }

 private:
  // SetupProcessing's format, kept so that Start can prepare the render
  // path again after a Stop freed it; and the dry copy the bypass
  // crossfade reads when the host renders in place.
  bool PrepareAudioEntry(float sampleRate, uint32_t maxBlockFrames, uint32_t numInputs, uint32_t numOutputs);
  void RestoreRenderPath();
  const QvParamDef* FindParamDef(uint32_t id) const;
  bool MidiValueFor(const QvParamDef& row, uint8_t value, TorsaCore_Param_Value* out) const;

  bool hasSetup_ = false;
  float setupRate_ = 48000.0f;
  uint32_t setupMaxBlock_ = 0;
  uint32_t setupInputs_ = 0;
  uint32_t setupOutputs_ = 0;
  std::unique_ptr<float[]> dryCopy_;
  uint32_t dryCopyFrames_ = 0;
  // The master bypass as the audio thread may read it without the lock;
  // refreshed from the globals on every locked block.
  std::atomic<bool> bypassOn_{false};
  std::atomic<uint32_t> lastRenderMs_{0};
  // What the status record reports of values the lock guards, copied by
  // the audio thread's locked blocks.
  void RefreshStatusSnapshot();
  // The current preset's values the snapshot reads, found again with the
  // dictionary rather than looked up in every block (null when absent).
  void FindStatusValues();
  const TorsaCore_Param_Value* statusPresetTempoValue_ = nullptr;
  const TorsaCore_Param_Value* statusCapoOnValue_ = nullptr;
  const TorsaCore_Param_Value* statusCapoIntervalValue_ = nullptr;
  std::atomic<float> statusTempo_{0.0f};
  std::atomic<bool> statusTempoIsPreset_{false};
  std::atomic<int32_t> statusCapo_{0};
  std::atomic<bool> statusTuner_{false};
  std::atomic<bool> statusMute_{false};

  MidiAssignList midiAssigns_;
  uint32_t midiMap_[kMidiControllers][kMidiRowIds + 1];
  int8_t lastMidiValue_[kMidiControllers];
  // Made before the constructor's body runs, so that the map starts empty
  // and no controller value is known without touching the constructor.
  bool midiMapReady_ = MakeEmptyMidiTables();
  bool MakeEmptyMidiTables();

  // Presets A and B, undo and redo, state and preset files
 public:
  using EditAction = QvEditAction;
  static constexpr uint32_t kPresetInfoBytes = 4240;
  static constexpr uint32_t kGlobalsBytes = 4144;
  static constexpr uint32_t kMidiAssignBytes = 2052;

  // Slot 0 (A) over slot 1 (B) or back, without a history entry. -> -4 for
  // a bad or equal slot, or the current preset as destination
  int32_t CopyPreset(int32_t fromSlot, int32_t toSlot);
  // The current preset's store fields, category, name and the last preset
  // path, for the editor.
  int32_t GetPresetInfo(uint8_t out[kPresetInfoBytes]) const;
  int32_t SetModified(uint8_t modified);
  // -> 0, -4 with nothing to replay, or the replay's failure
  int32_t Undo() { return history_->Undo(); }
  int32_t Redo() { return history_->Redo(); }
  int32_t ClearHistory();
  const QvUndoHistory& GetUndoHistory() const { return undoHistory_; }
  // A replayed change: applied without an entry, and shown to the host.
  int32_t SetParameterFromHistory(uint32_t id, const TorsaCore_Param_Value& value);
  int32_t ReloadIRFromHistory(uint32_t channel, const QvString& relPath);

  // The host state: five chunks, 29,340 bytes. GetState -> 0, -4 for a
  // locked buffer, -2 when it cannot grow
  int32_t GetState(QvBuffer& out);
  // -> the slot B load's result; -4 without a sound module chunk and -425
  // for a state whose A or B chunk holds another variant's image, both
  // with nothing changed
  int32_t SetState(const void* data, uint64_t size);
  // The first chunk of tag whose payload lies inside the data. -> 0, or -4
  // (a null argument, no data, no such chunk)
  static int32_t FindStateChunk(uint32_t tag, const void* data, uint64_t size, const void** payload,
                                QvStateChunkHeader* header);
  int32_t LoadStateChunkPreset(uint32_t slot, const void* data, uint64_t size);
  // An image in its byte form into slot 0 (A), 1 (B) or, for any other, the
  // current preset; brought up to date on the way. -> -4, -425 for another
  // size, version or variant, or the apply's result
  int32_t LoadPresetImage(const uint8_t* image, uint64_t size, bool apply, int32_t slot);
  int32_t LoadPresetFromBuffer(const QvBuffer& data);
  int32_t LoadPresetFile(const char* path);
  int32_t SavePresetFile(const char* path, const char* name, uint8_t category);
  int32_t SavePresetToTradewellBuffer(QvBuffer& out) const;
  void SetIRRecordStoreInfo(const QvVariant& info, uint32_t channel, QvPresetImage& image) const;
  // One "ADCP" (slot 0) or "BDCP" (slot 1) chunk appended to out. -> false
  // when out cannot take it
  bool BuildPresetChunk(uint32_t slot, QvBuffer& out) const;
  const char* GetLastPresetPath() const { return lastPresetPath_; }
  // The MIDI assignment list in its "AMCP" byte form, and back: a count
  // above 256 is refused (false) and the list stays as it was.
  void WriteMidiAssignments(uint8_t out[kMidiAssignBytes]) const;
  bool ReadMidiAssignments(const uint8_t in[kMidiAssignBytes]);

 private:
  // The processor's side of the history's replays.
  class HistoryReplay final : public IQvHistoryReplay {
   public:
    explicit HistoryReplay(QvPluginProcessor2& processor) : processor_(processor) {}
    int32_t ReplayUndo(const QvEditAction& entry) override { return processor_.ReplayUndo(entry); }
    int32_t ReplayRedo(const QvEditAction& entry) override { return processor_.ReplayRedo(entry); }
    void HistoryCommitted(const QvEditAction& entry, int32_t position) override {
      processor_.HistoryCommitted(entry, position);
    }
    void HistoryUndone(const QvEditAction& entry, int32_t position) override {
      processor_.HistoryUndone(entry, position);
    }

   private:
    QvPluginProcessor2& processor_;
  };
  int32_t ReplayUndo(const QvEditAction& entry);
  int32_t ReplayRedo(const QvEditAction& entry);
  int32_t UndoAmplifierType(const QvEditAction& entry);
  void HistoryCommitted(const QvEditAction& entry, int32_t position);
  void HistoryUndone(const QvEditAction& entry, int32_t position);
  void WriteGlobals(uint8_t out[kGlobalsBytes]) const;
  void ReadGlobals(const uint8_t in[kGlobalsBytes]);
  QvPresetImage* SlotImage(int32_t slot) { return slot == 0 ? &presetA_ : slot == 1 ? &presetB_ : current_; }

  HistoryReplay historyReplay_{*this};
  QvUndoHistory undoHistory_{historyReplay_};
};

// The bypass crossfade: from fades out as 1 - sqrt(t) while to fades in as
// sqrt(t), frame by frame over the block; one output gets the mean of the
// two sides. out may be from or to. Nothing happens for a count of 0.
void QvSqrtCrossfade(float** from, uint32_t fromCount, float** to, uint32_t toCount, float** out,
                     uint32_t outCount, uint32_t frames);
