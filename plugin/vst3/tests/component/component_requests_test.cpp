// The editor's requests answered by real components of the Vorn variant on
// their own processors: each instance a component joined to a controller
// half with its bridge through the host kit's synchronous proxies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/parameter_changes.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/processor_bridge_vst.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/tests/bridge_halves.h"
#include "plugin/vst3/varnholt_vst.h"

namespace componenttest {
namespace {

using namespace Steinberg;
using bridge_test::ControllerHalf;
using Vst::QvVarnholtVST;

// The tests' own time in milliseconds. It stands still until a test adds to it, so time windows
// can be crossed exactly and without sleeping. Atomic, as the clock function may be called from
// the threads that some tests start.
std::atomic<uint32_t> g_now{5000};
uint32_t TestClock() {
  return g_now.load();
}

// One plug-in instance: its component, its controller's half and bridge.
class Instance {
 public:
  explicit Instance(Hosting::HostApplication* host)
      : component_(new QvVarnholtVST),
        controller_(InterfacePtr<ControllerHalf>::adopt(new ControllerHalf(host))),
        bridge_(controller_.get(), 2000) {
    // Set before the halves are connected below, so the controller half has its bridge by the time
    // messages can arrive.
    controller_->bridge = &bridge_;
    EXPECT_EQ(component_->initialize(host), kResultOk);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 256, 48000.0};
    EXPECT_EQ(component_->setupProcessing(setup), kResultOk);
    connection_ = std::make_unique<Hosting::HostConnection>(component_, controller_.get());
    EXPECT_EQ(connection_->connect(), kResultOk);
  }
  // The link is cut first, while both ends are still there, and then the component is ended and
  // its reference given back. The other members go after this body, in reverse order of
  // declaration: connection, bridge, controller half.
  ~Instance() {
    connection_->disconnect();
    component_->terminate();
    component_->release();
  }

  QvVarnholtVST& component() { return *component_; }
  QvPluginProcessor2& processor() { return *component_->GetProcessor(); }
  QvVarnholtPluginProcessorBridgeVST& bridge() { return bridge_; }

  // One silent 256-frame block with the host's controller c at value v.
  void ProcessController(uint8_t c, double v) {
    // Reference counted, so it is made with new and given back by release once process has
    // returned.
    auto* changes = new Hosting::ParameterChanges;
    // Ids from the parameter count upwards stand for controllers: with 118 rows, controller 7 is
    // id 125.
    changes->add(component_->GetHostParamCount() + c, 0, v);
    std::vector<float> l(256), r(256), ol(256), orr(256);
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), orr.data()};
    // The silence flags stay 0 although the samples are zeros, so the component is not told that
    // the input is silent.
    Vst::AudioBusBuffers in{2, 0, {ins}};
    Vst::AudioBusBuffers out{2, 0, {outs}};
    // Zeroed, so there is no process context and no list for output changes; the component has to
    // render without either.
    Vst::ProcessData data{};
    data.symbolicSampleSize = Vst::kSample32;
    // As large as the maximum block announced in setupProcessing, and not to be raised without
    // raising that too.
    data.numSamples = 256;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = changes;
    EXPECT_EQ(component_->process(data), kResultOk);
    changes->release();
  }

 private:
  // A raw pointer owning the one reference from new, which the destructor releases. The order of
  // the members matters: bridge_ is built from controller_ and so has to be declared after it.
  QvVarnholtVST* component_;
  InterfacePtr<ControllerHalf> controller_;
  QvVarnholtPluginProcessorBridgeVST bridge_;
  std::unique_ptr<Hosting::HostConnection> connection_;
};

class ComponentRequests : public ::testing::Test {
 protected:
  // Put in place before a test opens an instance, so the components read the test's time from
  // their start.
  void SetUp() override { g_qvCoreClock.store(&TestClock); }
  void TearDown() override {
    // The instances were initialised with this host and have to be gone before it is released.
    // Left to the fixture's destructor, they would go after it.
    instances_.clear();
    host_->release();
  }
  // The reference stays good when more instances are opened: a growing vector moves the
  // unique_ptrs, not the instances they point to.
  Instance& Open() {
    instances_.push_back(std::make_unique<Instance>(host_));
    // Past the window in which the processor refuses the host's echoes.
    g_now.fetch_add(1000);
    return *instances_.back();
  }

