/*
 * Runs the bridge from several threads to check that its requests take turns. A request goes from
 * the bridge through a host proxy to the scripted component, whose answer returns through a second
 * proxy to the controller and its bridge. While one request holds the turn, try operations return
 * busy and wait operations queue behind it. Each test makes its own connection, because the
 * delivery mode decides which thread carries the answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/vst3/hosting/connection_proxy.h"
#include "plugin/vst3/processor_bridge_vst.h"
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

// Long enough that only a fault makes a wait run out.
constexpr int32_t kPatienceMs = 10000;

Answer TenfoldValue(const Recorded& request) {
  Answer answer;
  const auto id = request.blobs.find(Attr::kPluginParamId);
  // A request without a parameter id still gets an answer, with the default result and no data.
  if (id == request.blobs.end()) return answer;
  Bytes value(kQvParamValueBytes);
  QvWriteParamValueBytes(QvParamInt(QvParamKind::kInt, QvLe::GetI32(id->second.data()) * 10), value.data());
  answer.data = value;
  return answer;
}

// Waits until pred holds, for at most the patience.
template <class Pred>
bool Eventually(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  // The condition is tested before the clock, so one that already holds succeeds without a sleep.
  // It runs once per round, so a condition with side effects must allow for repeated calls.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class BridgeThreads : public ::testing::Test {
 protected:
  BridgeThreads() : bridge_(controller_.get(), kPatienceMs) { controller_->bridge = &bridge_; }

  InterfacePtr<HostApplication> host_ = InterfacePtr<HostApplication>::adopt(new HostApplication);
  InterfacePtr<ControllerHalf> controller_ =
      InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host_.get()));
  InterfacePtr<ScriptedComponent> component_ =
      InterfacePtr<ScriptedComponent>::adopt(new ScriptedComponent(host_.get()));
  // Declared after controller_, which its constructor needs, and therefore destroyed before it.
  QvVarnholtPluginProcessorBridgeVST bridge_;
};

// Inside a request in progress, a try operation gives up and sends nothing;
// a wait operation started then on another thread waits its turn and is
// answered after it.
class BridgeTurnThreads : public BridgeThreads, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(BridgeTurnThreads, TryGivesUpAndWaitQueuesBehindARequestInProgress) {
  const OperationCase& c = GetParam();
  HostConnection connection(component_.get(), controller_.get());
  ASSERT_EQ(connection.connect(), Steinberg::kResultOk);
  // The outer request must differ from the operation under test, so that the script and the
  // recorded ids can tell them apart. When the case is the parameter count itself, LoadPreset
  // takes the outer place.
  const bool outerIsCount = std::string(c.messageId) != Msg::kHostParamCount;
  component_->script = [&](const Recorded& request) {
    Answer answer;
    if (request.id == c.messageId) {
      answer.result = c.result;
      answer.data = c.reply;
    } else if (request.id == Msg::kHostParamCount) {
      answer.data = I32(1);
    }
    return answer;
  };
  std::thread waiter;
  std::atomic<int32_t> during{1};
  bool fired = false;
  component_->onRequest = [&](IMessage*) {
    // A waiting operation's own request comes through here too. Without this guard it would start
    // a second thread and assign it over a joinable one, which terminates the program.
    if (fired) return;
    fired = true;
    if (c.isTry) {
      // Called on the thread that is still inside the outer request, so waiting for the turn here
      // would hold up the very request that has it.
      during = c.call(bridge_);
    } else {
      // Needs its own thread: the outer request can only be answered once this callback returns.
      waiter = std::thread([&] { during = c.call(bridge_); });
    }
  };
  if (outerIsCount) {
    EXPECT_EQ(bridge_.GetHostParamCount(), 1);
  } else {
    EXPECT_EQ(bridge_.LoadPreset("/p"), 0);
  }
  // Joined before the checks, since the thread writes during and adds to the recorded requests.
  // Try cases never start it.
  if (waiter.joinable()) waiter.join();

  const std::vector<Recorded> requests = component_->requests();
  if (c.isTry) {
    EXPECT_EQ(during.load(), Result::kBusy);
    EXPECT_EQ(requests.size(), 1u);
  } else {
    EXPECT_EQ(during.load(), c.returns);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].id, c.messageId);
  }
  connection.disconnect();
}

INSTANTIATE_TEST_SUITE_P(All, BridgeTurnThreads, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// The host queues the requests; the test thread delivers them, so each
// answer reaches the bridge on a thread other than the requester's.
TEST_F(BridgeThreads, RequestFromAWorkerWhileTheUIThreadWaitsAreBothAnsweredInOrder) {
  auto toComponent =
      InterfacePtr<ConnectionProxy>::adopt(new ConnectionProxy(component_.get(), Delivery::kQueued));
  // Answers go straight through, so they reach the bridge inside the test thread's deliverQueued
  // call.
  auto toController =
      InterfacePtr<ConnectionProxy>::adopt(new ConnectionProxy(controller_.get(), Delivery::kSynchronous));
  ASSERT_EQ(controller_->connect(toComponent.get()), Steinberg::kResultOk);
  ASSERT_EQ(component_->connect(toController.get()), Steinberg::kResultOk);
  component_->script = TenfoldValue;

  TorsaCore_Param_Value uiValue{};
  TorsaCore_Param_Value workerValue{};
  std::atomic<int32_t> uiResult{1};
  std::atomic<int32_t> workerResult{1};
  std::thread ui([&] { uiResult = bridge_.GetParameter(1, &uiValue); });
  // Seeing the request queued proves that the UI thread has the turn before the worker starts; the
  // order checked below depends on it.
  EXPECT_TRUE(Eventually([&] { return toComponent->queuedCount() == 1; }));
  std::thread worker([&] { workerResult = bridge_.GetParameter(2, &workerValue); });
  // The worker waits for its turn; nothing of it is sent yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(toComponent->queuedCount(), 1);

  // Once the UI thread's request is answered the worker's follows, perhaps
  // within the same delivery.
  int32_t delivered = 0;
  EXPECT_TRUE(Eventually([&] {
    // Adds up over the rounds, as a delivery may find nothing, one request or both: 1, 0, 1 and a
    // single 2 both end the wait.
    delivered += toComponent->deliverQueued();
    return delivered == 2;
  }));
  // The value records are plain structs, so both threads must be joined before they are read.
  ui.join();
  worker.join();

  EXPECT_EQ(uiResult.load(), 0);
  EXPECT_EQ(uiValue.value.i, 10);
  EXPECT_EQ(workerResult.load(), 0);
  EXPECT_EQ(workerValue.value.i, 20);
  const std::vector<Recorded> requests = component_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(QvLe::GetI32(requests[0].blobs.at(Attr::kPluginParamId).data()), 1);
  EXPECT_EQ(QvLe::GetI32(requests[1].blobs.at(Attr::kPluginParamId).data()), 2);
  EXPECT_EQ(bridge_.GetTokenCount(), 1);

  // No HostConnection manages these two proxies, so the test cuts and disconnects them itself.
  toComponent->cut();
  toController->cut();
  controller_->disconnect(toComponent.get());
  component_->disconnect(toController.get());
}

// Many threads at once: every wait request gets its own answer, and try
// requests either get theirs or give up as busy.
TEST_F(BridgeThreads, ConcurrentRequestsEachGetTheirOwnAnswer) {
  HostConnection connection(component_.get(), controller_.get());
  ASSERT_EQ(connection.connect(), Steinberg::kResultOk);
  component_->script = TenfoldValue;
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::atomic<int> wrong{0};
  std::atomic<int> answeredTries{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        // Ids stay distinct because the rounds number fewer than 1000: thread 3 in round 7 asks
        // for 3007 and must get 30070, so an answer meant for another thread shows as a wrong
        // value.
        const int32_t id = t * 1000 + i;
        TorsaCore_Param_Value value{};
        if (bridge_.GetParameter(id, &value) != 0 || value.value.i != id * 10) ++wrong;
        const TorsaCore_Param_Value set = QvParamFloat(0.5f);
        const int32_t r = bridge_.SetParameter(id, &set, 0);
        if (r == 0) {
          // Both outcomes are valid for a try; any result other than success or busy counts as
          // wrong.
          ++answeredTries;
        } else if (r != Result::kBusy) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // At least one of the 800 tries must get through, or the test would pass with every one of them
  // busy.
  EXPECT_GT(answeredTries.load(), 0);
  // Turns keep requests from overlapping, so one token, given back each time, serves all four
  // threads.
  EXPECT_EQ(bridge_.GetTokenCount(), 1);
  connection.disconnect();
}

}  // namespace
}  // namespace bridge_test
