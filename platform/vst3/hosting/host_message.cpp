/*
 * Makes the attribute list with the message and drops that one reference with it, so a list
 * referenced elsewhere outlives the message.
 */
#include "platform/vst3/hosting/host_message.h"

namespace Steinberg::Hosting {

HostMessage::HostMessage() : attributes_(new AttributeList) {}

HostMessage::~HostMessage() {
  attributes_->release();
}

void HostMessage::setMessageID(FIDString id) {
  if (id == nullptr) {
    id_.reset();
  } else {
    id_ = id;
  }
}

}  // namespace Steinberg::Hosting