  // A float row of the host table that the editor may move.
  static uint32_t FloatRow(QvPluginProcessor2& p) {
    for (uint32_t i = 0; i < p.GetParameterCount(); ++i) {
      // A row needs a range wider than one point, or a test could not move its value and see a
      // difference.
      const QvParamDef* def = p.GetParamRow(i);
      if (def->defaultValue.type == QvParamKind::kFloat && def->max.value.f > def->min.value.f &&
          !QvIsProcessorParamId(def->id))
        return i;
    }
    // Marks the test as failed but lets it go on with row 0; a fatal assertion cannot be used in a
    // function that returns a value.
    ADD_FAILURE() << "no float row";
    return 0;
  }

  Hosting::HostApplication* host_ = new Hosting::HostApplication(u"Ironwake Host Kit");
  std::vector<std::unique_ptr<Instance>> instances_;
};

// Four different fields for each k, so that a mixed-up order or field shows: k = 3 gives 103, 3,
// -3, 21.
EXTERNAL_PLUGIN_NOTIFY Notification(int32_t k) {
  return EXTERNAL_PLUGIN_NOTIFY{100 + k, k, -k, 7 * k};
}

TEST_F(ComponentRequests, TwentyQueuedNotificationsComeBackEightEightAndFour) {
  Instance& a = Open();
  Instance& b = Open();
  // All twenty are sent before the other instance asks once, so they have to wait in its queue
  // without loss.
  for (int32_t k = 0; k < 20; ++k) {
    const EXTERNAL_PLUGIN_NOTIFY n = Notification(k);
    ASSERT_EQ(a.bridge().BroadcastExternalNotification(&n), 0);
  }
  int32_t next = 0;
  // One request hands out eight at most and takes them off the queue. The fourth finds it empty,
  // which is a success with count 0 and not an error.
  for (uint32_t expected : {8u, 8u, 4u, 0u}) {
    QvExternalNotifications got{};
    ASSERT_EQ(b.bridge().GetExternalNotifications(&got), 0);
    ASSERT_EQ(got.count, expected);
    for (uint32_t i = 0; i < got.count; ++i, ++next) {
      // next runs on across the batches, so this checks the order 0 to 19 and not just the order
      // within one answer.
      const EXTERNAL_PLUGIN_NOTIFY want = Notification(next);
      EXPECT_EQ(std::memcmp(&got.items[i], &want, sizeof want), 0) << next;
    }
  }
}

TEST_F(ComponentRequests, ABroadcastReachesEveryOtherInstanceButNotItsSender) {
  Instance& a = Open();
  Instance& b = Open();
  Instance& c = Open();
  const EXTERNAL_PLUGIN_NOTIFY n = Notification(3);
  ASSERT_EQ(a.bridge().BroadcastExternalNotification(&n), 0);
  // The second receiver still finds the notification after the first has fetched it, so fetching
  // for one instance takes nothing from another.
  for (Instance* other : {&b, &c}) {
    QvExternalNotifications got{};
    ASSERT_EQ(other->bridge().GetExternalNotifications(&got), 0);
    ASSERT_EQ(got.count, 1u);
    EXPECT_EQ(got.items[0].what, n.what);
    EXPECT_EQ(got.items[0].intParam3, n.intParam3);
  }
  QvExternalNotifications own{};
  ASSERT_EQ(a.bridge().GetExternalNotifications(&own), 0);
  EXPECT_EQ(own.count, 0u);
}

