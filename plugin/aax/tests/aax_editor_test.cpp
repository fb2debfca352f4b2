// The AAX GUI object with the stand-in editor in a mock host's view
// container over a headless window, on a process object of the real
// engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aax_process_fixture.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/port/headless_windows.h"
#include "platform/aax/mock_host/gui_notices.h"
#include "platform/aax/mock_host/host_view_container.h"
#include "plugin/aax/k47_aax_editor.h"
#include "plugin/core/params/param_values.h"
#include "plugin/vst3/shell/editor/editor_stand_in_app.h"

namespace aaxtest {
namespace {

// A control the way the product's views report clicks on a bound one.
class ParamControl : public ZqWidget {
 public:
  // The rectangle spans x 600 to 700 and y 300 to 400, so a click at (650, 350) on the root lands
  // inside this control. A test that moves either one has to keep the point within the rectangle.
  ParamControl(QvVarnholtPluginEditor* editor, int32_t pid)
      : ZqWidget(77, ZqRect(600, 300, 700, 400), ZqColor(), nullptr), editor_(editor), pid_(pid) {}
  void OnMouseDown(ZqPoint, int32_t, uint8_t modifiers) override {
    editor_->ParameterMouseDown(pid_, modifiers);
  }
  void OnMouseUp(bool, ZqPoint, int32_t, uint8_t modifiers) override {
    editor_->ParameterMouseUp(pid_, modifiers);
  }

 private:
  // Borrowed from the fixture's gui; the control keeps no hold on the editor's lifetime.
  QvVarnholtPluginEditor* editor_;
  int32_t pid_;
};

// SetUp leaves the editor initialised but without a view. Tests that need the app call Attach with
// a container type first, while the others edit parameters with no window open.
class AaxEditorTest : public AaxProcessTest {
 protected:
  void SetUp() override {
    AaxProcessTest::SetUp();
    // Make creates both the process and the controller, so it has to succeed before the editor can
    // be initialised with them.
    ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
    parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 800), true);
    gui.reset(static_cast<K47AAXEditor*>(K47AAXEditor::Create()));
    ASSERT_EQ(gui->Initialize(process, controller.get()), AAX_SUCCESS);
  }
  void TearDown() override {
    // The editor goes first, while the container, the parent window and the process it was given
    // still exist. After that the container goes before the window it was built on, and the base
    // class destroys the process last.
    gui.reset();
    container.reset();
    ZqHeadlessDestroyWindow(parent);
    AaxProcessTest::TearDown();
  }
  void Attach(int32_t type) {
    // The fixture owns the container because the editor receives a bare pointer. It has to stay
    // alive until the editor is detached with a null container or destroyed.
    container = std::make_unique<aaxhost::HostViewContainer>(type, parent);
    ASSERT_EQ(gui->SetViewContainer(container.get()), AAX_SUCCESS);
    ASSERT_NE(gui->GetApp(), nullptr);
  }
  // GetApp is null until a view has opened, so this and Drain may be used only after Attach.
  QvEditorStandInApp* App() { return static_cast<QvEditorStandInApp*>(gui->GetApp()); }
  // Pending events enter the log when they are processed, so reading the log without
  // ProcessUIEvents first could miss them.
  std::vector<std::string> Drain() {
    App()->ProcessUIEvents();
    return App()->GetLog();
  }
  // The AAX identifier is the host row's index in decimal, for example "3" for row 3, and not the
  // plug-in's own parameter id.
  AAX_IParameter* Parameter(uint32_t index) {
    return process->Parameters().GetParameterByID(std::to_string(index).c_str());
  }
  // Counting empties the queue. Tests therefore call this once to throw away earlier notices, and
  // again after the action to count what that action posted.
  uint32_t Notices() {
    uint32_t n = 0;
    AAX_CParameterNotices::Notice notice{};
    while (process->Parameters().Notices().Take(&notice)) ++n;
    return n;
  }

  ZqNativeWindow parent = nullptr;
  std::unique_ptr<K47AAXEditor> gui;
  std::unique_ptr<aaxhost::HostViewContainer> container;
};

