/*
 * Implements the two ends of a bridge conversation for tests. A request reaches
 * ScriptedComponent::notify, which records it, runs the hook, asks the script for an answer and
 * sends that through its peer before returning. ControllerHalf::notify records the response and
 * hands it to the bridge. Both ends get their peer and their messages from Half, and each guards
 * its recordings with its own mutex.
 */
#include "plugin/vst3/tests/bridge_halves.h"

#include <cstring>

#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/le_fields.h"

namespace bridge_test {

namespace {

// Record looks up these names and no others, so an attribute missing here goes unnoticed in a
// recorded message.
const char* const kAttributes[] = {
    QvBridgeAttr::kMessageID,
    QvBridgeAttr::kResult,
    QvBridgeAttr::kResponseData,
    QvBridgeAttr::kHostIndex,
    QvBridgeAttr::kHostParamValue,
    QvBridgeAttr::kPluginParamId,
    QvBridgeAttr::kPluginParamValue,
    QvBridgeAttr::kGesture,
    QvBridgeAttr::kPluginParamClass,
    QvBridgeAttr::kPluginParamGroup,
    QvBridgeAttr::kMidiCC,
    QvBridgeAttr::kPath,
    QvBridgeAttr::kName,
    QvBridgeAttr::kCategory,
    QvBridgeAttr::kIRChannel,
    QvBridgeAttr::kRelIRPath,
    QvBridgeAttr::kUserIRFolder,
    QvBridgeAttr::kExternalNotification,
};

}  // namespace

Recorded Record(IMessage* message) {
  Recorded recorded;
  const char* id = message->getMessageID();
  recorded.id = id != nullptr ? id : "";
  IAttributeList* attributes = message->getAttributes();
  if (attributes == nullptr) return recorded;
  for (const char* name : kAttributes) {
    const void* data = nullptr;
    uint32_t size = 0;
    int64_t number = 0;
    // The binary form is tried first and the integer second; a name with neither is left out of
    // both maps. Blobs are copied, so the recording outlives the message.
    if (attributes->getBinary(name, data, size) == Steinberg::kResultOk) {
      const auto* bytes = static_cast<const uint8_t*>(data);
      recorded.blobs[name] = Bytes(bytes, bytes + size);
    } else if (attributes->getInt(name, number) == Steinberg::kResultOk) {
      recorded.ints[name] = number;
    }
  }
  return recorded;
}

tresult Half::connect(IConnectionPoint* other) {
  if (other == nullptr) return Steinberg::kInvalidArgument;
  // One peer at a time: a second connect fails until disconnect has been called.
  if (peer_ != nullptr) return Steinberg::kResultFalse;
  // The reference taken here is given back by disconnect, or by the destructor if the half is
  // still connected.
  other->addRef();
  peer_ = other;
  return Steinberg::kResultOk;
}

tresult Half::disconnect(IConnectionPoint* other) {
  if (other == nullptr || other != peer_) return Steinberg::kResultFalse;
  peer_->release();
  peer_ = nullptr;
  return Steinberg::kResultOk;
}

Half::~Half() {
  if (peer_ != nullptr) peer_->release();
}

IMessage* Half::AllocateMessage() {
  switch (making_) {
    case Making::kNothing:
      return nullptr;
    case Making::kBareMessages:
      return new BareMessage;
    case Making::kMessages:
      break;
  }
  // The kit's application makes the message, with IMessage's id serving as both class and
  // interface id. The caller owns the result.
  void* made = nullptr;
  Steinberg::TUID cid;
  Steinberg::TUID iid;
  std::memcpy(cid, IMessage::iid.data(), sizeof cid);
  std::memcpy(iid, IMessage::iid.data(), sizeof iid);
  if (host_->createInstance(cid, iid, &made) != Steinberg::kResultOk) return nullptr;
  return static_cast<IMessage*>(made);
}

tresult ControllerHalf::notify(IMessage* message) {
  if (message == nullptr) return Steinberg::kInvalidArgument;
  const char* id = message->getMessageID();
  if (id == nullptr || std::strcmp(id, QvBridgeMessage::kMessageResponse) != 0)
    return Steinberg::kResultFalse;
  {
    // The lock ends with this block, before the bridge runs. The mutex is not recursive, so code
    // called from the bridge that asks for responses() would otherwise deadlock.
    std::lock_guard<std::mutex> hold(lock_);
    received_.push_back(Record(message));
  }
  if (bridge != nullptr) bridge->HandleMessageResponse(message);
  return Steinberg::kResultOk;
}

tresult ScriptedComponent::notify(IMessage* message) {
  if (message == nullptr) return Steinberg::kInvalidArgument;
  const Recorded recorded = Record(message);
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(recorded);
  }
  // Runs after the request is stored, so a hook that calls requests() already finds it, and
  // outside the lock for the same reason.
  if (onRequest) onRequest(message);
  const Answer answer = script ? script(recorded) : Answer{};
  if (answer.send) Respond(message, answer);
  return Steinberg::kResultOk;
}

void ScriptedComponent::Respond(IMessage* request, const Answer& answer) {
  // adopt takes over the reference AllocateMessage returned. With no message or no peer, no answer
  // goes out and the sender gets no error.
  auto response = InterfacePtr<IMessage>::adopt(AllocateMessage());
  IConnectionPoint* peer = GetPeer();
  if (!response || peer == nullptr) return;
  response->setMessageID(QvBridgeMessage::kMessageResponse);
  IAttributeList* attributes = response->getAttributes();
  int32_t id = -1;
  // Turning copyMessageId off gives a response that names no request; a request without an id has
  // the same effect.
  if (answer.copyMessageId &&
      QvMessageAttr::GetInt32(request->getAttributes(), QvBridgeAttr::kMessageID, &id)) {
    QvMessageAttr::SetInt32(attributes, QvBridgeAttr::kMessageID, id);
  }
  // An empty result or data leaves its attribute out altogether, which differs from sending 0 or
  // an empty blob.
  if (answer.result) QvMessageAttr::SetInt32(attributes, QvBridgeAttr::kResult, *answer.result);
  if (answer.data) {
    QvMessageAttr::SetBytes(attributes, QvBridgeAttr::kResponseData, answer.data->data(),
                            static_cast<uint32_t>(answer.data->size()));
  }
  peer->notify(response.get());
}

Bytes I32(int32_t v) {
  Bytes bytes(4);
  QvLe::PutI32(bytes.data(), v);
  return bytes;
}

Bytes F32(float v) {
  Bytes bytes(4);
  QvLe::PutF32(bytes.data(), v);
  return bytes;
}

}  // namespace bridge_test