TEST_F(ComponentRequests, AssigningAControllerThatMovedAppliesItsValueAtOnce) {
  Instance& a = Open();
  const uint32_t index = FloatRow(a.processor());
  const QvParamDef* row = a.processor().GetParamRow(index);
  const auto id = static_cast<int32_t>(row->id);
  // 100/127 lands exactly on controller value 100. Nothing is assigned to the controller yet, so
  // the value read next is the one from before the assignment.
  a.ProcessController(7, 100.0 / 127.0);
  TorsaCore_Param_Value before{};
  ASSERT_EQ(a.bridge().GetParameter(id, &before), 0);

  // No block is processed after this. The new value can come just from the controller position the
  // processor remembered.
  ASSERT_EQ(a.bridge().SetMIDIAssign(id, 7), 0);
  uint8_t cc = 0;
  ASSERT_EQ(a.bridge().GetMIDIAssign(id, &cc), 0);
  EXPECT_EQ(cc, 7);
  TorsaCore_Param_Value now{};
  ASSERT_EQ(a.bridge().GetParameter(id, &now), 0);
  // In the parameter's own units, without display scale and offset: a range of 0 to 1 gives about
  // 0.787.
  const float want = row->min.value.f + (row->max.value.f - row->min.value.f) * (100.0f / 127.0f);
  ASSERT_EQ(now.type, QvParamKind::kFloat);
  EXPECT_NEAR(now.value.f, want, 1e-5f);
  // Guards the check above, which would prove nothing if the parameter had stood at that value
  // from the start.
  EXPECT_NE(before.value.f, now.value.f);

  // The list the editor reads back holds it, in the MIDI form of the group.
  QvParamGroupEntry entries[64];
  // Goes in as the room in entries and comes back as the number of entries.
  uint32_t count = 64;
  // The group is the id without its low byte and without the bits above the sixteenth: 0x803
  // belongs to 0x800.
  const auto group = static_cast<int32_t>(row->id & 0xff00u);
  ASSERT_EQ(a.bridge().GetMIDIAssignsForGroup(0, group, entries, &count), 0);
  bool found = false;
  // The second bound keeps the loop inside the array whatever count comes back.
  for (uint32_t i = 0; i < count && i < 64; ++i) {
    if (entries[i].paramId != id) continue;
    found = true;
    EXPECT_EQ(entries[i].value.type, QvParamKind::kInt);
    EXPECT_EQ(entries[i].value.value.i, 7);
  }
  EXPECT_TRUE(found);
}

// A group as it is asked for and the ids expected in the answer, first and last both included.
struct GroupCase {
  const char* name;
  int32_t paramClass;
  int32_t group;
  int32_t first;
  int32_t last;
};

class ComponentGroupRequest : public ComponentRequests, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ComponentGroupRequest, ListsTheGroupsIdsWithTheProcessorsValues) {
  const GroupCase& g = GetParam();
  Instance& a = Open();
  QvParamGroupEntry entries[64];
  uint32_t count = 64;
  ASSERT_EQ(a.bridge().GetParametersForGroup(g.paramClass, g.group, entries, &count), 0);
  // The ids follow one another without a gap: 0x800 to 0x80e makes 15 entries.
  ASSERT_EQ(count, static_cast<uint32_t>(g.last - g.first + 1));
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(entries[i].paramId, g.first + static_cast<int32_t>(i));
    TorsaCore_Param_Value direct{};
    a.processor().Lock();
    a.processor().GetParameter(static_cast<uint32_t>(entries[i].paramId), &direct);
    a.processor().Unlock();
    EXPECT_EQ(entries[i].value.type, direct.type) << i;
    // Compared as raw bytes, which needs no switch over the kinds. Bytes that a kind does not use
    // have to match as well.
    EXPECT_EQ(std::memcmp(&entries[i].value.value, &direct.value, sizeof direct.value), 0) << i;
  }
}

// The request names the group without its class; in the ids the class stands above the low 16
// bits, so class 1 with group 0xf000 lists ids from 0x1f000.
const GroupCase kGroups[] = {
    {"AmpGroup", 0, 0x800, 0x800, 0x80e},
    {"DelayGroup", 0, 0x3100, 0x3100, 0x3110},
    {"GlobalsOfClassOne", 1, 0xf000, 0x1f000, 0x1f003},
};

