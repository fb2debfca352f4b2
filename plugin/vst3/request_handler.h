// The processor component's side of the bridge: it takes the editor's
// requests from the component's notify, performs each one on the processor
// and answers it with one "Notify_MessageResponse".
//
// Every attribute is checked for its exact size; one of any other size
// counts as missing, and a text is read only when its blob holds its NUL.
// A missing int32 reads as -1, a missing parameter value as float 0, unless
// a request says otherwise. Without a processor every request that needs
// one answers QvBridgeResult::kNotDelivered; the host parameter count, the
// host id and the host version need none.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "platform/vst3/connection_point.h"
#include "plugin/vst3/message_endpoint.h"
#include "plugin/vst3/shell/request_processor.h"

class QvVarnholtRequestHandler {
 public:
  // component: the half that owns the handler (not owned), which makes the
  // answers and sends them to its peer. hostParamCount: the variant's N.
  QvVarnholtRequestHandler(IQvMessageEndpoint* component, int32_t hostParamCount);
  QvVarnholtRequestHandler(const QvVarnholtRequestHandler&) = delete;
  QvVarnholtRequestHandler& operator=(const QvVarnholtRequestHandler&) = delete;

  // The processor requests go to (not owned): null before the component is
  // initialised and after it is terminated.
  void SetProcessor(IQvRequestProcessor* processor) { processor_ = processor; }
  // What initialize learned of the host; the version is empty for every host
  // but the product's own standalones.
  void SetHostIdentity(int32_t hostId, const QvString& hostVersion);
  // The process-wide packed module version the plug-in version record reports.
  void SetModuleVersion(uint32_t packedVersion) { moduleVersion_ = packedVersion; }

  // -> false when the message is none of the bridge's requests: the
  // component hands it to its base. Otherwise *answer is what notify
  // returns: kInvalidArgument for a null message or a request without an
  // attribute list (nothing is answered), kResultOk once it is answered.
  bool Notify(Steinberg::Vst::IMessage* message, Steinberg::tresult* answer);

  // Answers request with result, and data only when result >= 0 and there
  // is some. Nothing is sent when no message can be made.
  void SendResponse(Steinberg::Vst::IMessage* request, int32_t result, const void* data, uint32_t size);

 private:
  using Attributes = Steinberg::Vst::IAttributeList;
  using Handler = void (QvVarnholtRequestHandler::*)(Steinberg::Vst::IMessage*, Attributes*);
  struct Route {
    const char* id;
    bool needsProcessor;
    bool locksProcessor;
    Handler handle;
  };
  static const Route kRoutes[];

  void HostParamCount(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void HostParamInfo(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void HostToPluginParam(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void PluginToHostParam(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void SetParameter(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void GetParameter(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void ParametersForGroup(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void MIDIAssignsForGroup(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void GroupQuery(Steinberg::Vst::IMessage* request, Attributes* attributes, bool midiForm);
  void GetMIDIAssign(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void SetMIDIAssign(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void LoadPreset(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void SavePreset(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void HostId(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void HostVersion(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void PresetInfo(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void IRInfo(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void PluginVersionInfo(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void RealTimeStatus(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void LoadIRFile(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void BroadcastExternalNotification(Steinberg::Vst::IMessage* request, Attributes* attributes);
  void ExternalNotifications(Steinberg::Vst::IMessage* request, Attributes* attributes);

  IQvMessageEndpoint* component_;
  const int32_t hostParamCount_;
  IQvRequestProcessor* processor_ = nullptr;
  int32_t hostId_ = 0;
  QvString hostVersion_;
  uint32_t moduleVersion_ = 0;
};
