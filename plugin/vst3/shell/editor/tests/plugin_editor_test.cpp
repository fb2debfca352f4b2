#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/port/headless_windows.h"
#include "plugin/vst3/shell/editor/editor_resource_folder.h"
#include "plugin/vst3/shell/editor/editor_stand_in_app.h"
#include "plugin/vst3/shell/editor/param_value_variant.h"
#include "plugin/vst3/shell/editor/tests/scripted_bridge.h"

namespace editor_test {
namespace {

const QvModuleRecord kRecord{"Vorn", {1, 2, 3, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};

// One call to the host side; its fourth argument, the value's kind, is not kept.
struct HostEdit {
  int32_t gesture;
  int32_t hostIndex;
  double display;
};

// hostTakes is the answer to every edit. A refused edit is recorded as well, which lets a test
// tell a refusal from an edit that was never offered.
class TestEditor : public QvVarnholtPluginEditor {
 public:
  using QvVarnholtPluginEditor::QvVarnholtPluginEditor;
  bool EditHostParameter(int32_t gesture, int32_t hostIndex, double display, int32_t) override {
    edits.push_back({gesture, hostIndex, display});
    return hostTakes;
  }
  std::vector<HostEdit> edits;
  bool hostTakes = true;
};

TorsaCore_Param_Value Float(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only host index 4 maps back to a core id, so index 5 serves as an unmapped one; core id
    // 0x7777 is in neither map.
    state.hostIndexOf = {{0x1001, 4}, {0x3107, 9}, {0x3207, 10}, {0x3407, 11}};
    state.coreIdOf = {{4, 0x1001}};
    parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 800), true);
  }
  void TearDown() override {
    // The editor owns a child of the parent window and writes to state while it is destroyed, so
    // it goes first.
    editor.reset();
    ZqHeadlessDestroyWindow(parent);
  }

  // ASSERT_TRUE in a helper returns from the helper alone: a failed open marks the test as failed,
  // but the test's body still runs on.
  void Open() { ASSERT_TRUE(editor->Open(5, &kRecord, parent)); }
  // Null before Open. The cast relies on the default application, as this suite sets no maker.
  QvEditorStandInApp* App() { return static_cast<QvEditorStandInApp*>(editor->GetApp()); }
  // The events the app drained, as its log writes them.
  std::vector<std::string> Drain() {
    // The log is never cleared, so a second drain returns the earlier events along with the new
    // ones.
    App()->ProcessUIEvents();
    return App()->GetLog();
  }
  // Counts over the whole log, hence since the application was made and not since the last call.
  size_t DirectSetEvents() {
    size_t n = 0;
    for (const std::string& line : Drain()) n += line == "event 32";
    return n;
  }

  ScriptedBridge::State state;
  std::unique_ptr<TestEditor> editor = std::make_unique<TestEditor>(std::make_unique<ScriptedBridge>(&state));
  ZqNativeWindow parent = nullptr;
};

struct DragCase {
  const char* name;
  bool rendering;
  // Gestures that reached the processor directly, in order.
  std::vector<int32_t> direct;
  size_t events32;
};

class EditorDrag : public EditorTest, public ::testing::WithParamInterface<DragCase> {};

// While rendering, gestures 1 and 3 go directly and both 2s reach the host alone, hence two sets
// and two events. Stopped, all four go directly and the host still hears four.
TEST_P(EditorDrag, ADragReachesHostAndProcessorByTheGestureRules) {
  state.rendering = GetParam().rendering;
  Open();
  const TorsaCore_Param_Value v = Float(0.5f);
  for (int32_t gesture : {1, 2, 2, 3}) EXPECT_TRUE(editor->SetParameter(gesture, 0x1001, &v));
  std::vector<int32_t> direct;
  for (const SetCall& call : state.sets) {
    EXPECT_EQ(call.id, 0x1001);
    direct.push_back(call.gesture);
  }
  EXPECT_EQ(direct, GetParam().direct);
  // The host hears every step, at the parameter's host index.
  ASSERT_EQ(editor->edits.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(editor->edits[i].gesture, (std::vector<int32_t>{1, 2, 2, 3})[i]);
    EXPECT_EQ(editor->edits[i].hostIndex, 4);
    EXPECT_DOUBLE_EQ(editor->edits[i].display, 0.5);
  }
  EXPECT_EQ(DirectSetEvents(), GetParam().events32);
}

