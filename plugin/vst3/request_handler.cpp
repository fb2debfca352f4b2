/*
 * Answers the bridge requests that reach the component through its notify. Notify looks a
 * message's id up in one route table, which also says whether the request needs a processor and
 * whether the processor is locked while its handler runs. A handler reads its attributes, calls
 * the processor or the stored host data, writes a fixed-size byte record where there is one to
 * return, and ends in SendResponse, which hands the answer straight to the component's peer. A
 * request is thus answered before Notify returns. SetProcessor, SetHostIdentity and
 * SetModuleVersion supply the state the handlers read.
 */
#include "plugin/vst3/request_handler.h"

#include <cstring>

#include "engine/interface/torsacore.h"
#include "platform/vst3/interface_ptr.h"
#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/host_param_info.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_group_reply.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/processor_requests.h"
#include "plugin/vst3/shell/small_replies.h"

using Steinberg::InterfacePtr;
using Steinberg::tresult;
using Steinberg::Vst::IAttributeList;
using Steinberg::Vst::IConnectionPoint;
using Steinberg::Vst::IMessage;
namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
namespace Result = QvBridgeResult;
namespace Size = QvBridgeSize;

namespace {

// The fallback stands in for an attribute the reader refuses. Callers that pass -1 use it as their
// mark for "missing", so a genuine -1 from the requester is treated in the same way.
int32_t Int32Or(IAttributeList* attributes, const char* id, int32_t missing) {
  int32_t value = 0;
  return QvMessageAttr::GetInt32(attributes, id, &value) ? value : missing;
}

// A missing value cannot be told from a float 0 that was sent, so a caller that must refuse such a
// request has to check for the attribute itself.
TorsaCore_Param_Value ValueOrFloatZero(IAttributeList* attributes, const char* id) {
  TorsaCore_Param_Value value{};
  return QvMessageAttr::GetParamValue(attributes, id, &value) ? value : QvParamFloat(0.0f);
}

// The terminator goes to field[n], so n has to stay below size: a 32-byte field holds at most 31
// bytes of text. With nothing to copy, the field becomes an empty string.
void CopyText(char* field, uint32_t size, const char* text) {
  const uint32_t n = QvLe::FittingTextBytes(text, size);
  if (n > 0) std::memcpy(field, text, n);
  field[n] = 0;
}

}  // namespace

// Handlers use processor_ without a null test and rely on needsProcessor for it. A row that sets
// locksProcessor must set needsProcessor too, since Notify calls the lock through the same
// pointer. The first row whose id matches wins, so a second row with the same id would never run.
const QvVarnholtRequestHandler::Route QvVarnholtRequestHandler::kRoutes[] = {
    {Msg::kHostParamCount, false, false, &QvVarnholtRequestHandler::HostParamCount},
    {Msg::kHostParamInfo, true, false, &QvVarnholtRequestHandler::HostParamInfo},
    {Msg::kHostToPluginParam, true, false, &QvVarnholtRequestHandler::HostToPluginParam},
    {Msg::kPluginToHostParam, true, false, &QvVarnholtRequestHandler::PluginToHostParam},
    {Msg::kSetParameter, true, true, &QvVarnholtRequestHandler::SetParameter},
    {Msg::kGetParameter, true, true, &QvVarnholtRequestHandler::GetParameter},
    {Msg::kGetParametersForGroup, true, true, &QvVarnholtRequestHandler::ParametersForGroup},
    {Msg::kMIDIAssignsForGroup, true, true, &QvVarnholtRequestHandler::MIDIAssignsForGroup},
    {Msg::kGetMIDIAssign, true, true, &QvVarnholtRequestHandler::GetMIDIAssign},
    {Msg::kSetMIDIAssign, true, true, &QvVarnholtRequestHandler::SetMIDIAssign},
    {Msg::kLoadPreset, true, true, &QvVarnholtRequestHandler::LoadPreset},
    {Msg::kSavePreset, true, true, &QvVarnholtRequestHandler::SavePreset},
    {Msg::kHostId, false, false, &QvVarnholtRequestHandler::HostId},
    {Msg::kHostVersion, false, false, &QvVarnholtRequestHandler::HostVersion},
    {Msg::kPresetInfo, true, true, &QvVarnholtRequestHandler::PresetInfo},
    {Msg::kIRInfo, true, true, &QvVarnholtRequestHandler::IRInfo},
    {Msg::kPluginVersionInfo, true, false, &QvVarnholtRequestHandler::PluginVersionInfo},
    {Msg::kRealTimeStatus, true, false, &QvVarnholtRequestHandler::RealTimeStatus},
    {Msg::kLoadIRFile, true, true, &QvVarnholtRequestHandler::LoadIRFile},
    {Msg::kBroadcastExternalNotification, true, false,
     &QvVarnholtRequestHandler::BroadcastExternalNotification},
    {Msg::kExternalNotifications, true, false, &QvVarnholtRequestHandler::ExternalNotifications},
};

