// One processor on the shared install root, its engine calls recorded, with
// a recording shell, a recording history and a clock the test moves. The
// processor lock is held around every call, as the shells hold it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/core/testing/engine_log.h"
#include "plugin/core/testing/processor_world.h"

namespace processortest {

// One call of HostParameterChanged. The index is a host row, not a parameter id, and the value is
// in the host's units; HostToPluginParam turns the pair back into an id and a typed value.
struct Report {
  uint32_t index;
  float value;
  bool notify;
};

// Stands in for the host's side and only takes notes; it never calls back into the processor, so
// an echo happens only when a test sends one.
class RecordingShell : public IQvPluginProcessShell {
 public:
  void PresetContentsChanged() override { ++presetChanges; }
  void HostParameterChanged(uint32_t hostIndex, float value, bool notifyController) override {
    reports.push_back({hostIndex, value, notifyController});
  }
  void Clear() {
    presetChanges = 0;
    // Emptying the vector keeps its capacity, so room reserved earlier survives a Clear.
    reports.clear();
  }
  int presetChanges = 0;
  std::vector<Report> reports;
};

// One history call. Which fields are filled depends on what: "parameter" sets both values and
// linked, "snapshot" sets newValue and snapshot, "ir" the two paths with the channel as id,
// "group" sets group and linked. The rest keep their defaults, so snapshot is null for the other
// three.
struct Push {
  std::string what;  // "parameter", "snapshot", "ir", "group"
  uint32_t id = 0;
  TorsaCore_Param_Value newValue{};
  TorsaCore_Param_Value oldValue{};
  QvLinkedChanges linked;
  QvEditGroup group;
  std::string newPath;
  std::string oldPath;
  std::unique_ptr<QvPresetImage> snapshot;
};

// Accepts each entry with 0 and stores it in order of arrival. Undo and Redo count the request
// without applying anything, so tests can tell that a command arrived but not what it would
// restore.
class RecordingHistory : public IQvProcessorHistory {
 public:
  int32_t PushParameterChange(uint32_t id, const TorsaCore_Param_Value& newValue,
                              const TorsaCore_Param_Value& oldValue, const QvLinkedChanges& linked) override {
    Push& p = Add("parameter", id);
    p.newValue = newValue;
    p.oldValue = oldValue;
    p.linked = linked;
    return 0;
  }
  int32_t PushPresetSnapshot(uint32_t id, const TorsaCore_Param_Value& value,
                             const QvPresetImage& image) override {
    Push& p = Add("snapshot", id);
    p.newValue = value;
    // Copied at once, because the image passed in may be a slot that the caller overwrites right
    // after this call.
    p.snapshot = std::make_unique<QvPresetImage>(image);
    return 0;
  }
  int32_t PushIRChange(uint32_t channel, const QvString& newPath, const QvString& oldPath) override {
    Push& p = Add("ir", channel);
    p.newPath = newPath.CStr();
    p.oldPath = oldPath.CStr();
    return 0;
  }
  int32_t PushGroup(const QvEditGroup& group, const QvLinkedChanges& linked) override {
    // The entry goes under the group's first id, which has a meaning only if the group holds at
    // least one change.
    Push& p = Add("group", static_cast<uint32_t>(group.ids[0]));
    p.group = group;
    p.linked = linked;
    return 0;
  }
  int32_t Undo() override {
    ++undos;
    return 0;
  }
  int32_t Redo() override {
    ++redos;
    return 0;
  }
  int32_t GetUndoId() const override { return undoId; }
  int32_t GetRedoId() const override { return redoId; }

  std::vector<Push> pushes;
  int undos = 0;
  int redos = 0;
  // -1 stands for no target. Tests set these two by hand to see them come through the undo and
  // redo target ids.
  int32_t undoId = -1;
  int32_t redoId = -1;

