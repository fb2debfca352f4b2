#include "plugin/vst3/processor_bridge_vst.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/vst3/hosting/connection_proxy.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/tests/bridge_halves.h"
#include "plugin/vst3/tests/bridge_operations.h"

namespace bridge_test {
namespace {

using Steinberg::Hosting::ConnectionProxy;
using Steinberg::Hosting::Delivery;
using Steinberg::Hosting::HostApplication;
using Steinberg::Hosting::HostConnection;
namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
namespace Result = QvBridgeResult;

// Long enough that only a fault makes a wait for an answer run out, short
// enough that cases expecting one to run out stay quick.
constexpr int32_t kShortWaitMs = 50;

// A controller and a scripted component joined by the host kit's
// synchronous proxies, the bridge on the controller's side.
class BridgeTest : public ::testing::Test {
 protected:
  explicit BridgeTest(int32_t waitMs = kShortWaitMs) : bridge_(controller_.get(), waitMs) {
    controller_->bridge = &bridge_;
  }
  void SetUp() override { ASSERT_EQ(connection_.connect(), Steinberg::kResultOk); }

  InterfacePtr<HostApplication> host_ = InterfacePtr<HostApplication>::adopt(new HostApplication);
  InterfacePtr<ControllerHalf> controller_ =
      InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host_.get()));
  InterfacePtr<ScriptedComponent> component_ =
      InterfacePtr<ScriptedComponent>::adopt(new ScriptedComponent(host_.get()));
  HostConnection connection_{component_.get(), controller_.get()};
  QvVarnholtPluginProcessorBridgeVST bridge_;
};

class BridgeOperation : public BridgeTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(BridgeOperation, SendsItsRequestAndUnpacksTheReply) {
  const OperationCase& c = GetParam();
  component_->script = [&](const Recorded&) {
    Answer answer;
    answer.result = c.result;
    answer.data = c.reply;
    return answer;
  };
  EXPECT_EQ(c.call(bridge_), c.returns);

  const std::vector<Recorded> requests = component_->requests();
  ASSERT_EQ(requests.size(), 1u);
  Recorded sent = requests[0];
  EXPECT_EQ(sent.id, c.messageId);
  ASSERT_EQ(sent.blobs.count(Attr::kMessageID), 1u);
  EXPECT_EQ(sent.blobs[Attr::kMessageID].size(), 4u);
  sent.blobs.erase(Attr::kMessageID);
  EXPECT_EQ(sent.blobs, c.blobs);
  EXPECT_EQ(sent.ints, c.ints);
}

INSTANTIATE_TEST_SUITE_P(All, BridgeOperation, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// A response that fails carries no data, and even when one does, the
// caller's record stays as zeroed before the request.
TEST_F(BridgeTest, NegativeResultWithDataLeavesTheCallersRecordZeroed) {
  component_->script = [](const Recorded&) {
    Answer answer;
    answer.result = -7;
    answer.data = Bytes(kQvPresetInfoBytes, 0xAB);
    return answer;
  };
  QvPresetInfo info;
  std::memset(&info, 0x55, sizeof info);
  EXPECT_EQ(bridge_.GetPresetInfo(&info), -7);
  const QvPresetInfo zero{};
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);

  // The conversions keep their outputs on failure.
  int32_t index = 42;
  float display = 4.2f;
  EXPECT_EQ(bridge_.PluginToHostParam(1, QvParamFloat(0), &index, &display), -7);
  EXPECT_EQ(index, 42);
  EXPECT_EQ(display, 4.2f);
}

TEST_F(BridgeTest, ReplyFourBytesShortIsABadSize) {
  component_->script = [](const Recorded&) {
    Answer answer;
    answer.data = Bytes(kQvHostParamInfoBytes - 4, 0xAB);
    return answer;
  };
  QvHostParamInfo info;
  EXPECT_EQ(bridge_.GetHostParamInfo(0, &info), Result::kBadArgument);
  EXPECT_EQ(info.name[0], 0);
  EXPECT_EQ(info.paramId, 0u);
  // And a successful answer with no data at all.
  component_->script = [](const Recorded&) { return Answer{}; };
  TorsaCore_Param_Value value;
  EXPECT_EQ(bridge_.GetParameter(1, &value), Result::kBadArgument);
}

