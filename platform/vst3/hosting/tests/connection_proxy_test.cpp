#include "platform/vst3/hosting/connection_proxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/host_message.h"

namespace Steinberg::Hosting {
namespace {

// One half of a plug-in: keeps its peer and records what reaches it; it
// answers a "Request_" message with a "Notify_" one through its peer, inside
// the call, as a component answers its controller.
class Half : public KitObject<Vst::IConnectionPoint> {
 public:
  tresult connect(Vst::IConnectionPoint* other) override {
    if (other == nullptr) return kInvalidArgument;
    // One peer at a time: a second connect is refused until disconnect has cleared the first.
    if (peer_ != nullptr) return kResultFalse;
    // The peer is kept past this call, so the half holds a reference until disconnect or its
    // destructor gives it back.
    other->addRef();
    peer_ = other;
    return kResultOk;
  }
  tresult disconnect(Vst::IConnectionPoint* other) override {
    if (other == nullptr || other != peer_) return kResultFalse;
    peer_->release();
    peer_ = nullptr;
    return kResultOk;
  }
  tresult notify(Vst::IMessage* message) override {
    received.push_back(message->getMessageID());
    const std::string id = message->getMessageID();
    // Only requests are answered, so an exchange ends after one reply. The prefix is eight
    // characters long, and substr(8) turns "Request_HostId" into "Notify_HostId".
    if (id.rfind("Request_", 0) == 0 && peer_ != nullptr) {
      auto answer = InterfacePtr<HostMessage>::adopt(new HostMessage);
      answer->setMessageID(("Notify_" + id.substr(8)).c_str());
      peer_->notify(answer.get());
    }
    return kResultOk;
  }
  tresult send(const char* id) {
    // This reference ends when send returns, so a proxy that queues the message has to keep it
    // alive itself.
    auto message = InterfacePtr<HostMessage>::adopt(new HostMessage);
    message->setMessageID(id);
    return peer_ != nullptr ? peer_->notify(message.get()) : kResultFalse;
  }
  bool connected() const { return peer_ != nullptr; }

  std::vector<std::string> received;

 protected:
  ~Half() override {
    if (peer_ != nullptr) peer_->release();
  }

 private:
  Vst::IConnectionPoint* peer_ = nullptr;
};

class HostConnectionTest : public ::testing::Test {
 protected:
  InterfacePtr<Half> component_ = InterfacePtr<Half>::adopt(new Half);
  InterfacePtr<Half> controller_ = InterfacePtr<Half>::adopt(new Half);
};

TEST_F(HostConnectionTest, SynchronousAnswersArriveInsideTheSendersCall) {
  HostConnection connection(component_.get(), controller_.get());
  ASSERT_EQ(connection.connect(), kResultOk);
  EXPECT_TRUE(component_->connected());
  EXPECT_TRUE(controller_->connected());

  ASSERT_EQ(controller_->send("Request_HostId"), kResultOk);
  EXPECT_EQ(component_->received, std::vector<std::string>{"Request_HostId"});
  EXPECT_EQ(controller_->received, std::vector<std::string>{"Notify_HostId"});
  // One message went each way: the request towards the component and its answer towards the
  // controller.
  EXPECT_EQ(connection.toComponent().passedCount(), 1);
  EXPECT_EQ(connection.toController().passedCount(), 1);

  connection.disconnect();
  EXPECT_FALSE(component_->connected());
  EXPECT_FALSE(controller_->connected());
}

TEST_F(HostConnectionTest, QueuedMessagesWaitForTheTest) {
  HostConnection connection(component_.get(), controller_.get(), Delivery::kQueued);
  ASSERT_EQ(connection.connect(), kResultOk);
  ASSERT_EQ(controller_->send("Request_HostId"), kResultOk);
  ASSERT_EQ(controller_->send("Request_Status"), kResultOk);
  EXPECT_TRUE(component_->received.empty());
  EXPECT_EQ(connection.toComponent().queuedCount(), 2);

  // Delivery runs the component's notify for both requests in the order sent, and its answers land
  // in the opposite queue during this call.
  EXPECT_EQ(connection.toComponent().deliverQueued(), 2);
  EXPECT_EQ(component_->received, (std::vector<std::string>{"Request_HostId", "Request_Status"}));
  // The answers wait in the other direction; dropping them is a time-out.
  EXPECT_EQ(connection.toController().queuedCount(), 2);
  EXPECT_EQ(connection.toController().dropQueued(), 2);
  EXPECT_TRUE(controller_->received.empty());
}

TEST_F(HostConnectionTest, ProxiesHoldTheHalvesUntilCutAndThenRefuse) {
  {
    HostConnection connection(component_.get(), controller_.get(), Delivery::kQueued);
    ASSERT_EQ(connection.connect(), kResultOk);
    // One reference is the fixture's, the other belongs to the proxy that faces the controller.
    EXPECT_EQ(controller_->refCount(), 2u);
    ASSERT_EQ(component_->send("Notify_Held"), kResultOk);
    // Cutting gives up the proxy's reference and discards the message still waiting, so
    // "Notify_Held" never arrives.
    connection.toController().cut();
    EXPECT_EQ(controller_->refCount(), 1u);
    EXPECT_EQ(connection.toController().queuedCount(), 0);
    // The component still has the proxy as its peer, so the message reaches it and is refused
    // there.
    EXPECT_EQ(component_->send("Notify_Late"), kResultFalse);
    EXPECT_EQ(connection.toController().notify(nullptr), kInvalidArgument);
  }
  // Leaving the scope without calling disconnect still unhooked the component, though the other
  // direction had been cut before.
  EXPECT_EQ(component_->refCount(), 1u);
  EXPECT_FALSE(component_->connected());
}

TEST_F(HostConnectionTest, HalvesCannotRewireTheHostsProxy) {
  HostConnection connection(component_.get(), controller_.get());
  // Refused even though connection.connect() has not run: the proxy's target is set by the host
  // and not by a half.
  EXPECT_EQ(connection.toController().connect(component_.get()), kResultFalse);
  EXPECT_EQ(connection.toController().connect(nullptr), kInvalidArgument);
}

}  // namespace
}  // namespace Steinberg::Hosting
