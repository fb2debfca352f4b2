// Skinned dialogs: a panel file shown through the widget factory in a
// dialog held over the app's window, ended by keys, buttons, the
// controller's answers, a close and an abort.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs/dialog_base_units.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_ctrl.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/framework/testing/test_skin_loader.h"
#include "app/framework/tests/app_fixture.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_registry.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"

namespace {

// Passed to InjectKey by the ending tests as the key that is pressed.
constexpr uint32_t kXkReturn = 0xff0d, kXkEscape = 0xff1b;

// SetUp hands Init the address of this record, so it stays at namespace scope and outlives each
// test's app. Its kQvDialogFrames table supplies the frame templates, and the first test looks for
// kQvSkinnedDialogFrameId on the frame that opens.
const QvModuleRecord kFrameModule{"Tmod", {1, 2, 3, 0}, "Ironwake Test", kQvDialogFrames, nullptr, nullptr};

// A field, OK and Cancel on a 240 x 120 panel.
const char kPanel[] = R"(<zq>
  <panel_widget id="dlgp" left="0" top="0" width="240" height="120">
    <text_edit_widget id="name" left="10" top="10" width="150" height="20"/>
    <pushbutton_widget id="okay" left="60" top="80" width="75" height="25"/>
    <pushbutton_widget id="canc" left="150" top="80" width="75" height="25"/>
  </panel_widget>
</zq>
)";

// Real push buttons and text fields; plain panels for the rest.
class DialogFactory : public QvRecordingFactory {
 public:
  using QvRecordingFactory::QvRecordingFactory;
  // Click sends a real press and release, so the buttons have to be widgets that react to them.
  ZqWidget* CreatePushButton(int32_t id, int32_t) override { return new ZqPushButtonWidget(id); }
  ZqWidget* CreateTextEdit(int32_t id, int32_t) override {
    return new ZqTextEditWidget(id, ZqRect(0, 0, 1, 1), ZqFont("Sans"), 12, ZqColor(0, 0, 0),
                                ZqColor(255, 255, 255));
  }
};

// A controller whose answers a test can switch. The flags are read at the moment the question is
// asked, so changing one while the dialog is open affects the next key or click.
class LoggedController : public QvZqDialogController {
 public:
  LoggedController(QvApp* app, const char* panel) : QvZqDialogController(app, "Settings", panel) {}
  // With refusePanel set, the base class never sees the panel and the attach fails. Otherwise the
  // base class decides.
  bool AttachDialogWidget(ZqWidget* panel) override {
    return !refusePanel && QvZqDialogController::AttachDialogWidget(panel);
  }
  bool ShouldAccept() override { return accept; }
  bool ShouldCancel() override { return cancel; }
  bool refusePanel = false;
  bool accept = true;
  bool cancel = true;
};

// Keeps each completion in order. Tests compare the whole vector, so a completion delivered twice
// fails them just as a wrong result does.
struct CompletionLog : QvZqDialogController::ICompletionDelegate {
  std::vector<int32_t> results;
  bool deleteController = false;
  void DialogControllerCompleted(QvZqDialogController* controller, int32_t result) override {
    results.push_back(result);
    // The result is stored before the delete. The log belongs to the fixture and survives, but
    // once this returns the controller is gone, so code after the callback must not touch it.
    if (deleteController) delete controller;
  }
};

class ZqDialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Fixed base units keep dialog-unit sizes independent of the fonts on the machine. TearDown
    // sets them back to zero so that later tests don't inherit them.
    QvDlgSetBaseUnits({6, 13});
    QvDlgSetHeadlessWithoutOwner(true);
    // The panel has to be on disk before a test calls Show, because the controller is given only
    // its file name.
    WriteFile("skin/dialog.xml", kPanel);
    factory_ = std::make_unique<DialogFactory>((folder_ + "/skin").c_str());
    QvAppInitParams params = Params(4);
    params.dialogModule = &kFrameModule;
    // A failure here ends SetUp and keeps the test body from running; TearDown still runs.
    ASSERT_TRUE(app_.Init(params));
    app_.SetWidgetFactory(factory_.get());
  }
  void TearDown() override {
    // The app holds the factory as a raw pointer, so it is shut down before the factory is
    // destroyed.
    app_.Shutdown();
    factory_.reset();
    QvDlgSetBaseUnits({0, 0});
    AppTest::TearDown();
  }

  ZqWindowPortBase* OwnerPort() { return ZqFindWindowPort(app_.GetHostWindow()); }
  // Null once the controller has dropped its dialog, which the ending tests use to tell an open
  // dialog from an ended one.
  static QvDlgWindow* FrameOf(const QvZqDialogController& c) {
    return c.GetDialog() ? QvDlgFromWindow(c.GetDialog()->GetWindowHandle()) : nullptr;
  }
  // The port of the skinned root widget, which is not the frame's own port. It is null without a
  // dialog or when the port is not the headless one; the injecting callers use it unchecked, so
  // Show must have succeeded first.
  static ZqWindowPortHeadless* SkinPort(const QvZqDialogController& c) {
    ZqRootWidget* root = c.GetDialog() ? c.GetDialog()->GetRootWidget() : nullptr;
    return root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr;
  }
  // Needs an open dialog. The id is the four-letter one from kPanel, turned into its numeric form.
  static ZqWidget* Find(const QvZqDialogController& c, const char* id) {
    return c.GetDialog()->GetRootWidget()->FindWidgetById(QvTestFourCC(id));
  }
  // Presses and releases at the centre of the button. For okay, left 60 and width 75 give right
  // 135, top 80 and height 25 give bottom 105, so the click lands at (97, 92) after integer
  // division.
  static void Click(const QvZqDialogController& c, const char* id) {
    ZqWidget* button = Find(c, id);
    const ZqRect r = button->GetRectInRoot();
    const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SkinPort(c)->InjectButton(true, 1, at);
    // The port is fetched again for the release, so the press alone must leave the dialog open.
    SkinPort(c)->InjectButton(false, 1, at);
  }
  // The posted end command's wake-up, and the collection after it.
  static void Settle() {
    // A fixed number of steps, not a wait for the end, so cases where the dialog must stay open
    // get the same chance to end it.
    for (int32_t step = 0; step < 3; ++step) QvDlgStepAll();
  }

  // Declared before app_ and therefore destroyed after it, which matches the order in TearDown.
  std::unique_ptr<DialogFactory> factory_;
  TestApp app_;
  CompletionLog completion_;
};

TEST_F(ZqDialogTest, ShowOpensThePanelSizedToItOverTheHeldOwner) {
  LoggedController controller(&app_, "dialog.xml");
  ASSERT_TRUE(controller.Show(&completion_));
  EXPECT_EQ(app_.GetActiveDialogController(), &controller);
  QvDlgWindow* frame = FrameOf(controller);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTemplate().id, kQvSkinnedDialogFrameId);
  // 240 x 120 from the panel, not the frame's 309 x 177 dialog units.
  EXPECT_EQ(frame->GetClientSize(), ZqPoint(240, 120));
  EXPECT_EQ(controller.GetDialog()->GetRootWidget()->GetBounds(), ZqRect(0, 0, 240, 120));
  // Centred over the owner with the panel's size.
  const ZqPoint at = ZqGetWindowPosition(frame->GetWindow());
  const ZqPoint ownerAt = ZqGetWindowPosition(app_.GetHostWindow());
  const ZqPoint ownerSize = OwnerPort()->GetClientSize();
  // 120 and 60 are half of the panel's 240 x 120, so both sides are the centre point.
  EXPECT_EQ(at.x + 120, ownerAt.x + ownerSize.x / 2);
  EXPECT_EQ(at.y + 60, ownerAt.y + ownerSize.y / 2);
  // While the dialog is up, anything opened next gets the dialog's window as its parent. After the
  // end the host window is the parent again.
  EXPECT_EQ(app_.GetDialogParentWindow(), controller.GetDialog()->GetWindowHandle());
  // A disabled owner is what makes the dialog modal, so the end has to enable it again.
  EXPECT_FALSE(OwnerPort()->IsEnabled());
  EXPECT_NE(controller.GetPanel(), nullptr);
  EXPECT_TRUE(completion_.results.empty());

  // Close only posts the end. The completion arrives while Settle runs the steps, not inside this
  // call.
  controller.Close(kQvDlgOk);
  Settle();
  EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgOk});
  // A controller that is not persistent lets go of its dialog at the end; the test of the kept
  // dialog shows the other case.
  EXPECT_EQ(controller.GetDialog(), nullptr);
  EXPECT_EQ(app_.GetActiveDialogController(), nullptr);
  EXPECT_EQ(app_.GetDialogParentWindow(), app_.GetHostWindow());
  EXPECT_TRUE(OwnerPort()->IsEnabled());
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

