/*
 * Answers a plug-in's calls on the host context. A query for the component handler is met with the
 * offered handler when there is one, and other queries fall through to the shared lookup. An
 * offered handler is kept by a reference of this object's own until another offer replaces it or
 * the destructor offers null.
 */
#include "platform/vst3/hosting/host_application.h"

#include <algorithm>

#include "platform/vst3/hosting/attribute_list.h"
#include "platform/vst3/hosting/host_message.h"

namespace Steinberg::Hosting {

HostApplication::HostApplication(std::u16string name) : name_(std::move(name)) {}

HostApplication::~HostApplication() {
  offerComponentHandler(nullptr);
}

tresult HostApplication::queryInterface(const TUID queried, void** obj) {
  if (obj != nullptr && handler_ != nullptr && Vst::IComponentHandler::iid.matches(queried)) {
    handler_->addRef();
    *obj = handler_;
    return kResultOk;
  }
  return KitObject::queryInterface(queried, obj);
}

tresult HostApplication::getName(Vst::String128 name) {
  if (name == nullptr) return kInvalidArgument;
  const size_t n = std::min<size_t>(name_.size(), 128);
  // A 200-unit name copies 128 units and no terminator; a 5-unit name gets its 0 at index 5.
  std::copy_n(name_.data(), n, name);
  if (n < 128) name[n] = 0;
  return kResultOk;
}

tresult HostApplication::createInstance(TUID cid, TUID interfaceId, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (refuseCreation_) return kOutOfMemory;
  FUnknown* made = nullptr;
  if (Vst::IMessage::iid.matches(cid)) {
    made = static_cast<Vst::IMessage*>(new HostMessage);
  } else if (Vst::IAttributeList::iid.matches(cid)) {
    made = static_cast<Vst::IAttributeList*>(new AttributeList);
  } else {
    return kResultFalse;
  }
  const tresult answer = made->queryInterface(interfaceId, obj);
  // A successful query took its own reference, so this leaves the caller as sole owner; after a
  // failed one it deletes the object.
  made->release();
  if (answer == kResultOk) ++created_;
  return answer;
}

void HostApplication::offerComponentHandler(Vst::IComponentHandler* handler) {
  // The new reference comes first, so offering the same handler again cannot drop its last one.
  if (handler != nullptr) handler->addRef();
  if (handler_ != nullptr) handler_->release();
  handler_ = handler;
}

}  // namespace Steinberg::Hosting