INSTANTIATE_TEST_SUITE_P(All, EditorDrag,
                         ::testing::Values(DragCase{"Rendering", true, {1, 3}, 2},
                                           DragCase{"Stopped", false, {1, 2, 2, 3}, 4}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

class EditorLinkedDelay : public EditorTest, public ::testing::WithParamInterface<int32_t> {};

// The scripted bridge reports rendering by default, which would keep gesture 2 off the direct path
// for other mapped ids. Here one direct set and one host edit must both appear.
TEST_P(EditorLinkedDelay, PartnersOfTheLinkedDelaysAreAlwaysSetDirectly) {
  Open();
  const TorsaCore_Param_Value v = Float(0.25f);
  EXPECT_TRUE(editor->SetParameter(2, GetParam(), &v));
  ASSERT_EQ(state.sets.size(), 1u);
  EXPECT_EQ(state.sets[0].gesture, 2);
  EXPECT_EQ(editor->edits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(All, EditorLinkedDelay, ::testing::Values(0x3107, 0x3207, 0x3407));

// Gesture 2 while rendering skips the first direct set; the host then refuses, and the fallback
// sets the processor without posting event 32.
TEST_F(EditorTest, AnEditTheHostRefusesIsSetDirectlyWithoutAnotherEvent) {
  Open();
  editor->hostTakes = false;
  const TorsaCore_Param_Value v = Float(0.5f);
  EXPECT_TRUE(editor->SetParameter(2, 0x1001, &v));
  ASSERT_EQ(state.sets.size(), 1u);
  EXPECT_EQ(DirectSetEvents(), 0u);
  // A gesture the host kit does not know is one it refuses: a direct set.
  state.sets.clear();
  // Gesture 8 is no drag step, so it is set directly at once. That set succeeds, so the host's
  // refusal brings no second one and the count stays at one.
  EXPECT_TRUE(editor->SetParameter(8, 0x1001, &v));
  EXPECT_EQ(state.sets.size(), 1u);
}

TEST_F(EditorTest, ARefusedDirectSetIsReportedAsAFailure) {
  Open();
  state.setResult = -4;
  const TorsaCore_Param_Value v = Float(0.5f);
  // The host takes this edit, yet the answer is false: once a direct set has been tried, its
  // result decides.
  EXPECT_FALSE(editor->SetParameter(0, 0x1001, &v));
  // An unmapped id still goes to the processor, never to the host.
  state.setResult = 0;
  EXPECT_TRUE(editor->SetParameter(0, 0x7777, &v));
  // The one edit is from the first call; the unmapped id added none.
  EXPECT_EQ(editor->edits.size(), 1u);
}

TEST_F(EditorTest, HostChangesBecomeTypedParameterEvents) {
  Open();
  TorsaCore_Param_Value i{};
  i.type = 2;
  i.value.i = -3;
  // With a core id given, the value passes through as it is, here kind 2 and -3, and neither the
  // index nor the display value is used.
  editor->HostParameterChanged(7, 0.0f, 0x2001, i);
  // -1: mapped through the bridge from the host index.
  editor->HostParameterChanged(4, 0.75f, -1, TorsaCore_Param_Value{});
  // Unmapped: dropped.
  editor->HostParameterChanged(5, 0.75f, -1, TorsaCore_Param_Value{});
  const std::vector<std::string> log = Drain();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "event 1 " + std::to_string(0x2001) + " " + std::to_string(kQvVariantInt32) + " -3");
  // The float's text has more decimals, as 1.5 gives 1.500000 in the table below, so only its
  // start is compared.
  EXPECT_EQ(log[1].rfind("event 1 " + std::to_string(0x1001) + " " + std::to_string(kQvVariantFloat) + " 0.75", 0),
            0u)
      << log[1];
}

TEST_F(EditorTest, AnAttachedAppIsPostedToAndClosedAsAnOpenedOne) {
  auto app = std::make_unique<QvEditorStandInApp>();
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = &kRecord;
  params.parentWindow = parent;
  params.editor = editor.get();
  // AttachApp takes ownership and starts nothing, so the application must be initialised before it
  // is handed over.
  ASSERT_TRUE(app->Init(params));
  QvEditorStandInApp* attached = app.get();
  editor->AttachApp(std::move(app));
  EXPECT_EQ(editor->GetApp(), attached);
  editor->PresetContentsChanged();
  attached->ProcessUIEvents();
  EXPECT_EQ(attached->GetLog(), std::vector<std::string>{"event 13"});
  editor->CloseWindow();
  EXPECT_EQ(editor->GetApp(), nullptr);
}

TEST_F(EditorTest, AHostChangeWhileAPresetLoadsIsNotPosted) {
  Open();
  // Runs inside the bridge's LoadPreset, while the editor has its loading flag up. The same change
  // sent after the load must be posted, which shows that the flag came down again.
  state.duringLoadPreset = [this] { editor->HostParameterChanged(4, 0.5f, -1, TorsaCore_Param_Value{}); };
  EXPECT_EQ(editor->LoadPreset("a.vorn"), 0);
  EXPECT_TRUE(Drain().empty());
  editor->HostParameterChanged(4, 0.5f, -1, TorsaCore_Param_Value{});
  EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(EditorTest, TwentyExternalNotificationsArriveInThreePolls) {
  Open();
  for (int32_t k = 0; k < 20; ++k) state.notifications.push_back({k, k + 1, k + 2, k + 3});
  editor->PollExternalNotifications();
  // Batches hold at most eight: 8 + 8 + 4 = 20, and the short third batch ends the polling.
  EXPECT_EQ(state.notificationPolls, 3);
  const std::vector<std::string> log = Drain();
  EXPECT_EQ(log, std::vector<std::string>(20, "event 25"));
}

TEST_F(EditorTest, PresetChangesAndImpulseResponsesPostTheirEvents) {
  Open();
  editor->PresetContentsChanged();
  // A successful impulse-response load posts the direct-set event too, though no parameter is set.
  EXPECT_EQ(editor->LoadIRFile(0, "cab.wav", "/tmp"), 0);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"event 13", "event 32"}));
}

TEST_F(EditorTest, NothingIsPostedWithoutAnOpenWindow) {
  editor->PresetContentsChanged();
  editor->HostParameterChanged(4, 0.5f, -1, TorsaCore_Param_Value{});
  // Opening afterwards gives a log to look at: its being empty shows that the earlier calls were
  // dropped, not held back for the next window.
  Open();
  EXPECT_TRUE(Drain().empty());
}

TEST_F(EditorTest, OpenGivesTheApplicationTheVariantsParameters) {
  Open();
  QvEditorStandInApp* app = App();
  EXPECT_EQ(app->GetWindowMode(), 5);
  EXPECT_STREQ(app->GetCompany().CStr(), "Vantrel");
  // Both ids come from QvVariantEditorIds, so they must match the variant linked into this test.
  EXPECT_EQ(app->GetApplicationId(), 32794u);
  EXPECT_EQ(app->GetProductCode(), 2097250326u);
  EXPECT_STREQ(app->GetResourceFolder().CStr(), QvEditorResourceFolder(&kRecord).CStr());
  const std::string folder = app->GetResourceFolder().CStr();
  // Only the tail is compared, since the front of the path depends on the machine.
  EXPECT_EQ(folder.substr(folder.size() - std::string("/Vantrel/Vorn/res").size()), "/Vantrel/Vorn/res");
  EXPECT_EQ(app->GetEngineVersionResult(), 7);
  EXPECT_STREQ(app->GetEngineBuild().CStr(), "build 42");
  EXPECT_EQ(editor->GetHostId(), 4);
  // The stand-in's tree sizes the root.
  int32_t l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(app->GetRootBounds(&l, &t, &r, &b));
  EXPECT_EQ(r - l, 960);
  EXPECT_EQ(b - t, 540);
  // Its window is a child of the host's.
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(app->GetChildWindow(), &info));
  EXPECT_EQ(info.parent, parent);
}