// The same key can have a different outcome depending on where it arrives: at the skinned root, at
// a focused text field or at the frame's port.
enum class Input { kEscape, kReturn, kReturnInField, kOkay, kCancel, kEscapeOnFrame };

struct EndingCase {
  const char* name;
  Input input;
  bool accept;
  bool cancel;
  // In the table, 1 keeps Return and 2 keeps Escape from ending the dialog.
  int32_t keyFlags;
  int32_t ended;  // 0: still open
};

class DialogEnding : public ZqDialogTest, public ::testing::WithParamInterface<EndingCase> {};

// Sets the controller's answers, sends one input and lets the steps run. A row with a result
// expects exactly that one completion; a row with 0 expects none and then ends the dialog with
// Abort.
TEST_P(DialogEnding, EndsAsTheTableSays) {
  const EndingCase& c = GetParam();
  LoggedController controller(&app_, "dialog.xml");
  controller.accept = c.accept;
  controller.cancel = c.cancel;
  controller.SetKeyFlags(c.keyFlags);
  ASSERT_TRUE(controller.Show(&completion_));
  switch (c.input) {
    case Input::kEscape:
      SkinPort(controller)->InjectKey(true, kXkEscape);
      break;
    case Input::kReturn:
      SkinPort(controller)->InjectKey(true, kXkReturn);
      break;
    case Input::kReturnInField:
      // The focus moves first so that Return goes to the text field, where it must not accept the
      // dialog.
      controller.GetDialog()->GetRootWidget()->SetFocus(Find(controller, "name"), false);
      SkinPort(controller)->InjectKey(true, kXkReturn);
      break;
    case Input::kOkay:
      Click(controller, "okay");
      break;
    case Input::kCancel:
      Click(controller, "canc");
      break;
    case Input::kEscapeOnFrame:
      // The frame wants every key: its own Escape handling stays out.
      static_cast<ZqWindowPortHeadless*>(FrameOf(controller)->GetPort())->InjectKey(true, kXkEscape);
      break;
  }
  Settle();
  if (c.ended == 0) {
    EXPECT_TRUE(completion_.results.empty());
    ASSERT_NE(FrameOf(controller), nullptr);
    EXPECT_EQ(app_.GetActiveDialogController(), &controller);
    controller.Abort();
    // Checked without another Settle: Abort reports its result before it returns.
    EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgErrAborted});
  } else {
    EXPECT_EQ(completion_.results, std::vector<int32_t>{c.ended});
    EXPECT_EQ(controller.GetDialog(), nullptr);
  }
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