TEST_F(BridgeTest, ResponseWithoutAResultCountsAsNotDelivered) {
  component_->script = [](const Recorded&) {
    Answer answer;
    answer.result.reset();
    return answer;
  };
  EXPECT_EQ(bridge_.LoadPreset("/p"), Result::kNotDelivered);
}

TEST_F(BridgeTest, ResponsesWithoutTheRequestsIdAreIgnored) {
  component_->script = [](const Recorded&) {
    Answer answer;
    answer.copyMessageId = false;
    return answer;
  };
  EXPECT_EQ(bridge_.LoadPreset("/p"), Result::kTimedOut);
  EXPECT_EQ(controller_->responses(), 1);
}

TEST_F(BridgeTest, ARepeatedAnswerIsDropped) {
  component_->onRequest = [&](IMessage* request) {
    Answer first;
    first.data = I32(5);
    component_->Respond(request, first);
  };
  component_->script = [](const Recorded&) {
    Answer second;
    second.data = I32(99);
    return second;
  };
  int32_t id = 0;
  EXPECT_EQ(bridge_.GetHostId(&id), 0);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(controller_->responses(), 2);
}

TEST_F(BridgeTest, EveryRequestGetsAFreshIdOnOneToken) {
  EXPECT_EQ(bridge_.LoadPreset("/a"), 0);
  EXPECT_EQ(bridge_.LoadPreset("/b"), 0);
  const std::vector<Recorded> requests = component_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].blobs.at(Attr::kMessageID), requests[1].blobs.at(Attr::kMessageID));
  EXPECT_EQ(bridge_.GetTokenCount(), 1);
}

TEST_F(BridgeTest, WithoutAPeerNothingIsSentAndNothingAwaited) {
  // A bridge that would wait long for an answer, so that any wait shows.
  QvVarnholtPluginProcessorBridgeVST patient(controller_.get(), 20000);
  controller_->bridge = &patient;
  connection_.disconnect();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(patient.LoadPreset("/p"), Result::kNotDelivered);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(component_->requests().empty());
  controller_->bridge = &bridge_;
}

TEST_F(BridgeTest, AFailingPeerIsNotDelivered) {
  // The host's proxy refuses once it is cut, while the half still holds it.
  connection_.toComponent().cut();
  EXPECT_EQ(bridge_.LoadPreset("/p"), Result::kNotDelivered);
  EXPECT_TRUE(component_->requests().empty());
}

TEST_F(BridgeTest, NoMessageOrNoAttributeListIsNoMessage) {
  controller_->make(Half::Making::kNothing);
  EXPECT_EQ(bridge_.LoadPreset("/p"), Result::kNoMessage);
  EXPECT_EQ(bridge_.GetHostParamCount(), 0);
  controller_->make(Half::Making::kBareMessages);
  EXPECT_EQ(bridge_.SetMIDIAssign(1, 2), Result::kNoMessage);
  // No request attributes to set: the transport finds the list missing
  // after taking a token, and must give the token back.
  QvPresetInfo info;
  EXPECT_EQ(bridge_.GetPresetInfo(&info), Result::kNoMessage);
  EXPECT_EQ(bridge_.GetPresetInfo(&info), Result::kNoMessage);
  EXPECT_TRUE(component_->requests().empty());

  controller_->make(Half::Making::kMessages);
  EXPECT_EQ(bridge_.LoadPreset("/p"), 0);
  EXPECT_EQ(bridge_.GetTokenCount(), 1);
}

struct IRArguments {
  const char* name;
  int32_t channel;
  size_t relLength;
  size_t folderLength;
  int32_t result;
};

class BridgeLoadIRFile : public BridgeTest, public ::testing::WithParamInterface<IRArguments> {};

