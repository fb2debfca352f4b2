// A host's message: an id and the attribute list it carries.
#pragma once

#include <optional>
#include <string>

#include "platform/vst3/hosting/attribute_list.h"

namespace Steinberg::Hosting {

class HostMessage : public KitObject<Vst::IMessage> {
 public:
  HostMessage();

  // Null until an id is set.
  FIDString getMessageID() override { return id_ ? id_->c_str() : nullptr; }
  void setMessageID(FIDString id) override;
  Vst::IAttributeList* getAttributes() override { return attributes_; }

  AttributeList& attributes() { return *attributes_; }

 protected:
  ~HostMessage() override;

 private:
  std::optional<std::string> id_;
  AttributeList* attributes_;
};

}  // namespace Steinberg::Hosting