// Refused rows let the input through but have the controller say no, and Kept rows stop the key by
// flag although the controller would agree. EscapeKept, for example, has cancel true and flags 2,
// so it expects 0 and takes the Abort branch.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DialogEnding,
    ::testing::Values(EndingCase{"Escape", Input::kEscape, true, true, 0, kQvDlgCancel},
                      EndingCase{"EscapeRefused", Input::kEscape, true, false, 0, 0},
                      EndingCase{"EscapeKept", Input::kEscape, true, true, 2, 0},
                      EndingCase{"Return", Input::kReturn, true, true, 0, kQvDlgOk},
                      EndingCase{"ReturnRefused", Input::kReturn, false, true, 0, 0},
                      EndingCase{"ReturnKept", Input::kReturn, true, true, 1, 0},
                      EndingCase{"ReturnInField", Input::kReturnInField, true, true, 0, 0},
                      EndingCase{"Okay", Input::kOkay, true, true, 0, kQvDlgOk},
                      EndingCase{"OkayRefused", Input::kOkay, false, true, 0, 0},
                      EndingCase{"Cancel", Input::kCancel, true, true, 0, kQvDlgCancel},
                      EndingCase{"EscapeOnFrame", Input::kEscapeOnFrame, true, true, 0, kQvDlgCancel}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// A refusal because another dialog is open is silent: the second delegate hears nothing. This
// differs from a start that fails, which does report to its delegate.
TEST_F(ZqDialogTest, ASecondShowWhileOneIsOpenIsFalseAndCreatesNothing) {
  LoggedController first(&app_, "dialog.xml");
  LoggedController second(&app_, "dialog.xml");
  ASSERT_TRUE(first.Show(&completion_));
  CompletionLog other;
  EXPECT_FALSE(second.Show(&other));
  EXPECT_EQ(second.GetDialog(), nullptr);
  EXPECT_EQ(QvDlgOpenCount(), 1);
  EXPECT_EQ(app_.GetActiveDialogController(), &first);
  EXPECT_TRUE(other.results.empty());
  first.Abort();
}

struct FailedStart {
  const char* name;
  const char* panel;
  bool refusePanel;
};

class DialogStartFailure : public ZqDialogTest, public ::testing::WithParamInterface<FailedStart> {};

// Show both returns false and calls the delegate, so a caller that handles each of the two would
// handle one failure twice. The checks come right after Show, with no steps in between.
TEST_P(DialogStartFailure, ShowIsFalseTheDelegateHearsMinus1199OnceAndNothingStays) {
  LoggedController controller(&app_, GetParam().panel);
  controller.refusePanel = GetParam().refusePanel;
  EXPECT_FALSE(controller.Show(&completion_));
  EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgErrAborted});
  EXPECT_EQ(controller.GetDialog(), nullptr);
  EXPECT_EQ(app_.GetActiveDialogController(), nullptr);
  EXPECT_EQ(QvDlgOpenCount(), 0);
  EXPECT_TRUE(OwnerPort()->IsEnabled());
  // And it can be shown again once the panel is there.
  if (std::string(GetParam().panel) == "../dialog.xml") return;
  // The cause of each remaining row is removed: the refusal is lifted for dialog.xml, which SetUp
  // wrote, and missing.xml now exists. The row with the outside path has left already, since
  // nothing written here would satisfy it.
  controller.refusePanel = false;
  WriteFile("skin/missing.xml", kPanel);
  EXPECT_TRUE(controller.Show(&completion_));
  controller.Abort();
}

INSTANTIATE_TEST_SUITE_P(Starts, DialogStartFailure,
                         ::testing::Values(FailedStart{"MissingPanel", "missing.xml", false},
                                           FailedStart{"PanelPathOutsideTheSkin", "../dialog.xml", false},
                                           FailedStart{"ControllerRefusesPanel", "dialog.xml", true}),
                         [](const ::testing::TestParamInfo<FailedStart>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ZqDialogTest, CloseActiveDialogAbortsWithMinus1199AndReleasesTheOwner) {
  LoggedController controller(&app_, "dialog.xml");
  ASSERT_TRUE(controller.Show(&completion_));
  app_.CloseActiveDialog();
  // The app's close reports at once, unlike the controller's Close, so this holds before Settle.
  EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgErrAborted});
  EXPECT_EQ(controller.GetDialog(), nullptr);
  EXPECT_EQ(app_.GetActiveDialogController(), nullptr);
  EXPECT_TRUE(OwnerPort()->IsEnabled());
  Settle();
  EXPECT_EQ(QvDlgOpenCount(), 0);
  // The controller outlives its aborted dialog and can open another.
  EXPECT_TRUE(controller.Show(&completion_));
  controller.Abort();
}