TEST_F(EditorTest, AFailedOpenLeavesNoApplication) {
  // Without a parent window the application's Init fails, and Open discards the application before
  // storing it.
  EXPECT_FALSE(editor->Open(5, &kRecord, nullptr));
  EXPECT_EQ(editor->GetApp(), nullptr);
}

TEST_F(EditorTest, TheHostTopWindowIsTheAncestorBelowTheScreen) {
  ZqNativeWindow inner = ZqHeadlessCreateWindow(parent, ZqPoint(600, 400), true);
  ASSERT_TRUE(editor->Open(5, &kRecord, inner));
  // The chain is the application's window, inner, parent, screen: the walk starts at inner and
  // must climb one step further to parent.
  EXPECT_EQ(editor->GetHostTopWindow(), parent);
  editor->CloseWindow();
  EXPECT_EQ(editor->GetApp(), nullptr);
  EXPECT_EQ(editor->GetHostTopWindow(), nullptr);
}

TEST_F(EditorTest, DestructionSwitchesMuteAndTunerOffAndDeletesTheBridge) {
  Open();
  editor.reset();
  // Both sets come from the destructor, which sends them before it drops the bridge; each is a
  // false Bool under gesture 5.
  ASSERT_EQ(state.sets.size(), 2u);
  EXPECT_EQ(state.sets[0].id, 0x20007);
  EXPECT_EQ(state.sets[1].id, 0x20006);
  for (const SetCall& call : state.sets) {
    EXPECT_EQ(call.gesture, 5);
    EXPECT_EQ(call.value.type, 1);
    EXPECT_EQ(call.value.value.b, 0);
  }
  EXPECT_TRUE(state.destroyed);
  // No child is left because the destructor also closes the application's window.
  EXPECT_TRUE(ZqHeadlessChildren(parent).empty());
}