TEST_P(BridgeLoadIRFile, RefusesBadArgumentsBeforeSending) {
  const IRArguments& a = GetParam();
  const QvString rel(std::string(a.relLength, 'r').c_str());
  const QvString folder(std::string(a.folderLength, 'f').c_str());
  EXPECT_EQ(bridge_.LoadIRFile(a.channel, rel, folder), a.result);
  const std::vector<Recorded> requests = component_->requests();
  if (a.result != 0) {
    EXPECT_TRUE(requests.empty());
    return;
  }
  ASSERT_EQ(requests.size(), 1u);
  const Bytes& sent = requests[0].blobs.at(Attr::kUserIRFolder);
  ASSERT_EQ(sent.size(), 4096u);
  EXPECT_EQ(sent[a.folderLength - 1], 'f');
  EXPECT_EQ(sent[4095], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeLoadIRFile,
                         ::testing::Values(IRArguments{"ChannelTwo", 2, 5, 5, Result::kBadArgument},
                                           IRArguments{"NegativeChannel", -1, 5, 5, Result::kBadArgument},
                                           IRArguments{"Folder4096Bytes", 0, 5, 4096, Result::kBadArgument},
                                           IRArguments{"RelativePath4096Bytes", 1, 4096, 5,
                                                       Result::kBadArgument},
                                           IRArguments{"Folder4095Bytes", 0, 5, 4095, 0}),
                         [](const ::testing::TestParamInfo<IRArguments>& info) { return info.param.name; });

// The component's answer comes inside the request's notify call, while the
// request holds the turn: a try request made then must give up at once.
TEST_F(BridgeTest, TryRequestWhileAWaitRequestRunsIsBusyAndSendsNothing) {
  int32_t during = 1;
  component_->onRequest = [&](IMessage*) {
    const TorsaCore_Param_Value value = QvParamFloat(1.0f);
    during = bridge_.SetParameter(0x1003, &value, 0);
  };
  EXPECT_EQ(bridge_.LoadPreset("/p"), 0);
  EXPECT_EQ(during, Result::kBusy);
  EXPECT_EQ(component_->requests().size(), 1u);
}

TEST_F(BridgeTest, GroupQueryCopiesWhatFitsAndReportsTheWholeCount) {
  QvParamGroupReply reply{};
  reply.count = 15;
  for (int32_t i = 0; i < 15; ++i) reply.entries[i] = {0x800 + i, QvParamInt(QvParamKind::kInt, i)};
  Bytes bytes(kQvParamGroupReplyBytes);
  QvWriteParamGroupReply(reply, bytes.data());
  component_->script = [&](const Recorded&) {
    Answer answer;
    answer.data = bytes;
    return answer;
  };
  QvParamGroupEntry entries[11];
  std::memset(entries, 0xEE, sizeof entries);
  uint32_t count = 10;
  EXPECT_EQ(bridge_.GetParametersForGroup(0, 0x800, entries, &count), 0);
  EXPECT_EQ(count, 15u);
  EXPECT_EQ(entries[9].paramId, 0x809);
  EXPECT_EQ(entries[10].paramId, static_cast<int32_t>(0xEEEEEEEE));  // the eleventh place is not the caller's

  // A count beyond 64 is a bad reply; failures report 0.
  QvLe::PutU32(&bytes[8], 65);
  count = 10;
  EXPECT_EQ(bridge_.GetMIDIAssignsForGroup(0, 0x800, entries, &count), Result::kBadArgument);
  EXPECT_EQ(count, 0u);
  component_->script = [](const Recorded&) {
    Answer answer;
    answer.result = -4;
    return answer;
  };
  count = 10;
  EXPECT_EQ(bridge_.GetParametersForGroup(0, 0x900, entries, &count), -4);
  EXPECT_EQ(count, 0u);
}

TEST_F(BridgeTest, HostVersionHasTheInterfacesDefault) {
  QvString text("kept");
  EXPECT_EQ(bridge_.QvVarnholtPluginProcessorBridge::GetHostVersion(text), Result::kNotProvided);
  EXPECT_STREQ(text.CStr(), "kept");
}

// A component that answers GetParameter with the id times ten, so each
// request's answer is its own.
Answer TenfoldValue(const Recorded& request) {
  Answer answer;
  const Bytes& id = request.blobs.at(Attr::kPluginParamId);
  Bytes value(kQvParamValueBytes);
  QvWriteParamValueBytes(QvParamInt(QvParamKind::kInt, QvLe::GetI32(id.data()) * 10), value.data());
  answer.data = value;
  return answer;
}

// The host queues messages: the request to the component, and the
// component's answers to the controller.
class BridgeQueuedTest : public ::testing::Test {
 protected:
  BridgeQueuedTest() : bridge_(controller_.get(), kShortWaitMs) {
    controller_->bridge = &bridge_;
    component_->script = TenfoldValue;
  }
  void SetUp() override {
    ASSERT_EQ(controller_->connect(toComponent_.get()), Steinberg::kResultOk);
    ASSERT_EQ(component_->connect(toController_.get()), Steinberg::kResultOk);
  }
  void TearDown() override {
    controller_->routeTo(nullptr);
    component_->routeTo(nullptr);
    for (ConnectionProxy* proxy :
         {toComponent_.get(), toController_.get(), directToComponent_.get(), directToController_.get()}) {
      proxy->cut();
    }
    controller_->disconnect(toComponent_.get());
    component_->disconnect(toController_.get());
  }

  InterfacePtr<HostApplication> host_ = InterfacePtr<HostApplication>::adopt(new HostApplication);
  InterfacePtr<ControllerHalf> controller_ =
      InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host_.get()));
  InterfacePtr<ScriptedComponent> component_ =
      InterfacePtr<ScriptedComponent>::adopt(new ScriptedComponent(host_.get()));
  InterfacePtr<ConnectionProxy> toComponent_ =
      InterfacePtr<ConnectionProxy>::adopt(new ConnectionProxy(component_.get(), Delivery::kQueued));
  InterfacePtr<ConnectionProxy> toController_ =
      InterfacePtr<ConnectionProxy>::adopt(new ConnectionProxy(controller_.get(), Delivery::kQueued));
  InterfacePtr<ConnectionProxy> directToComponent_ =
      InterfacePtr<ConnectionProxy>::adopt(new ConnectionProxy(component_.get(), Delivery::kSynchronous));
  InterfacePtr<ConnectionProxy> directToController_ =
      InterfacePtr<ConnectionProxy>::adopt(new ConnectionProxy(controller_.get(), Delivery::kSynchronous));
  QvVarnholtPluginProcessorBridgeVST bridge_;
};