TEST_F(ZqDialogTest, AKeptDialogIsReusedWithItsControllerStillAsked) {
  LoggedController controller(&app_, "dialog.xml");
  // Persistent keeps the dialog object after its end, so the pointer taken below must be the same
  // after Settle and after the second Show.
  controller.SetPersistent(true);
  ASSERT_TRUE(controller.Show(&completion_));
  QvZqDialog* dialog = controller.GetDialog();
  controller.Close(kQvDlgCancel);
  Settle();
  ASSERT_EQ(controller.GetDialog(), dialog);
  ASSERT_TRUE(controller.Show(&completion_));
  EXPECT_EQ(controller.GetDialog(), dialog);
  // Refusing only now proves that the reused dialog still asks this controller: a lost link would
  // let Escape end it and add a second result.
  controller.cancel = false;
  SkinPort(controller)->InjectKey(true, kXkEscape);
  Settle();
  EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgCancel});
  controller.Abort();
  EXPECT_EQ(completion_.results, (std::vector<int32_t>{kQvDlgCancel, kQvDlgErrAborted}));
}

TEST_F(ZqDialogTest, ADelegateMayDeleteTheControllerWhenTheDialogEnds) {
  // On the heap because the delegate deletes it.
  auto* controller = new LoggedController(&app_, "dialog.xml");
  completion_.deleteController = true;
  ASSERT_TRUE(controller->Show(&completion_));
  Click(*controller, "okay");
  // The controller is deleted during these steps, so the checks below use only the fixture and
  // global state.
  Settle();
  EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgOk});
  EXPECT_EQ(app_.GetActiveDialogController(), nullptr);
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

// Destroying the controller is not a completion: the delegate hears nothing, while the owner is
// released and the app forgets the controller before any step runs.
TEST_F(ZqDialogTest, DeletingTheControllerOfAnOpenDialogEndsItQuietly) {
  auto* controller = new LoggedController(&app_, "dialog.xml");
  ASSERT_TRUE(controller->Show(&completion_));
  delete controller;
  EXPECT_TRUE(completion_.results.empty());
  EXPECT_EQ(app_.GetActiveDialogController(), nullptr);
  EXPECT_TRUE(OwnerPort()->IsEnabled());
  Settle();
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

// Other threads close the dialog while it ends, is deleted and is shown
// again: a post never reaches a dialog being deleted.
using ZqDialogCloseThreads = ZqDialogTest;

// Showing, stepping and aborting stay on the test's thread; the others only call Close. Many of
// those calls come when no dialog is open, and they must not add a completion.
TEST_F(ZqDialogCloseThreads, ClosesFromOtherThreadsWhileDialogsComeAndGo) {
  LoggedController controller(&app_, "dialog.xml");
  std::atomic<bool> stop{false};
  std::vector<std::thread> closers;
  for (int32_t t = 0; t < 4; ++t) {
    closers.emplace_back([&controller, &stop, t] {
      while (!stop.load()) {
        // Threads 0 and 2 ask for OK, 1 and 3 for Cancel, so either result may win a round.
        controller.Close(t % 2 == 0 ? kQvDlgOk : kQvDlgCancel);
        std::this_thread::yield();
      }
    });
  }
  for (int32_t round = 0; round < 30; ++round) {
    ASSERT_TRUE(controller.Show(&completion_));
    // Bounded so that a round in which no close gets through cannot hang; Abort then ends it.
    for (int32_t step = 0; step < 100 && controller.GetDialog(); ++step) QvDlgStepAll();
    if (controller.GetDialog()) controller.Abort();
  }
  stop.store(true);
  // After the joins no new Close can be posted, so Settle only works off what is left.
  for (std::thread& closer : closers) closer.join();
  Settle();
  // One completion for each of the 30 rounds, whichever way it ended.
  EXPECT_EQ(completion_.results.size(), 30u);
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

}  // namespace
