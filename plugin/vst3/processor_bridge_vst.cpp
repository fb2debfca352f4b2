/*
 * Turns blocking editor calls into request messages and matches the answers to their callers by
 * token id. An operation builds its message with NewRequest, sets the attributes and calls
 * SendRequest, which takes the turn, puts a token in pending_, notifies the peer and waits on the
 * token's event. HandleMessageResponse stores the reply in the token and sets that event, after
 * which SendRequest copies the reply out. lock_ guards the two token lists, the id counter and the
 * answer fields, while turn_ keeps requests apart.
 */
#include "plugin/vst3/processor_bridge_vst.h"

#include <cstring>
#include <new>

#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/small_replies.h"

using Steinberg::InterfacePtr;
using Steinberg::Vst::IAttributeList;
using Steinberg::Vst::IConnectionPoint;
using Steinberg::Vst::IMessage;
namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
namespace Result = QvBridgeResult;

// turn_ is declared before haveTurn_, so it is already constructed when Create() runs here.
// Swapping the two members would call Create() on an unconstructed semaphore. If Create() fails,
// SendRequest answers kBusy to each request.
QvVarnholtPluginProcessorBridgeVST::QvVarnholtPluginProcessorBridgeVST(IQvMessageEndpoint* owner,
                                                                       int32_t responseWaitMs)
    : owner_(owner), responseWaitMs_(responseWaitMs), haveTurn_(turn_.Create()) {}

// Takes no lock, so no request or response may still be running on the bridge. A token is in one
// of the two lists whenever no request is being set up, so walking both frees them all.
QvVarnholtPluginProcessorBridgeVST::~QvVarnholtPluginProcessorBridgeVST() {
  for (MsgToken* list : {free_, pending_}) {
    while (list != nullptr) {
      MsgToken* next = list->next;
      DestroyToken(list);
      list = next;
    }
  }
}