INSTANTIATE_TEST_SUITE_P(Groups, ComponentGroupRequest, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentRequests, HostParamInfoDescribesEveryRowWithItsDefaultAsADisplayValue) {
  Instance& a = Open();
  const int32_t n = a.bridge().GetHostParamCount();
  // Fixes the size of the table: adding or removing a host parameter means changing this number.
  ASSERT_EQ(n, 118);
  for (int32_t i = 0; i < n; ++i) {
    QvHostParamInfo info{};
    ASSERT_EQ(a.bridge().GetHostParamInfo(i, &info), 0) << i;
    const QvParamDef* def = a.processor().GetParamRow(static_cast<uint32_t>(i));
    EXPECT_EQ(info.paramId, def->id) << i;
    // A name arrives cut to 255 characters; a shorter one arrives whole.
    EXPECT_EQ(std::string(info.name), std::string(def->name).substr(0, 255)) << i;
    EXPECT_EQ(info.defaultValue, QvParamValueToHostValue(*def, def->defaultValue)) << i;
    // The expected range is worked out here from the definition, by the shared range function, and
    // not copied from the answer. A row without options counts as one with an empty text.
    QvHostParamRow row;
    row.options = def->options != nullptr ? def->options : "";
    row.minimum = def->min;
    row.maximum = def->max;
    row.defaultValue = def->defaultValue;
    row.displayScale = def->displayScale;
    row.displayOffset = def->displayOffset;
    const QvHostDisplayRange range = QvGetHostDisplayRange(row);
    EXPECT_EQ(info.style, range.style) << i;
    EXPECT_EQ(info.lo, range.lo) << i;
    EXPECT_EQ(info.hi, range.hi) << i;
    EXPECT_EQ(info.formatter, reinterpret_cast<uint64_t>(def->formatter)) << i;
  }
  // Valid indices are 0 to n - 1, so n is the first one to be refused.
  QvHostParamInfo past{};
  EXPECT_EQ(a.bridge().GetHostParamInfo(n, &past), QvBridgeResult::kBadArgument);
}

TEST_F(ComponentRequests, SavedPresetIsDescribedAndLoadsBack) {
  Instance& a = Open();
  char folder[] = "/tmp/iw_component_presetsXXXXXX";
  // mkdtemp writes the chosen name over the X's, so folder has to be a writable array.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/Edge.vorn";
  const uint32_t index = FloatRow(a.processor());
  const auto id = static_cast<int32_t>(a.processor().GetParamRow(index)->id);
  TorsaCore_Param_Value saved{};
  ASSERT_EQ(a.bridge().GetParameter(id, &saved), 0);

  ASSERT_EQ(a.bridge().SavePreset(QvString(path.c_str()), QvString("Edge"), 3), 0);
  QvPresetInfo info{};
  ASSERT_EQ(a.bridge().GetPresetInfo(&info), 0);
  EXPECT_STREQ(info.name, "Edge");
  EXPECT_EQ(info.category, 3);
  EXPECT_EQ(std::string(info.path), path);
  // A category the preset image cannot hold is refused, not saved as another.
  EXPECT_EQ(a.bridge().SavePreset(QvString(path.c_str()), QvString("Edge"), 300), QvBridgeResult::kBadArgument);

  TorsaCore_Param_Value moved = saved;
  const QvParamDef* row = a.processor().GetParamRow(index);
  // Goes to the maximum, or to the minimum if the value already is the maximum, so that it surely
  // differs from the saved one and the load has something to bring back.
  moved.value.f = saved.value.f == row->max.value.f ? row->min.value.f : row->max.value.f;
  ASSERT_GE(a.bridge().SetParameter(id, &moved, 0), 0);
  ASSERT_EQ(a.bridge().LoadPreset(QvString(path.c_str())), 0);
  TorsaCore_Param_Value back{};
  ASSERT_EQ(a.bridge().GetParameter(id, &back), 0);
  // Compared exactly: the float has to pass through the preset file unchanged.
  EXPECT_EQ(back.value.f, saved.value.f);
  EXPECT_EQ(a.bridge().LoadPreset(QvString((std::string(folder) + "/none.vorn").c_str())) < 0, true);

  // rmdir removes just an empty folder, so the file goes first.
  std::remove(path.c_str());
  rmdir(folder);
}