TEST_F(AaxEditorTest, TheViewSizeIsZeroBeforeOpeningAndTheRootsHeightFirstAfter) {
  // The non-zero start shows that the call really writes zeros rather than leaving the point
  // alone.
  AAX_Point size{5.0f, 5.0f};
  ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 0.0f);
  EXPECT_EQ(size.horz, 0.0f);
  // A null point is accepted and still reports success.
  EXPECT_EQ(gui->GetViewSize(nullptr), AAX_SUCCESS);

  Attach(AAX_eViewContainer_Type_X11Window);
  EXPECT_EQ(App()->GetWindowMode(), 6);
  ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, static_cast<float>(QvEditorStandInApp::kHeight));
  EXPECT_EQ(size.horz, static_cast<float>(QvEditorStandInApp::kWidth));
  // The container was told the same size when the view opened.
  EXPECT_EQ(container->GetSizeCalls(), 1u);
  EXPECT_EQ(container->GetViewSize().vert, size.vert);
  EXPECT_EQ(container->GetViewSize().horz, size.horz);

  // The rectangle is left, top, right, bottom, so the height is 320 - 20 = 300 and the width 410 -
  // 10 = 400. The height goes into vert, the first member.
  gui->ResizeView(ZqRect(10, 20, 410, 320));
  EXPECT_EQ(container->GetViewSize().vert, 300.0f);
  EXPECT_EQ(container->GetViewSize().horz, 400.0f);
}

TEST_F(AaxEditorTest, AContainerOfNoKnownKindOpensNothing) {
  container = std::make_unique<aaxhost::HostViewContainer>(AAX_eViewContainer_Type_UIView, parent);
  // The refusal has to come before anything opens: no app is made and the container is never asked
  // to take a size.
  EXPECT_NE(gui->SetViewContainer(container.get()), AAX_SUCCESS);
  EXPECT_EQ(gui->GetApp(), nullptr);
  EXPECT_EQ(container->GetSizeCalls(), 0u);
}

TEST_F(AaxEditorTest, TheX11ContainersRunLoopServesTheWindowUntilTheContainerGoes) {
  Attach(AAX_eViewContainer_Type_X11Window);
  EXPECT_GE(container->Registrations(), 1u);  // the tick, and any descriptor
  container->RunOnce(20);
  // A null container detaches the editor. Everything it registered with the run loop has to be
  // withdrawn, because the loop belongs to a container that may go away next.
  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(container->Registrations(), 0u);
  // The window stays until the object goes.
  EXPECT_NE(gui->GetApp(), nullptr);
}

// One row serves both directions: host bits to toolkit bits and back, with windows choosing
// between the two mappings.
struct ModifierCase {
  const char* name;
  uint32_t host;
  bool windows;
  uint32_t toolkit;
};

class AaxModifiers : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(AaxModifiers, TranslateBothWays) {
  const ModifierCase& c = GetParam();
  EXPECT_EQ(K47AAXEditor::ModifiersFromHost(c.host, c.windows), c.toolkit);
  // Just the low four host bits survive the round trip, so the expected value is masked: 0xf4
  // comes back as 0x4.
  EXPECT_EQ(K47AAXEditor::ModifiersToHost(c.toolkit, c.windows), c.host & 0xfu);
}