void QvVarnholtPluginProcessorBridgeVST::DestroyToken(MsgToken* token) {
  delete[] token->buffer;
  delete token;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetTokenCount() const {
  QvLockHold hold(lock_);
  return tokenCount_;
}

// Gives a token that is already in pending_ with room for size reply bytes, or null when memory
// runs out. The caller must hand it back with ReleaseToken.
QvVarnholtPluginProcessorBridgeVST::MsgToken* QvVarnholtPluginProcessorBridgeVST::AcquireToken(
    uint32_t size) {
  MsgToken* token = nullptr;
  {
    QvLockHold hold(lock_);
    if (free_ != nullptr) {
      token = free_;
      free_ = token->next;
    } else {
      token = new (std::nothrow) MsgToken;
      if (token == nullptr) return nullptr;
      ++tokenCount_;
    }
    // A fresh id for every request: a late answer to an earlier one can
    // never be taken for this one's. 0 and the negative ids stay unused.
    token->id = nextTokenId_;
    // Starting over at 1 after INT32_MAX also avoids a signed overflow.
    nextTokenId_ = nextTokenId_ == INT32_MAX ? 1 : nextTokenId_ + 1;
  }
  // Not pending yet, so no response can reach the token while it is set up.
  if (token->capacity < size) {
    delete[] token->buffer;
    token->buffer = new (std::nothrow) uint8_t[size];
    token->capacity = token->buffer != nullptr ? size : 0;
    if (token->buffer == nullptr) {
      // The token is in neither list at this point, so nothing else would free it, and the count
      // made for it is taken back.
      DestroyToken(token);
      QvLockHold hold(lock_);
      --tokenCount_;
      return nullptr;
    }
  }
  // All of this has to be set before the token enters pending_, where a response can find it. The
  // reset clears a signal left by an answer that came after the earlier wait had timed out but
  // before that token was released.
  token->result = Result::kNotDelivered;
  token->expected = size;
  token->answered = false;
  token->event.Reset();
  QvLockHold hold(lock_);
  token->next = pending_;
  pending_ = token;
  return token;
}

// Once this returns, no response can find the token, and its buffer is kept for the next request.
// Walking the links rather than the tokens lets the head be removed like any other entry. A token
// that is not pending is left alone.
void QvVarnholtPluginProcessorBridgeVST::ReleaseToken(MsgToken* token) {
  QvLockHold hold(lock_);
  for (MsgToken** at = &pending_; *at != nullptr; at = &(*at)->next) {
    if (*at == token) {
      *at = token->next;
      token->next = free_;
      free_ = token;
      return;
    }
  }
}

// Every return after the turn is taken must release it, or later waiting requests would block for
// good. On kBusy the buffer has not been zeroed yet, so callers read their reply only when the
// result is not negative.
int32_t QvVarnholtPluginProcessorBridgeVST::SendRequest(IMessage* message, uint8_t* buffer, uint32_t size,
                                                        int32_t turnWaitMs) {
  if (!haveTurn_ || !turn_.Wait(turnWaitMs)) return Result::kBusy;
  // Without a buffer no reply bytes are expected, so data in the response is ignored and only its
  // result counts.
  if (buffer == nullptr) size = 0;
  if (size > 0) std::memset(buffer, 0, size);
  // The token has to be pending before the message goes out, since the answer may arrive inside
  // the notify call below.
  MsgToken* token = message != nullptr ? AcquireToken(size) : nullptr;
  if (token == nullptr) {
    turn_.Release();
    return Result::kNoMessage;
  }
  IAttributeList* attributes = message->getAttributes();
  if (attributes == nullptr || !QvMessageAttr::SetInt32(attributes, Attr::kMessageID, token->id)) {
    ReleaseToken(token);
    turn_.Release();
    return Result::kNoMessage;
  }

  int32_t result = Result::kNotDelivered;
  IConnectionPoint* peer = owner_ != nullptr ? owner_->GetPeer() : nullptr;
  // lock_ must not be held across notify: the response may come back on this same thread, and
  // HandleMessageResponse takes that lock. When notify reports anything but kResultOk there is no
  // wait, and the request ends as kNotDelivered even if an answer was stored.
  if (peer != nullptr && peer->notify(message) == Steinberg::kResultOk) {
    // If the answer came during notify, the event is already set and the wait ends at once.
    if (!token->event.Wait(responseWaitMs_)) {
      result = Result::kTimedOut;
    } else {
      QvLockHold hold(lock_);
      result = token->result;
      // The reply goes through the token's own buffer, never straight into the caller's. An answer
      // arriving after a timeout can then only write to memory the token owns, not to a stack
      // array whose function has returned.
      if (result >= 0 && token->expected > 0) std::memcpy(buffer, token->buffer, token->expected);
    }
  }
  // The token goes back before the turn does, so the next request finds it in the free list. In
  // the other order that request could find the list empty and make a second token.
  ReleaseToken(token);
  turn_.Release();
  return result;
}

// Finds the pending token with the message's id, stores the result and the reply in it, and wakes
// the waiting request. The lock is held to the end, so the token cannot be released or reused
// while it is being filled.
void QvVarnholtPluginProcessorBridgeVST::HandleMessageResponse(IMessage* message) {
  IAttributeList* attributes = message != nullptr ? message->getAttributes() : nullptr;
  int32_t id = 0;
  if (!QvMessageAttr::GetInt32(attributes, Attr::kMessageID, &id)) return;
  QvLockHold hold(lock_);
  MsgToken* token = pending_;
  while (token != nullptr && token->id != id) token = token->next;
  if (token == nullptr || token->answered) return;

  int32_t result = 0;
  // A response without a result attribute keeps the kNotDelivered that AcquireToken put there.
  if (QvMessageAttr::GetInt32(attributes, Attr::kResult, &result)) token->result = result;
  // A negative result needs no reply data, and clearing expected makes sure none is copied to the
  // caller.
  if (token->result < 0) {
    token->expected = 0;
  } else if (token->expected > 0) {
    const void* data = nullptr;
    uint32_t size = 0;
    // The size must match exactly. If 12 bytes are expected and 8 come, the request fails with
    // kBadArgument rather than passing on a partly filled reply.
    if (attributes->getBinary(Attr::kResponseData, data, size) == Steinberg::kResultOk && data != nullptr &&
        size == token->expected) {
      std::memcpy(token->buffer, data, size);
    } else {
      token->result = Result::kBadArgument;
      token->expected = 0;
    }
  }
  token->answered = true;
  // Signalled last, so the result and the buffer are complete before the waiting thread reads
  // them.
  token->event.Set();
}

// AllocateMessage hands over one reference, which adopt takes without adding another, so the
// message is released when the pointer goes out of scope.
InterfacePtr<IMessage> QvVarnholtPluginProcessorBridgeVST::NewRequest(const char* id) {
  InterfacePtr<IMessage> message;
  if (owner_ != nullptr) message = InterfacePtr<IMessage>::adopt(owner_->AllocateMessage());
  if (message) message->setMessageID(id);
  return message;
}

// The operations. Each makes its message (none: kNoMessage), sets the
// request's attributes (no attribute list: kNoMessage), sends it in its
// turn and unpacks the reply.

int32_t QvVarnholtPluginProcessorBridgeVST::GetHostParamCount() {
  InterfacePtr<IMessage> message = NewRequest(Msg::kHostParamCount);
  if (!message) return 0;
  uint8_t reply[kQvHostParamCountBytes];
  if (SendRequest(message.get(), reply, sizeof reply, kWaitForTurn) < 0) return 0;
  const int32_t count = QvLe::GetI32(reply);
  return count > 0 ? count : 0;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetHostParamInfo(int32_t hostIndex, QvHostParamInfo* out) {
  // Cleared before anything can fail, so a failed call leaves zeros and no stale data. This needs
  // the struct to stay plain data; a member with a constructor would be overwritten. The other
  // operations that clear a struct rely on the same.
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kHostParamInfo);
  if (!message || !QvMessageAttr::SetInt32(message->getAttributes(), Attr::kHostIndex, hostIndex)) {
    return Result::kNoMessage;
  }
  uint8_t reply[kQvHostParamInfoBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  if (result >= 0 && out != nullptr) QvReadHostParamInfo(reply, sizeof reply, out);
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::PluginToHostParam(int32_t pluginParamId,
                                                              TorsaCore_Param_Value value, int32_t* hostIndex,
                                                              float* displayValue) {
  InterfacePtr<IMessage> message = NewRequest(Msg::kPluginToHostParam);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  // A missing message leaves attributes null, which the setters answer with false, so this one
  // test covers both failures.
  if (!QvMessageAttr::SetInt32(attributes, Attr::kPluginParamId, pluginParamId) ||
      !QvMessageAttr::SetParamValue(attributes, Attr::kPluginParamValue, value)) {
    return Result::kNoMessage;
  }
  uint8_t bytes[kQvPluginToHostReplyBytes];
  const int32_t result = SendRequest(message.get(), bytes, sizeof bytes, kWaitForTurn);
  QvPluginToHostReply reply{};
  // The outputs are written only from a reply that could be read; otherwise they keep the caller's
  // values, as nothing clears them beforehand.
  if (result >= 0 && QvReadPluginToHostReply(bytes, sizeof bytes, &reply)) {
    if (hostIndex != nullptr) *hostIndex = reply.hostIndex;
    if (displayValue != nullptr) *displayValue = reply.displayValue;
  }
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::HostToPluginParam(int32_t hostIndex, float displayValue,
                                                              int32_t* pluginParamId,
                                                              TorsaCore_Param_Value* out) {
  InterfacePtr<IMessage> message = NewRequest(Msg::kHostToPluginParam);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  if (!QvMessageAttr::SetInt32(attributes, Attr::kHostIndex, hostIndex) ||
      !QvMessageAttr::SetFloat32(attributes, Attr::kHostParamValue, displayValue)) {
    return Result::kNoMessage;
  }
  uint8_t bytes[kQvHostToPluginReplyBytes];
  // Does not queue for the turn: while another request is out, the caller gets kBusy and both
  // outputs stay as they were.
  const int32_t result = SendRequest(message.get(), bytes, sizeof bytes, kTryForTurn);
  QvHostToPluginReply reply{};
  if (result >= 0 && QvReadHostToPluginReply(bytes, sizeof bytes, &reply)) {
    if (pluginParamId != nullptr) *pluginParamId = reply.paramId;
    if (out != nullptr) *out = reply.value;
  }
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::LoadPreset(const QvString& path) {
  InterfacePtr<IMessage> message = NewRequest(Msg::kLoadPreset);
  if (!message || !QvMessageAttr::SetText(message->getAttributes(), Attr::kPath, path))
    return Result::kNoMessage;
  // No reply data is asked for; the response's result is the whole answer.
  return SendRequest(message.get(), nullptr, 0, kWaitForTurn);
}

int32_t QvVarnholtPluginProcessorBridgeVST::SavePreset(const QvString& path, const QvString& name,
                                                       int32_t category) {
  InterfacePtr<IMessage> message = NewRequest(Msg::kSavePreset);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  if (!QvMessageAttr::SetText(attributes, Attr::kPath, path) ||
      !QvMessageAttr::SetText(attributes, Attr::kName, name) ||
      attributes->setInt(Attr::kCategory, category) != Steinberg::kResultOk) {
    return Result::kNoMessage;
  }
  return SendRequest(message.get(), nullptr, 0, kWaitForTurn);
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetPresetInfo(QvPresetInfo* out) {
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kPresetInfo);
  if (!message) return Result::kNoMessage;
  uint8_t reply[kQvPresetInfoBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  if (result >= 0 && out != nullptr) QvReadPresetInfo(reply, sizeof reply, out);
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::LoadIRFile(int32_t channel, const QvString& relPath,
                                                       const QvString& userFolder) {
  // Checked before a message is made so that a text too long for its field gives kBadArgument;
  // left to SetPaddedText, the same text would come back as kNoMessage. A text of exactly kIRText
  // bytes is refused because its NUL would not fit.
  if (channel < 0 || channel > 1 || relPath.GetByteLength() >= QvBridgeSize::kIRText ||
      userFolder.GetByteLength() >= QvBridgeSize::kIRText) {
    return Result::kBadArgument;
  }
  InterfacePtr<IMessage> message = NewRequest(Msg::kLoadIRFile);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  if (!QvMessageAttr::SetInt32(attributes, Attr::kIRChannel, channel) ||
      !QvMessageAttr::SetPaddedText(attributes, Attr::kRelIRPath, relPath, QvBridgeSize::kIRText) ||
      !QvMessageAttr::SetPaddedText(attributes, Attr::kUserIRFolder, userFolder, QvBridgeSize::kIRText)) {
    return Result::kNoMessage;
  }
  return SendRequest(message.get(), nullptr, 0, kWaitForTurn);
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetIRInfo(QvIRInfo* out) {
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kIRInfo);
  if (!message) return Result::kNoMessage;
  uint8_t reply[kQvIRInfoBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  if (result >= 0 && out != nullptr) QvReadIRInfo(reply, sizeof reply, out);
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetRealTimeStatus(QvRealTimeStatus* out) {
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kRealTimeStatus);
  if (!message) return Result::kNoMessage;
  uint8_t reply[kQvRealTimeStatusBytes];
  // When the turn is taken, this returns kBusy with out already zeroed, so callers must look at
  // the result before they trust zeros as a status.
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kTryForTurn);
  if (result >= 0 && out != nullptr) QvReadRealTimeStatus(reply, sizeof reply, out);
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetPluginVersionInfo(QvPluginVersionInfo* out) {
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kPluginVersionInfo);
  if (!message) return Result::kNoMessage;
  uint8_t reply[kQvPluginVersionInfoBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  if (result >= 0 && out != nullptr) QvReadPluginVersionInfo(reply, sizeof reply, out);
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetHostId(int32_t* out) {
  if (out != nullptr) *out = 0;
  InterfacePtr<IMessage> message = NewRequest(Msg::kHostId);
  if (!message) return Result::kNoMessage;
  uint8_t reply[kQvHostIdBytes];
  // A busy bridge leaves *out at 0, which is also QvHostId::kOther; only the result tells the two
  // apart.
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kTryForTurn);
  if (result >= 0 && out != nullptr) *out = QvLe::GetI32(reply);
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetHostVersion(QvString& out) {
  InterfacePtr<IMessage> message = NewRequest(Msg::kHostVersion);
  if (!message) return Result::kNoMessage;
  uint8_t reply[kQvHostVersionBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  char text[kQvHostVersionBytes];
  // out changes only on success. It is not cleared first, so after a failure it still holds what
  // the caller had in it.
  if (result >= 0 && QvReadHostVersion(reply, sizeof reply, text)) out = text;
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::SetParameter(int32_t pluginParamId,
                                                         const TorsaCore_Param_Value* value,
                                                         int32_t gesture) {
  if (value == nullptr) return Result::kBadArgument;
  InterfacePtr<IMessage> message = NewRequest(Msg::kSetParameter);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  if (!QvMessageAttr::SetInt32(attributes, Attr::kPluginParamId, pluginParamId) ||
      !QvMessageAttr::SetParamValue(attributes, Attr::kPluginParamValue, *value) ||
      !QvMessageAttr::SetInt32(attributes, Attr::kGesture, gesture)) {
    return Result::kNoMessage;
  }
  // A change that finds the turn taken is not queued or sent again here; kBusy tells the caller it
  // did not go out.
  return SendRequest(message.get(), nullptr, 0, kTryForTurn);
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetParameter(int32_t pluginParamId, TorsaCore_Param_Value* out) {
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kGetParameter);
  if (!message || !QvMessageAttr::SetInt32(message->getAttributes(), Attr::kPluginParamId, pluginParamId)) {
    return Result::kNoMessage;
  }
  uint8_t reply[kQvParamValueReplyBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  if (result >= 0 && out != nullptr) *out = QvReadParamValueBytes(reply);
  return result;
}

// Shared by the two group operations, which differ only in the message id. *count is the room in
// entries on the way in and the number of entries in the reply on the way out.
int32_t QvVarnholtPluginProcessorBridgeVST::GroupQuery(const char* id, int32_t paramClass, int32_t group,
                                                       QvParamGroupEntry* entries, uint32_t* count) {
  // Read before *count is cleared on the next line. A null entries or count means no room, so a
  // caller may pass null entries just to learn the count.
  const uint32_t places = count != nullptr && entries != nullptr ? *count : 0;
  if (count != nullptr) *count = 0;
  InterfacePtr<IMessage> message = NewRequest(id);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  if (!QvMessageAttr::SetInt32(attributes, Attr::kPluginParamClass, paramClass) ||
      !QvMessageAttr::SetInt32(attributes, Attr::kPluginParamGroup, group)) {
    return Result::kNoMessage;
  }
  uint8_t bytes[kQvParamGroupReplyBytes];
  int32_t result = SendRequest(message.get(), bytes, sizeof bytes, kWaitForTurn);
  if (result < 0) return result;
  QvParamGroupReply reply;
  if (!QvReadParamGroupReply(bytes, sizeof bytes, &reply)) return Result::kBadArgument;
  // With room for 8 and a reply of 12, 8 entries are copied but *count becomes 12. Callers must
  // not read past their own room on the strength of *count.
  const uint32_t copied = reply.count < places ? reply.count : places;
  for (uint32_t i = 0; i < copied; ++i) entries[i] = reply.entries[i];
  if (count != nullptr) *count = reply.count;
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetParametersForGroup(int32_t paramClass, int32_t group,
                                                                  QvParamGroupEntry* entries,
                                                                  uint32_t* count) {
  return GroupQuery(Msg::kGetParametersForGroup, paramClass, group, entries, count);
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetMIDIAssignsForGroup(int32_t paramClass, int32_t group,
                                                                   QvParamGroupEntry* entries,
                                                                   uint32_t* count) {
  return GroupQuery(Msg::kMIDIAssignsForGroup, paramClass, group, entries, count);
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetMIDIAssign(int32_t pluginParamId, uint8_t* cc) {
  if (cc != nullptr) *cc = 0;
  InterfacePtr<IMessage> message = NewRequest(Msg::kGetMIDIAssign);
  if (!message || !QvMessageAttr::SetInt32(message->getAttributes(), Attr::kPluginParamId, pluginParamId)) {
    return Result::kNoMessage;
  }
  uint8_t reply[kQvMidiAssignReplyBytes];
  const int32_t result = SendRequest(message.get(), reply, sizeof reply, kWaitForTurn);
  // A failed call also leaves 0 in *cc, so the result has to be checked to know that 0 came from
  // the processor.
  if (result >= 0 && cc != nullptr) *cc = reply[0];
  return result;
}

int32_t QvVarnholtPluginProcessorBridgeVST::SetMIDIAssign(int32_t pluginParamId, uint8_t cc) {
  InterfacePtr<IMessage> message = NewRequest(Msg::kSetMIDIAssign);
  IAttributeList* attributes = message ? message->getAttributes() : nullptr;
  if (!QvMessageAttr::SetInt32(attributes, Attr::kPluginParamId, pluginParamId) ||
      !QvMessageAttr::SetUInt8(attributes, Attr::kMidiCC, cc)) {
    return Result::kNoMessage;
  }
  return SendRequest(message.get(), nullptr, 0, kTryForTurn);
}

int32_t QvVarnholtPluginProcessorBridgeVST::BroadcastExternalNotification(
    const EXTERNAL_PLUGIN_NOTIFY* notification) {
  // Refused before the reference is formed for SetNotification, which needs a real object.
  if (notification == nullptr) return Result::kBadArgument;
  InterfacePtr<IMessage> message = NewRequest(Msg::kBroadcastExternalNotification);
  if (!message ||
      !QvMessageAttr::SetNotification(message->getAttributes(), Attr::kExternalNotification, *notification)) {
    return Result::kNoMessage;
  }
  return SendRequest(message.get(), nullptr, 0, kWaitForTurn);
}

int32_t QvVarnholtPluginProcessorBridgeVST::GetExternalNotifications(QvExternalNotifications* out) {
  if (out != nullptr) std::memset(out, 0, sizeof *out);
  InterfacePtr<IMessage> message = NewRequest(Msg::kExternalNotifications);
  if (!message) return Result::kNoMessage;
  uint8_t bytes[kQvExternalNotificationsBytes];
  const int32_t result = SendRequest(message.get(), bytes, sizeof bytes, kTryForTurn);
  if (result < 0 || out == nullptr) return result;
  // Here an unreadable reply becomes an error, whereas the single-struct queries above return the
  // response's result whether or not their reader succeeded.
  if (!QvReadExternalNotifications(bytes, sizeof bytes, out)) return Result::kBadArgument;
  return result;
}
