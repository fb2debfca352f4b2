// The editor's bridge in the VST3 module: every operation becomes a message
// the edit controller sends to the processor component, and the caller waits
// for the "Notify_MessageResponse" that carries the same token id.
//
// One request at a time goes out per bridge: the request turn is a
// semaphore of one. Wait operations queue for it; try operations give up at
// once with QvBridgeResult::kBusy. Each request gets a fresh token id, so an
// answer that comes after its request gave up finds no one waiting for it
// and is dropped, rather than completing whichever request comes next.
//
// Requests come from the host's UI thread and sometimes from worker threads;
// responses may arrive on any thread, usually inside the request's own
// notify call. HandleMessageResponse takes only the token lock.
#pragma once

#include <cstdint>

#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_semaphore.h"
#include "platform/vst3/connection_point.h"
#include "platform/vst3/interface_ptr.h"
#include "plugin/vst3/message_endpoint.h"
#include "plugin/vst3/shell/processor_bridge.h"

class QvVarnholtPluginProcessorBridgeVST : public QvVarnholtPluginProcessorBridge {
 public:
  // How long a request waits for its response, by default.
  static constexpr int32_t kResponseWaitMs = 2000;
  // Turn waits for SendRequest: without limit, or not at all.
  static constexpr int32_t kWaitForTurn = -1;
  static constexpr int32_t kTryForTurn = 0;

  // owner: the edit controller that made the bridge (not owned); it makes
  // the messages and knows the peer.
  explicit QvVarnholtPluginProcessorBridgeVST(IQvMessageEndpoint* owner,
                                              int32_t responseWaitMs = kResponseWaitMs);
  ~QvVarnholtPluginProcessorBridgeVST() override;
  QvVarnholtPluginProcessorBridgeVST(const QvVarnholtPluginProcessorBridgeVST&) = delete;
  QvVarnholtPluginProcessorBridgeVST& operator=(const QvVarnholtPluginProcessorBridgeVST&) = delete;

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

  // Sends message to the peer in the request turn (waiting turnWaitMs for it,
  // kWaitForTurn or kTryForTurn) and waits for its response. When a buffer is
  // given it is zeroed first, and filled with the reply's size bytes only on
  // success. -> the response's result, or a QvBridgeResult code
  int32_t SendRequest(Steinberg::Vst::IMessage* message, uint8_t* buffer, uint32_t size, int32_t turnWaitMs);

  // The controller's notify hands each "Notify_MessageResponse" here, on any
  // thread. Answers without a token id of 4 bytes, or for no waiting
  // request, are ignored.
  void HandleMessageResponse(Steinberg::Vst::IMessage* message);

  // How many tokens the bridge has made: the most requests that were ever in
  // flight at once.
  int32_t GetTokenCount() const;

 private:
  struct MsgToken {
    int32_t id = 0;
    QvEvent event;
    int32_t result = -1;
    uint8_t* buffer = nullptr;
    uint32_t capacity = 0;
    uint32_t expected = 0;  // the reply size the current request expects
    bool answered = false;  // the first answer counts; repeats are dropped
    MsgToken* next = nullptr;
  };

  MsgToken* AcquireToken(uint32_t size);
  void ReleaseToken(MsgToken* token);
  static void DestroyToken(MsgToken* token);
  // A new message with the id; empty when the owner makes none.
  Steinberg::InterfacePtr<Steinberg::Vst::IMessage> NewRequest(const char* id);
  int32_t GroupQuery(const char* id, int32_t paramClass, int32_t group, QvParamGroupEntry* entries,
                     uint32_t* count);

  IQvMessageEndpoint* owner_;
  const int32_t responseWaitMs_;
  int32_t nextTokenId_ = 1;
  MsgToken* pending_ = nullptr;
  MsgToken* free_ = nullptr;
  int32_t tokenCount_ = 0;
  mutable QvLock lock_;
  QvSemaphore turn_;
  bool haveTurn_;
};