 private:
  // The reference is good only until the next Add, since growth of the vector moves its elements.
  // Callers fill it in straight away.
  Push& Add(const char* what, uint32_t id) {
    pushes.emplace_back();
    pushes.back().what = what;
    pushes.back().id = id;
    return pushes.back();
  }
};

// The core's millisecond clock, moved by the test.
class TestClock {
 public:
  TestClock() {
    // The time is set before the function is installed, so a reader never gets the value an
    // earlier test left behind.
    Now().store(1000);
    g_qvCoreClock.store(&Read);
  }
  ~TestClock() { g_qvCoreClock.store(saved_); }
  // A copy would put the old clock back when it was destroyed, while the original was still in
  // use.
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  void Set(uint32_t ms) { Now().store(ms); }
  // The addition wraps at 32 bits, as the tests of the clock's wrap need.
  void Advance(uint32_t ms) { Now().fetch_add(ms); }

 private:
  // Shared by all instances, because the clock hook takes a plain function that cannot carry an
  // object. Atomic, as threads other than the test's may read the time.
  static std::atomic<uint32_t>& Now() {
    static std::atomic<uint32_t> now{0};
    return now;
  }
  static uint32_t Read() { return Now().load(); }
  // Initialised before the constructor's body runs, so it holds the previous clock and not Read.
  QvCoreClockFn saved_ = g_qvCoreClock.load();
};

inline TorsaCore_Param_Value F(float f) {
  return QvFloatValue(f);
}
inline TorsaCore_Param_Value I(int32_t i) {
  return QvIntValue(i);
}
inline TorsaCore_Param_Value B(bool b) {
  return QvBoolValue(b);
}

struct ProcessorFixture : ::testing::Test {
  void TearDown() override {
    // Tests that fail early may leave no processor, hence the check. It is stopped and destroyed
    // here, while the shell and history it points to still exist.
    if (processor) processor->Stop();
    processor.reset();
  }
  // Only builds the processor, with two inputs; starting the engine is a separate step.
  void Make(uint32_t outputs = 2, bool withShell = true) {
    processor = std::make_unique<QvPluginProcessor2>(0, withShell ? &shell : nullptr, 2, outputs);
    processor->SetHistory(&history);
  }
  // Starts the engine instance and forgets what the start did.
  void StartQuietly() {
    // A failing ASSERT leaves only this helper. The calling test goes on.
    ASSERT_EQ(processor->Start(), 0);
    ASSERT_NE(processor->GetAdapter().GetHandle(), -1);
    enginelog::Calls().clear();
    shell.Clear();
  }
  // Moves the clock past the echo window the last preset apply opened.
  void CloseEchoWindow() { clock.Advance(QvPluginProcessor2::kEchoWindowMs + 1); }

  // The kinds the tests use: 0 is a single edit, 1, 2 and 3 begin, move and end a gesture, 4
  // applies without a history entry, 5 comes from the host, and 7, 8 and 9 open, extend and close
  // a group. The result is 0 when applied, 2 when ignored and negative when refused.
  int32_t Set(uint32_t id, const TorsaCore_Param_Value& value, int32_t kind) {
    processor->Lock();
    const int32_t r = processor->SetParameter(id, &value, kind);
    processor->Unlock();
    return r;
  }
  TorsaCore_Param_Value Get(uint32_t id, int32_t* result = nullptr) {
    TorsaCore_Param_Value v{};
    processor->Lock();
    const int32_t r = processor->GetParameter(id, &v);
    processor->Unlock();
    if (result != nullptr) *result = r;
    return v;
  }
  // The host row of an id.
  uint32_t RowOf(uint32_t id) {
    // If the lookup fails the test is marked failed and -1 turns into 0xffffffff, which is no
    // valid row. Only the row is wanted, so the value is a dummy and the host value's output is
    // null.
    int32_t index = -1;
    const TorsaCore_Param_Value any = F(0.0f);
    EXPECT_EQ(processor->PluginToHostParam(id, &any, &index, nullptr), 0) << std::hex << id;
    return static_cast<uint32_t>(index);
  }

  enginelog::Logged logged;
  TestClock clock;
  RecordingShell shell;
  RecordingHistory history;
  // Declared last and so destroyed first, before the shell, history and clock it uses.
  std::unique_ptr<QvPluginProcessor2> processor;
};

inline bool SameValue(const TorsaCore_Param_Value& a, const TorsaCore_Param_Value& b) {
  return QvParamValueSame(a, b);
}

}  // namespace processortest