// The end of the scope also runs the destructor without a bridge, where the two closing sets have
// to be skipped.
TEST(EditorWithoutBridge, AnswersMinusOne) {
  class Bare : public QvVarnholtPluginEditor {
   public:
    Bare() : QvVarnholtPluginEditor(nullptr) {}
    bool EditHostParameter(int32_t, int32_t, double, int32_t) override { return false; }
  } editor;
  EXPECT_EQ(editor.LoadIRFile(0, "a.wav", ""), -1);
  EXPECT_EQ(editor.SetMIDIAssign(0x1001, 7), -1);
  EXPECT_EQ(editor.LoadPreset("a.vorn"), -1);
}

struct ValueCase {
  const char* name;
  TorsaCore_Param_Value value;
  eQvVariantType type;
  const char* text;
};

class ParamValueVariant : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParamValueVariant, KindsBecomeTheirVariantTypes) {
  const QvVariant v = QvParamValueToVariant(GetParam().value);
  EXPECT_EQ(v.GetType(), GetParam().type);
  EXPECT_STREQ(v.ToString().CStr(), GetParam().text);
}

// Copies raw bits in, so the table can hold patterns that a typed assignment would not give, such
// as a Bool whose first byte is zero and second is not.
TorsaCore_Param_Value Value(int32_t type, uint32_t bits) {
  TorsaCore_Param_Value v{};
  v.type = type;
  std::memcpy(v.value.bytes, &bits, 4);
  return v;
}

// On a little-endian machine 0x100 is stored as 00 01 00 00, so its first byte makes it false;
// 0xFFFFFFFE read as a signed integer is -2.
INSTANTIATE_TEST_SUITE_P(All, ParamValueVariant,
                         ::testing::Values(ValueCase{"BoolFirstByte", Value(1, 0x100), kQvVariantBool, "false"},
                                           ValueCase{"BoolTrue", Value(1, 0x1), kQvVariantBool, "true"},
                                           ValueCase{"Int", Value(2, 0xFFFFFFFEu), kQvVariantInt32, "-2"},
                                           ValueCase{"Float", Float(1.5f), kQvVariantFloat, "1.500000"},
                                           ValueCase{"Other", Value(4, 1), kQvVariantEmpty, ""}),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

}  // namespace
}  // namespace editor_test