QvVarnholtRequestHandler::QvVarnholtRequestHandler(IQvMessageEndpoint* component, int32_t hostParamCount)
    : component_(component), hostParamCount_(hostParamCount) {}

// Only stores the values; the HostId and HostVersion replies read them later. Until this has run,
// HostId answers 0.
void QvVarnholtRequestHandler::SetHostIdentity(int32_t hostId, const QvString& hostVersion) {
  hostId_ = hostId;
  hostVersion_ = hostVersion;
}

// A true return means that the message was dealt with and *answer is set; on false *answer is left
// untouched. The request's own success or failure travels in the response's result attribute, so
// *answer is kResultOk even when the processor refused the request.
bool QvVarnholtRequestHandler::Notify(IMessage* message, tresult* answer) {
  if (message == nullptr) {
    *answer = Steinberg::kInvalidArgument;
    return true;
  }
  const char* id = message->getMessageID();
  if (id == nullptr) return false;
  for (const Route& route : kRoutes) {
    if (std::strcmp(id, route.id) != 0) continue;
    IAttributeList* attributes = message->getAttributes();
    if (attributes == nullptr) {
      *answer = Steinberg::kInvalidArgument;
      return true;
    }
    // Tested before the lock, which would otherwise be called through a null pointer. The
    // requester still gets an answer here and need not wait for one.
    if (route.needsProcessor && processor_ == nullptr) {
      SendResponse(message, Result::kNotDelivered, nullptr, 0);
    } else if (route.locksProcessor) {
      // Lock and unlock are paired here so that handlers can return early without releasing
      // anything. The handler sends its response before it returns, so the peer's notify runs
      // while the lock is still held; code reached from there must not count on the lock being
      // free.
      processor_->LockForRequest();
      (this->*route.handle)(message, attributes);
      processor_->UnlockAfterRequest();
    } else {
      (this->*route.handle)(message, attributes);
    }
    *answer = Steinberg::kResultOk;
    return true;
  }
  return false;
}

// Common exit of every handler. The answer carries the request's token, by which the requester can
// match the two, then the result, then the data if there is any. Without a component, a message or
// an attribute list it returns silently, and without a peer the finished message is dropped.
void QvVarnholtRequestHandler::SendResponse(IMessage* request, int32_t result, const void* data,
                                            uint32_t size) {
  if (component_ == nullptr) return;
  // The pointer takes over the reference that came with the new message and releases it on every
  // return path, after the peer's notify has come back.
  auto response = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  if (!response) return;
  response->setMessageID(Msg::kMessageResponse);
  IAttributeList* attributes = response->getAttributes();
  if (attributes == nullptr) return;
  // A null request is allowed: its token is then sent as -1, as for a request that carried none.
  IAttributeList* asked = request != nullptr ? request->getAttributes() : nullptr;
  QvMessageAttr::SetInt32(attributes, Attr::kMessageID, Int32Or(asked, Attr::kMessageID, -1));
  QvMessageAttr::SetInt32(attributes, Attr::kResult, result);
  // Handlers may pass their record whatever the result. If GetParameter's processor call gives -4,
  // for example, the bytes are still handed over here, but only the token and the -4 are sent.
  if (result >= 0 && data != nullptr && size > 0)
    QvMessageAttr::SetBytes(attributes, Attr::kResponseData, data, size);
  IConnectionPoint* peer = component_->GetPeer();
  if (peer != nullptr) peer->notify(response.get());
}

