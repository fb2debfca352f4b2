// The host's own object as a test hands it to initialize(): it reports a
// name and creates messages and attribute lists, and may offer a component
// handler as some hosts do on their context.
#pragma once

#include <atomic>
#include <string>

#include "platform/vst3/edit_controller.h"
#include "platform/vst3/host_application.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

class HostApplication : public KitObject<Vst::IHostApplication> {
 public:
  explicit HostApplication(std::u16string name = u"Ironwake Host Kit");

  tresult queryInterface(const TUID queried, void** obj) override;

  // The name as stored: a name of 128 units or more fills the whole field
  // with no terminator, as a careless host would.
  tresult getName(Vst::String128 name) override;
  // Class id IMessage::iid makes a message, IAttributeList::iid a list.
  tresult createInstance(TUID cid, TUID interfaceId, void** obj) override;

  void setName(std::u16string name) { name_ = std::move(name); }
  // A handler the context answers IComponentHandler with; null for none.
  void offerComponentHandler(Vst::IComponentHandler* handler);
  // While set, createInstance makes nothing, as when memory runs out.
  void refuseCreation(bool refuse) { refuseCreation_ = refuse; }
  int32 createdCount() const { return created_.load(); }

 protected:
  ~HostApplication() override;

 private:
  std::u16string name_;
  Vst::IComponentHandler* handler_ = nullptr;
  bool refuseCreation_ = false;
  // Hosts make messages for both halves, from any of their threads.
  std::atomic<int32> created_{0};
};

}  // namespace Steinberg::Hosting
