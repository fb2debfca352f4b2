// A processor component with its request handler and a fake processor,
// joined to a controller with its bridge through the host kit's
// synchronous proxies, as a host joins the two halves of an instance.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/host_message.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/processor_bridge_vst.h"
#include "plugin/vst3/request_handler.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/tests/bridge_halves.h"
#include "plugin/vst3/tests/fake_request_processor.h"

namespace bridge_test {

// The component's notify as it will stand: the bridge's requests to the
// handler, anything else to the SDK base (here: not implemented).
class ComponentHalf : public Half {
 public:
  ComponentHalf(Steinberg::Hosting::HostApplication* host, int32_t hostParamCount)
      : Half(host), handler(this, hostParamCount) {}
  Steinberg::tresult notify(IMessage* message) override {
    Steinberg::tresult answer = Steinberg::kResultFalse;
    return handler.Notify(message, &answer) ? answer : Steinberg::kNotImplemented;
  }

  QvVarnholtRequestHandler handler;
};

// A host that loses each message's attribute list on the way.
class StrippingProxy : public Steinberg::Hosting::KitObject<IConnectionPoint> {
 public:
  explicit StrippingProxy(IConnectionPoint* target) : target_(target) {}
  tresult connect(IConnectionPoint*) override { return Steinberg::kResultFalse; }
  tresult disconnect(IConnectionPoint*) override { return Steinberg::kResultFalse; }
  tresult notify(IMessage* message) override {
    auto bare = InterfacePtr<BareMessage>::adopt(new BareMessage);
    bare->setMessageID(message->getMessageID());
    return target_->notify(bare.get());
  }

 private:
  IConnectionPoint* target_;
};

// Five rows: a toggle, a continuous float, a labelled bool, an int list, and
// a row whose name and options overflow their fields (the name's 255th byte
// starts a two-byte character).
constexpr int32_t kRows = 5;

class RequestTest : public ::testing::Test {
 protected:
  RequestTest() : bridge_(controller_.get(), 50) {
    controller_->bridge = &bridge_;
    component_->handler.SetProcessor(&processor_);
    TorsaCore_Param_Value on = QvParamInt(QvParamKind::kBool, 0);
    on.value.b = 1;
    const TorsaCore_Param_Value off = QvParamInt(QvParamKind::kBool, 0);
    processor_.AddRow(0x1F000, "Master Bypass", "", "", off, on, off);
    processor_.AddRow(0x1003, "Amp - Bass", "dB", "", QvParamFloat(0.0f), QvParamFloat(1.0f),
                      QvParamFloat(0.5f), 10.0f, 0.0f, 0x7F00DEAD);
    processor_.AddRow(0x3106, "Delay - Sync", "", "Off\nOn", off, on, on);
    processor_.AddRow(0x2304, "Reverb - Type", "", "A\nB\nC", QvParamInt(QvParamKind::kInt, 1),
                      QvParamInt(QvParamKind::kInt, 3), QvParamInt(QvParamKind::kInt, 2));
    const std::string longName = std::string(254, 'n') + "\xC3\xA9" + "tail";
    processor_.AddRow(0x1, longName.c_str(), "", std::string(600, 'o').c_str(), QvParamFloat(0),
                      QvParamFloat(1), QvParamFloat(0));
  }
  void SetUp() override { ASSERT_EQ(connection_.connect(), Steinberg::kResultOk); }

  // Hands the component a request the way the host delivers one; fill sets
  // its attributes. -> what its notify returned
  Steinberg::tresult Deliver(const char* id, const std::function<void(IAttributeList*)>& fill = nullptr) {
    auto message = InterfacePtr<Steinberg::Hosting::HostMessage>::adopt(new Steinberg::Hosting::HostMessage);
    message->setMessageID(id);
    QvMessageAttr::SetInt32(message->getAttributes(), QvBridgeAttr::kMessageID, 77);
    if (fill) fill(message->getAttributes());
    return component_->notify(message.get());
  }
  // The last answer the controller received.
  Recorded LastAnswer() const {
    const std::vector<Recorded> all = controller_->received();
    return all.empty() ? Recorded{} : all.back();
  }
  static int32_t ResultOf(const Recorded& answer) {
    const auto found = answer.blobs.find(QvBridgeAttr::kResult);
    return found != answer.blobs.end() && found->second.size() == 4 ? QvLe::GetI32(found->second.data())
                                                                    : 12345;
  }

  InterfacePtr<Steinberg::Hosting::HostApplication> host_ =
      InterfacePtr<Steinberg::Hosting::HostApplication>::adopt(new Steinberg::Hosting::HostApplication);
  InterfacePtr<ControllerHalf> controller_ =
      InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host_.get()));
  InterfacePtr<ComponentHalf> component_ =
      InterfacePtr<ComponentHalf>::adopt(new ComponentHalf(host_.get(), kRows));
  Steinberg::Hosting::HostConnection connection_{component_.get(), controller_.get()};
  FakeRequestProcessor processor_;
  QvVarnholtPluginProcessorBridgeVST bridge_;
};

}  // namespace bridge_test