// Needs no processor: the count was fixed when the handler was constructed.
void QvVarnholtRequestHandler::HostParamCount(IMessage* request, IAttributeList*) {
  uint8_t reply[kQvHostParamCountBytes];
  QvLe::PutI32(reply, hostParamCount_);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

// Without an index the request is answered at once as a bad argument: left
// unanswered, its requester would wait out its whole time-out.
void QvVarnholtRequestHandler::HostParamInfo(IMessage* request, IAttributeList* attributes) {
  int32_t index = -1;
  QvHostParamRow row;
  // The tests run from left to right, so the processor is asked only for an index from 0 to
  // hostParamCount_ - 1. With a count of 10, index 9 is looked up and 10 is refused. The row is
  // read further down only because the lookup succeeded.
  if (!QvMessageAttr::GetInt32(attributes, Attr::kHostIndex, &index) || index < 0 ||
      index >= hostParamCount_ || !processor_->GetHostParamRow(index, &row)) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  QvHostParamInfo info{};
  CopyText(info.name, sizeof info.name, row.name);
  CopyText(info.unit, sizeof info.unit, row.unit);
  CopyText(info.options, sizeof info.options, row.options);
  // The range and style are derived from the row, while the default value below is converted by
  // the processor from the plug-in's form to the host's.
  const QvHostDisplayRange range = QvGetHostDisplayRange(row);
  info.lo = range.lo;
  info.hi = range.hi;
  info.style = range.style;
  info.defaultValue = processor_->ParamValueToHostValue(row, row.defaultValue);
  info.paramId = row.id;
  info.formatter = row.formatter;
  uint8_t reply[kQvHostParamInfoBytes];
  QvWriteHostParamInfo(info, reply);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

// Turns a host index and display value into a parameter id and value. A missing index goes on as
// -1, so that the processor decides the result instead of this method.
void QvVarnholtRequestHandler::HostToPluginParam(IMessage* request, IAttributeList* attributes) {
  float display = 0.0f;
  // Set again on failure, so that the outcome does not depend on what a failed read left in
  // display.
  if (!QvMessageAttr::GetFloat32(attributes, Attr::kHostParamValue, &display)) display = 0.0f;
  // Starts as "no parameter", id -1 with float 0, so the record has defined contents even if the
  // processor fills in nothing.
  QvHostToPluginReply reply{-1, QvParamFloat(0.0f)};
  const int32_t result = processor_->HostToPluginParam(Int32Or(attributes, Attr::kHostIndex, -1), display,
                                                       &reply.paramId, &reply.value);
  uint8_t bytes[kQvHostToPluginReplyBytes];
  QvWriteHostToPluginReply(reply, bytes);
  SendResponse(request, result, bytes, sizeof bytes);
}

// The reverse of HostToPluginParam, with the same handling of missing input: id -1 and float 0 are
// passed on and the processor's result is returned.
void QvVarnholtRequestHandler::PluginToHostParam(IMessage* request, IAttributeList* attributes) {
  QvPluginToHostReply reply{-1, 0.0f};
  const int32_t result = processor_->PluginToHostParam(Int32Or(attributes, Attr::kPluginParamId, -1),
                                                       ValueOrFloatZero(attributes, Attr::kPluginParamValue),
                                                       &reply.hostIndex, &reply.displayValue);
  uint8_t bytes[kQvPluginToHostReplyBytes];
  QvWritePluginToHostReply(reply, bytes);
  SendResponse(request, result, bytes, sizeof bytes);
}

// Only a missing id is refused here; other negative ids reach the processor. A missing value is
// set as float 0 and a missing gesture counts as 0, a single change.
void QvVarnholtRequestHandler::SetParameter(IMessage* request, IAttributeList* attributes) {
  const int32_t id = Int32Or(attributes, Attr::kPluginParamId, -1);
  if (id == -1) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  const int32_t result = processor_->SetParameter(id, ValueOrFloatZero(attributes, Attr::kPluginParamValue),
                                                  Int32Or(attributes, Attr::kGesture, 0));
  SendResponse(request, result, nullptr, 0);
}

// A missing id answers kNotDelivered, where SetParameter answers kBadArgument. The value is
// written to bytes even on failure, but SendResponse leaves it out when the result is negative.
void QvVarnholtRequestHandler::GetParameter(IMessage* request, IAttributeList* attributes) {
  const int32_t id = Int32Or(attributes, Attr::kPluginParamId, -1);
  if (id == -1) {
    SendResponse(request, Result::kNotDelivered, nullptr, 0);
    return;
  }
  TorsaCore_Param_Value value{};
  const int32_t result = processor_->GetParameter(id, &value);
  uint8_t bytes[kQvParamValueReplyBytes];
  QvWriteParamValueBytes(value, bytes);
  SendResponse(request, result, bytes, sizeof bytes);
}

void QvVarnholtRequestHandler::ParametersForGroup(IMessage* request, IAttributeList* attributes) {
  GroupQuery(request, attributes, false);
}

void QvVarnholtRequestHandler::MIDIAssignsForGroup(IMessage* request, IAttributeList* attributes) {
  GroupQuery(request, attributes, true);
}

// Shared by both group requests, which differ only in midiForm. A missing class or group goes on
// as -1, and a negative size from the fill is answered as a bad argument.
void QvVarnholtRequestHandler::GroupQuery(IMessage* request, IAttributeList* attributes, bool midiForm) {
  QvParamGroupReply reply{};
  reply.paramClass = Int32Or(attributes, Attr::kPluginParamClass, -1);
  reply.group = Int32Or(attributes, Attr::kPluginParamGroup, -1);
  const int32_t size = QvFillParamGroup(*processor_, reply.paramClass, reply.group, midiForm, reply.entries,
                                        kQvParamGroupCapacity);
  if (size < 0) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  // The fill may report more entries than the array holds, so count is cut to the capacity: if
  // that were 64, a size of 70 would give 64. The cast to unsigned relies on negative sizes having
  // returned above. The record is sent at its full size, whatever the count.
  reply.count = static_cast<uint32_t>(size) < kQvParamGroupCapacity ? static_cast<uint32_t>(size)
                                                                    : kQvParamGroupCapacity;
  uint8_t bytes[kQvParamGroupReplyBytes];
  QvWriteParamGroupReply(reply, bytes);
  SendResponse(request, Result::kOk, bytes, sizeof bytes);
}

void QvVarnholtRequestHandler::GetMIDIAssign(IMessage* request, IAttributeList* attributes) {
  const int32_t id = Int32Or(attributes, Attr::kPluginParamId, -1);
  if (id == -1) {
    SendResponse(request, Result::kNotDelivered, nullptr, 0);
    return;
  }
  // The answer is a single byte and the result is kOk for any id that was sent.
  const uint8_t reply = QvAssignedController(*processor_, static_cast<uint32_t>(id));
  SendResponse(request, Result::kOk, &reply, sizeof reply);
}

void QvVarnholtRequestHandler::SetMIDIAssign(IMessage* request, IAttributeList* attributes) {
  const int32_t id = Int32Or(attributes, Attr::kPluginParamId, -1);
  if (id == -1) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  uint8_t controller = kQvNoController;
  // A missing controller does not refuse the request: it goes on as kQvNoController.
  if (!QvMessageAttr::GetUInt8(attributes, Attr::kMidiCC, &controller)) controller = kQvNoController;
  SendResponse(request, QvAssignMidiController(*processor_, id, controller), nullptr, 0);
}

void QvVarnholtRequestHandler::LoadPreset(IMessage* request, IAttributeList* attributes) {
  QvString path;
  if (!QvMessageAttr::GetText(attributes, Attr::kPath, Size::kMaxText, &path)) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  // The processor's result is passed back unchanged, so its own negative codes reach the
  // requester.
  SendResponse(request, processor_->LoadPresetFile(path), nullptr, 0);
}

void QvVarnholtRequestHandler::SavePreset(IMessage* request, IAttributeList* attributes) {
  QvString path;
  QvString name;
  Steinberg::int64 category = -1;
  // Read directly because the category is an integer attribute and not a byte blob. The range is
  // checked on the 64-bit value before the later cast: 4294967296 would otherwise be cut to 0 and
  // pass as a real category. Here it becomes -1 and is refused below, as a category sent as -1 is.
  if (attributes->getInt(Attr::kCategory, category) != Steinberg::kResultOk || category < INT32_MIN ||
      category > INT32_MAX) {
    category = -1;
  }
  if (!QvMessageAttr::GetText(attributes, Attr::kPath, Size::kMaxText, &path) ||
      !QvMessageAttr::GetText(attributes, Attr::kName, Size::kMaxText, &name) || category == -1) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  SendResponse(request, processor_->SavePresetFile(path, name, static_cast<int32_t>(category)), nullptr, 0);
}

void QvVarnholtRequestHandler::HostId(IMessage* request, IAttributeList*) {
  uint8_t reply[kQvHostIdBytes];
  QvLe::PutI32(reply, hostId_);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

void QvVarnholtRequestHandler::HostVersion(IMessage* request, IAttributeList*) {
  uint8_t reply[kQvHostVersionBytes];
  QvWriteHostVersion(hostVersion_.CStr(), reply);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

void QvVarnholtRequestHandler::PresetInfo(IMessage* request, IAttributeList*) {
  QvPresetInfo info;
  QvReadPresetInfo(*processor_, &info);
  uint8_t reply[kQvPresetInfoBytes];
  QvWritePresetInfo(info, reply);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

void QvVarnholtRequestHandler::IRInfo(IMessage* request, IAttributeList*) {
  QvIRInfo slots{};
  // The null first argument leaves out the other output; only the IR slots are wanted. They start
  // value-initialised, so the record is defined even if the call does not fill them.
  processor_->GetCurrentPreset(nullptr, &slots);
  uint8_t reply[kQvIRInfoBytes];
  QvWriteIRInfo(slots, reply);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

// Built from the version given to SetModuleVersion without calling the processor, yet its route
// still asks for one, so without a processor it answers kNotDelivered.
void QvVarnholtRequestHandler::PluginVersionInfo(IMessage* request, IAttributeList*) {
  QvPluginVersionInfo info;
  QvMakePluginVersionInfo(moduleVersion_, &info);
  uint8_t reply[kQvPluginVersionInfoBytes];
  QvWritePluginVersionInfo(info, reply);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}

void QvVarnholtRequestHandler::RealTimeStatus(IMessage* request, IAttributeList*) {
  QvRealTimeStatus status{};
  const int32_t result = processor_->GetRealTimeStatus(&status);
  uint8_t reply[kQvRealTimeStatusBytes];
  QvWriteRealTimeStatus(status, reply);
  SendResponse(request, result, reply, sizeof reply);
}

// A relative path that did not arrive whole is refused rather than read as
// empty, which would clear the slot.
void QvVarnholtRequestHandler::LoadIRFile(IMessage* request, IAttributeList* attributes) {
  const int32_t channel = Int32Or(attributes, Attr::kIRChannel, -1);
  QvString folder;
  QvString relPath;
  // A missing channel reads as -1 and fails the first test. The folder must be present and not
  // empty, while the relative path only has to arrive: an empty one is passed on.
  if ((channel != 0 && channel != 1) ||
      !QvMessageAttr::GetPaddedText(attributes, Attr::kUserIRFolder, Size::kIRText, &folder) ||
      folder.IsEmpty() ||
      !QvMessageAttr::GetPaddedText(attributes, Attr::kRelIRPath, Size::kIRText, &relPath)) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  SendResponse(request, processor_->LoadUserIR(channel, folder, relPath, false), nullptr, 0);
}

void QvVarnholtRequestHandler::BroadcastExternalNotification(IMessage* request, IAttributeList* attributes) {
  // Value-initialised, then forwarded only once the attribute has been read, so a request without
  // a usable record broadcasts nothing.
  EXTERNAL_PLUGIN_NOTIFY notification{};
  if (!QvMessageAttr::GetNotification(attributes, Attr::kExternalNotification, &notification)) {
    SendResponse(request, Result::kBadArgument, nullptr, 0);
    return;
  }
  processor_->BroadcastExternalNotification(notification);
  SendResponse(request, Result::kOk, nullptr, 0);
}

// Unlike the other queries this one takes what it reports: the notifications are popped from the
// processor, so a repeated request does not return the same ones.
void QvVarnholtRequestHandler::ExternalNotifications(IMessage* request, IAttributeList*) {
  QvExternalNotifications taken{};
  processor_->PopExternalNotifications(&taken);
  uint8_t reply[kQvExternalNotificationsBytes];
  QvWriteExternalNotifications(taken, reply);
  SendResponse(request, Result::kOk, reply, sizeof reply);
}
