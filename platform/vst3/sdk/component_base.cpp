/*
 * Manages two counted references, the host context and the peer, and the messages that depend on
 * them. initialize must supply a context before allocateMessage can work, and connect a peer
 * before sendMessage can. Incoming messages arrive at notify, which narrows the text and passes it
 * to the virtual receiveText.
 */
#include "platform/vst3/sdk/component_base.h"

#include <cstring>

#include "platform/vst3/host_application.h"
#include "platform/vst3/interface_ptr.h"

namespace Steinberg::Vst {

// Covers a host that skips terminate; after terminate both pointers are null and nothing is
// released twice.
ComponentBase::~ComponentBase() {
  if (peer_ != nullptr) peer_->release();
  if (context_ != nullptr) context_->release();
}

tresult ComponentBase::initialize(FUnknown* context) {
  // A null context is accepted but not remembered as an initialization, so a later call with a
  // real one still succeeds.
  if (context_ != nullptr) return kResultFalse;
  context_ = context;
  if (context_ != nullptr) context_->addRef();
  return kResultOk;
}

tresult ComponentBase::terminate() {
  if (peer_ != nullptr) peer_->release();
  peer_ = nullptr;
  if (context_ != nullptr) context_->release();
  context_ = nullptr;
  return kResultOk;
}

tresult ComponentBase::connect(IConnectionPoint* other) {
  if (other == nullptr) return kInvalidArgument;
  if (peer_ != nullptr) return kResultFalse;
  peer_ = other;
  peer_->addRef();
  return kResultOk;
}

tresult ComponentBase::disconnect(IConnectionPoint* other) {
  // Only the connected peer can be disconnected, compared by pointer.
  if (peer_ == nullptr || other != peer_) return kResultFalse;
  peer_->release();
  peer_ = nullptr;
  return kResultOk;
}

tresult ComponentBase::notify(IMessage* message) {
  if (message == nullptr) return kInvalidArgument;
  const char* id = message->getMessageID();
  if (id == nullptr || std::strcmp(id, "TextMessage") != 0) return kResultFalse;
  IAttributeList* attributes = message->getAttributes();
  if (attributes == nullptr) return kResultFalse;
  TChar text16[256] = {};
  // The size is given in bytes, 512 for the 256 units.
  if (attributes->getString("Text", text16, sizeof(text16)) != kResultOk) return kResultFalse;
  // The text travels as UTF-16; the receiver takes 8-bit text, and only the
  // ASCII range crosses unchanged.
  char text[256] = {};
  // Copies at most 255 units, so the last zero stays as terminator. A character stored as a
  // surrogate pair becomes two question marks.
  for (size_t i = 0; i + 1 < sizeof(text) && text16[i] != 0; ++i)
    text[i] = text16[i] < 0x80 ? static_cast<char>(text16[i]) : '?';
  return receiveText(text);
}

IMessage* ComponentBase::allocateMessage() {
  if (context_ == nullptr) return nullptr;
  void* host = nullptr;
  if (context_->queryInterface(IHostApplication::iid.data(), &host) != kResultOk || host == nullptr)
    return nullptr;
  auto* application = static_cast<IHostApplication*>(host);
  void* made = nullptr;
  TUID cid;
  TUID iid;
  // The constant id is copied because createInstance takes writable arrays; it serves as both
  // class and interface id.
  std::memcpy(cid, IMessage::iid.data(), sizeof(TUID));
  std::memcpy(iid, IMessage::iid.data(), sizeof(TUID));
  if (application->createInstance(cid, iid, &made) != kResultOk) made = nullptr;
  // Returns the reference gained by the query, whether or not a message was made.
  application->release();
  return static_cast<IMessage*>(made);
}

tresult ComponentBase::sendMessage(IMessage* message) {
  if (message == nullptr || peer_ == nullptr) return kResultFalse;
  return peer_->notify(message);
}

tresult ComponentBase::receiveText(const char*) {
  return kResultOk;
}

}  // namespace Steinberg::Vst