// The late answer to a request that gave up arrives while the next request
// waits; it must not be taken for that request's answer.
TEST_F(BridgeQueuedTest, PeerNeverAnswersThenTheLateAnswerIsDroppedAndTheNextGetsItsOwn) {
  TorsaCore_Param_Value value;
  EXPECT_EQ(bridge_.GetParameter(1, &value), Result::kTimedOut);
  EXPECT_EQ(value.type, 0);
  EXPECT_EQ(toComponent_->queuedCount(), 1);

  // The component handles the old request now; its answer waits in the
  // host's queue to the controller.
  EXPECT_EQ(toComponent_->deliverQueued(), 1);
  EXPECT_EQ(toController_->queuedCount(), 1);

  // The host delivers straight away from here on, and hands the late answer
  // over just as the next request reaches the component.
  controller_->routeTo(directToComponent_.get());
  component_->routeTo(directToController_.get());
  component_->onRequest = [&](IMessage*) { toController_->deliverQueued(); };
  EXPECT_EQ(bridge_.GetParameter(2, &value), 0);
  EXPECT_EQ(value.type, QvParamKind::kInt);
  EXPECT_EQ(value.value.i, 20);
  EXPECT_EQ(controller_->responses(), 2);  // the late one reached the bridge, and was dropped
  EXPECT_EQ(bridge_.GetTokenCount(), 1);
}

TEST(BridgeSlow, ByDefaultARequestWaitsTwoSecondsForItsAnswer) {
  InterfacePtr<HostApplication> host = InterfacePtr<HostApplication>::adopt(new HostApplication);
  auto controller = InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host.get()));
  auto component = InterfacePtr<ScriptedComponent>::adopt(new ScriptedComponent(host.get()));
  QvVarnholtPluginProcessorBridgeVST bridge(controller.get());
  controller->bridge = &bridge;
  HostConnection connection(component.get(), controller.get(), Delivery::kQueued);
  ASSERT_EQ(connection.connect(), Steinberg::kResultOk);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(bridge.LoadPreset("/p"), Result::kTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1990));
  connection.disconnect();
}

}  // namespace
}  // namespace bridge_test