// On a Windows view host bit 3 becomes toolkit bit 1 and bit 0 stays, so 0b1001 gives 0b0011,
// while the middle pair 0b0110 moves up to 0b1100. Other views copy the four bits unchanged.
// Higher bits are dropped first: 0x108 is treated as 0b1000 and gives 0b0010.
INSTANTIATE_TEST_SUITE_P(All, AaxModifiers,
                         ::testing::Values(ModifierCase{"WindowsShiftCtrl", 0b1001, true, 0b0011},
                                           ModifierCase{"WindowsKeyAlt", 0b0110, true, 0b1100},
                                           ModifierCase{"OtherViewCopies", 0b1011, false, 0b1011},
                                           ModifierCase{"HighBitsDropped", 0xf0 | 0b0100, false, 0b0100},
                                           ModifierCase{"HighBitsDroppedWindows", 0x100 | 0b1000, true,
                                                        0b0010}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AaxEditorTest, OnAWindowsViewACtrlClickOnAControlReachesTheHostWithItsBits) {
  Attach(AAX_eViewContainer_Type_HWND);
  const QvParamDef row = *Processor().GetParamRow(RowOfKind(Processor(), kQvValueFloat));
  ZqRootWidget* root = App()->GetRootWidget();
  auto* control = new ParamControl(gui.get(), static_cast<int32_t>(row.id));
  root->AddChild(control, false);
  control->SetVisible(true, false);
  // The window itself sees no modifier: the host's word is what counts.
  container->SetModifiers(0b1000);
  // Host bit 3 on a Windows view translates to the toolkit's Ctrl bit.
  EXPECT_EQ(gui->GetKeyModifiers(), kZqModCtrl);
  root->HandleMouse(kZqMousePress, kZqButtonLeft, ZqPoint(650, 350), 0);
  root->HandleMouse(kZqMouseRelease, kZqButtonLeft, ZqPoint(650, 350), 0);
  // The container is told the host index as text, so the plug-in id that the control passes has to
  // be translated on the way.
  const std::string id = std::to_string(HostIndex(row.id));
  ASSERT_EQ(container->GetMouseCalls().size(), 2u);
  EXPECT_TRUE(container->GetMouseCalls()[0].down);
  EXPECT_EQ(container->GetMouseCalls()[0].id, id);
  // The modifiers were translated to toolkit bits for the control and back again for the host,
  // ending at the 0b1000 they started from.
  EXPECT_EQ(container->GetMouseCalls()[0].modifiers, 0b1000u);
  EXPECT_FALSE(container->GetMouseCalls()[1].down);

  // Once the container goes, the window's own modifiers count again.
  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(gui->GetKeyModifiers(), 0);
}

TEST_F(AaxEditorTest, AClickOnAParameterTheHostLacksIsNotReported) {
  Attach(AAX_eViewContainer_Type_HWND);
  // A container is attached, so the empty call list comes from the id having no host row and not
  // from a missing view.
  gui->ParameterMouseDown(0x7ffff, kZqModCtrl);
  EXPECT_TRUE(container->GetMouseCalls().empty());
}

TEST_F(AaxEditorTest, ASingleEditOfAnIntegerToItsValueTouchesNothing) {
  const uint32_t index = RowOfKind(Processor(), kQvValueInt);
  int32_t current = 0;
  ASSERT_TRUE(Parameter(index)->GetValueAsInt32(&current));
  Notices();
  // The edit is rounded before it is compared. With a current value of 4, 4.3 rounds to 4 and is
  // dropped, while 4.6 rounds to 5 and is sent with one notice.
  EXPECT_FALSE(gui->EditHostParameter(kQvGestureSingle, static_cast<int32_t>(index), current + 0.3, 2));
  EXPECT_EQ(Notices(), 0u);
  EXPECT_TRUE(gui->EditHostParameter(kQvGestureSingle, static_cast<int32_t>(index), current + 0.6, 2));
  EXPECT_EQ(Notices(), 1u);
  // A single edit must not leave the parameter touched, since no end gesture follows to release
  // it.
  EXPECT_FALSE(Parameter(index)->IsTouched());
}

struct BoolEditCase {
  const char* name;
  int32_t gesture;
  int32_t expected;
};

class AaxBoolEdit : public AaxEditorTest, public ::testing::WithParamInterface<BoolEditCase> {};

TEST_P(AaxBoolEdit, HalfWayIsOnForASingleEditAndOffForADrag) {
  const uint32_t index = RowOfKind(Processor(), kQvValueBool);
  AAX_IParameter* p = Parameter(index);
  // Starting from the opposite state makes the result meaningful: when 1 is expected the switch
  // starts at 0, so an edit that did nothing would fail.
  ASSERT_TRUE(p->SetValueWithInt32(1 - GetParam().expected));
  // Exactly 0.5 is where the two gestures differ: a single edit turns the switch on and a perform
  // turns it off.
  EXPECT_TRUE(gui->EditHostParameter(GetParam().gesture, static_cast<int32_t>(index), 0.5, 1));
  int32_t v = -1;
  ASSERT_TRUE(p->GetValueAsInt32(&v));
  EXPECT_EQ(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, AaxBoolEdit,
                         ::testing::Values(BoolEditCase{"Single", kQvGestureSingle, 1},
                                           BoolEditCase{"Perform", kQvGesturePerform, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AaxEditorTest, FloatEditsAlwaysSetAndGesturesTouchAndRelease) {
  const uint32_t index = RowOfKind(Processor(), kQvValueFloat);
  AAX_IParameter* p = Parameter(index);
  const auto i = static_cast<int32_t>(index);
  float now = 0.0f;
  ASSERT_TRUE(p->GetValueAsFloat(&now));
  Notices();
  // Unlike an integer, a float is not compared with its current value, so sending the same number
  // twice posts two notices.
  EXPECT_TRUE(gui->EditHostParameter(kQvGestureSingle, i, now, 3));
  EXPECT_TRUE(gui->EditHostParameter(kQvGestureSingle, i, now, 3));
  EXPECT_EQ(Notices(), 2u);
  EXPECT_FALSE(p->IsTouched());

  // Begin holds the touch through the perform step until End releases it.
  EXPECT_TRUE(gui->EditHostParameter(kQvGestureBegin, i, now, 3));
  EXPECT_TRUE(p->IsTouched());
  EXPECT_TRUE(gui->EditHostParameter(kQvGesturePerform, i, now, 3));
  EXPECT_TRUE(gui->EditHostParameter(kQvGestureEnd, i, now, 3));
  EXPECT_FALSE(p->IsTouched());
  // The setting gesture is refused here even for a valid row, and so is an index beyond the table.
  EXPECT_FALSE(gui->EditHostParameter(kQvGestureSetting, i, now, 3));
  EXPECT_FALSE(gui->EditHostParameter(kQvGestureSingle, 100000, now, 3));
}

TEST_F(AaxEditorTest, AnEditTravelsToTheHostAndComesBackAsAnUpdate) {
  Attach(AAX_eViewContainer_Type_X11Window);
  const uint32_t index = RowOfKind(Processor(), kQvValueInt);
  const QvParamDef row = *Processor().GetParamRow(index);
  // Notices left from the start are dropped, so that what is served below stems from this edit.
  Notices();
  // The host is not rendering: the editor sets the processor directly too.
  ASSERT_TRUE(gui->SetParameter(kQvGestureSingle, static_cast<int32_t>(row.id), &row.max));
  EXPECT_GE(aaxhost::ServeParameterNotices(*process, gui.get()), 1u);
  Buffers b(128, 2, 2);
  Render(b);
  EXPECT_EQ(Value(row.id).value.i, row.max.value.i);
  // The host's update comes back to the views as event 1, integer as float.
  const std::vector<std::string> log = Drain();
  // The closing blank matters: without it, id 1 would also match an event for id 12.
  const std::string prefix = "event 1 " + std::to_string(row.id) + " ";
  bool updated = false;
  // Finding the prefix at position 0 means the line starts with it. Other events may be in the
  // log, so one match anywhere is enough.
  for (const std::string& line : log) updated = updated || line.rfind(prefix, 0) == 0;
  EXPECT_TRUE(updated) << "no update for " << row.id;
}

TEST_F(AaxEditorTest, ADiscreteParameterUpdateBecomesEventOne) {
  Attach(AAX_eViewContainer_Type_X11Window);
  const uint32_t index = RowOfKind(Processor(), kQvValueInt);
  const QvParamDef row = *Processor().GetParamRow(index);
  ASSERT_EQ(Parameter(index)->GetType(), AAX_eParameterType_Discrete);
  ASSERT_TRUE(Parameter(index)->SetValueWithInt32(1));
  ASSERT_EQ(gui->ParameterUpdated(std::to_string(index).c_str()), AAX_SUCCESS);
  // An unknown identifier reports success but adds no event, which is why the log below holds
  // exactly one line.
  ASSERT_EQ(gui->ParameterUpdated("no such"), AAX_SUCCESS);
  const std::vector<std::string> log = Drain();
  ASSERT_EQ(log.size(), 1u);
  // The host's integer 1, as the processor reads it.
  TorsaCore_Param_Value expected{};
  int32_t id = -1;
  // The expected value goes through the bridge because a host integer need not equal the
  // processor's value for the same row.
  ASSERT_GE(gui->GetBridge()->HostToPluginParam(static_cast<int32_t>(index), 1.0f, &id, &expected), 0);
  ASSERT_EQ(id, static_cast<int32_t>(row.id));
  const std::string prefix = "event 1 " + std::to_string(row.id) + " ";
  ASSERT_EQ(log[0].rfind(prefix, 0), 0u) << log[0];
  // The value is the text after the last blank, so "event 1 12 3" would yield "3".
  EXPECT_EQ(log[0].substr(log[0].rfind(' ') + 1), std::to_string(expected.value.i)) << log[0];
}

TEST_F(AaxEditorTest, APresetNoticeRefreshesAnOpenEditorOnly) {
  // With no view open the notice is accepted and dropped. The empty log after Attach shows that it
  // was not kept for later.
  EXPECT_EQ(gui->NotificationReceived(K47AAXProcess::kPresetChangedNotification, nullptr, 0), AAX_SUCCESS);
  Attach(AAX_eViewContainer_Type_X11Window);
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(gui->NotificationReceived(AAX_FourCC('x', 'x', 'x', 'x'), nullptr, 0), AAX_SUCCESS);
  EXPECT_EQ(gui->NotificationReceived(K47AAXProcess::kPresetChangedNotification, nullptr, 0), AAX_SUCCESS);
  EXPECT_EQ(Drain(), std::vector<std::string>({"event 13"}));
}

TEST_F(AaxEditorTest, ClosingSwitchesMuteAndTunerOffThroughTheBridge) {
  Attach(AAX_eViewContainer_Type_X11Window);
  const TorsaCore_Param_Value on = QvBoolValue(true);
  ASSERT_GE(gui->GetBridge()->SetParameter(static_cast<int32_t>(QvVarnholtPluginEditor::kMuteId), &on,
                                           kQvGestureSetting),
            0);
  // Destroying the editor closes the view and resets mute. The process is still alive, so the
  // value can be read from its processor afterwards, and TearDown's second reset finds an empty
  // pointer.
  gui.reset();
  EXPECT_EQ(Value(QvVarnholtPluginEditor::kMuteId).value.i, 0);
  EXPECT_TRUE(ZqHeadlessChildren(parent).empty());
}

}  // namespace
}  // namespace aaxtest