TEST_F(ComponentRequests, StatusSaysTheProcessorRendersWhileBlocksCome) {
  Instance& a = Open();
  QvRealTimeStatus status{};
  ASSERT_EQ(a.bridge().GetRealTimeStatus(&status), 0);
  EXPECT_FALSE(status.IsRendering());
  a.ProcessController(20, 0.5);
  ASSERT_EQ(a.bridge().GetRealTimeStatus(&status), 0);
  EXPECT_TRUE(status.IsRendering());
  EXPECT_EQ(status.bytes[2], 20);  // the controller the host moved last
  // Moves the time by exactly the limit: at kRenderAliveMs after the last block the processor
  // already counts as not rendering.
  g_now.fetch_add(QvPluginProcessor2::kRenderAliveMs);
  ASSERT_EQ(a.bridge().GetRealTimeStatus(&status), 0);
  EXPECT_FALSE(status.IsRendering());
}

// The editor's polls go without the processor lock: while another thread
// holds it they are still answered, and the parameter requests wait for it.
class ComponentRequestThreads : public ComponentRequests {};

TEST_F(ComponentRequestThreads, PollsAreAnsweredWhileTheProcessorLockIsHeld) {
  Instance& a = Open();
  Instance& b = Open();
  std::mutex m;
  std::condition_variable cv;
  bool held = false;
  bool release = false;
  // Takes the lock of the first instance and keeps it until release is set. The wait for held
  // below makes sure the polls really meet a taken lock.
  std::thread holder([&] {
    a.processor().Lock();
    {
      std::lock_guard<std::mutex> g(m);
      held = true;
    }
    cv.notify_all();
    std::unique_lock<std::mutex> u(m);
    cv.wait(u, [&] { return release; });
    a.processor().Unlock();
  });
  {
    std::unique_lock<std::mutex> u(m);
    cv.wait(u, [&] { return held; });
  }
  QvRealTimeStatus status{};
  // EXPECT and not ASSERT while the holder runs: leaving the test early would destroy a thread
  // that has not been joined, which ends the whole program.
  EXPECT_EQ(a.bridge().GetRealTimeStatus(&status), 0);
  const EXTERNAL_PLUGIN_NOTIFY n = Notification(1);
  // Sent by the other instance into the queue of the one whose lock is taken, so delivery must not
  // need the receiver's processor lock either.
  EXPECT_EQ(b.bridge().BroadcastExternalNotification(&n), 0);
  QvExternalNotifications got{};
  EXPECT_EQ(a.bridge().GetExternalNotifications(&got), 0);
  EXPECT_EQ(got.count, 1u);
  int32_t hostId = -1;
  EXPECT_EQ(a.bridge().GetHostId(&hostId), 0);
  QvHostParamInfo info{};
  EXPECT_EQ(a.bridge().GetHostParamInfo(0, &info), 0);

  // A parameter request waits for the lock and is answered once it is free.
  std::atomic<bool> answered{false};
  // Starts at 1 so that the 0 checked at the end can come just from the call. A plain int will do,
  // as it is read after the join.
  int32_t result = 1;
  std::thread asker([&] {
    TorsaCore_Param_Value v{};
    result = a.bridge().GetParameter(static_cast<int32_t>(a.processor().GetParamRow(0)->id), &v);
    answered.store(true);
  });
  // Real time, not the test clock. A thread that starts late has not answered either, so a slow
  // machine cannot fail the check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(answered.load());
  {
    std::lock_guard<std::mutex> g(m);
    release = true;
  }
  cv.notify_all();
  // The asker can finish just after the holder has unlocked, so release has to be set before
  // either join.
  holder.join();
  asker.join();
  EXPECT_TRUE(answered.load());
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace componenttest
