// A skinned dialog opened from the editor lives on the host's loop alone:
// the editor's step must paint it, run its timers and end it on Escape.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_base_units.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_ctrl.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "plugin/vst3/shell/editor/editor_stand_in_app.h"
#include "plugin/vst3/shell/editor/tests/scripted_bridge.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

namespace editor_test {
namespace {

constexpr uint32_t kXkEscape = 0xff1b;
// The same colour as bg_color in kPanel's markup; the paint test compares a shown pixel with it,
// so the two must change together.
constexpr uint32_t kPanelColour = 0xFF3366CC;

const QvModuleRecord kDialogRecord{"Vorn", {1, 2, 3, 0}, "Ironwake: Vorn", kQvDialogFrames, nullptr, nullptr};

const char kPanel[] = R"(<zq>
  <panel_widget id="pref" left="0" top="0" width="200" height="120"><bg_color>0xFF3366CC</bg_color></panel_widget>
</zq>
)";

class BareEditor : public QvVarnholtPluginEditor {
 public:
  explicit BareEditor(ScriptedBridge::State* state)
      : QvVarnholtPluginEditor(std::make_unique<ScriptedBridge>(state)) {}
  bool EditHostParameter(int32_t, int32_t, double, int32_t) override { return true; }
};

// Makes the base's SetWidgetFactory callable from the fixture, which puts in a factory built on
// the test's own folder.
class DialogApp : public QvEditorStandInApp {
 public:
  using QvApp::SetWidgetFactory;
};

// Keeps every result in order, so a test sees how often the dialog completed as well as with what.
struct Completion : QvZqDialogController::ICompletionDelegate {
  std::vector<int32_t> results;
  void DialogControllerCompleted(QvZqDialogController*, int32_t result) override {
    results.push_back(result);
  }
};

// Starts a DialogApp by hand and attaches it instead of calling Open, because Open makes its own
// app and these tests need one whose widget factory they can replace.
class EditorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QvDlgSetBaseUnits({6, 13});
    // mkdtemp rewrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/iw_editor_dialog_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::FILE* file = std::fopen((folder_ + "/dialog.xml").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(kPanel, file);
    std::fclose(file);
    factory_ = std::make_unique<QvRecordingFactory>(folder_.c_str());

    parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 800), true);
    auto app = std::make_unique<DialogApp>();
    QvAppInitParams params;
    params.windowMode = 5;
    params.moduleHandle = &kDialogRecord;
    params.dialogModule = &kDialogRecord;
    params.parentWindow = parent_;
    params.editor = editor_.get();
    ASSERT_TRUE(app->Init(params));
    app->SetWidgetFactory(factory_.get());
    // Taken before ownership moves to the editor; the pointer is good only until the editor closes
    // the app.
    app_ = app.get();
    editor_->AttachApp(std::move(app));
    controller_ = std::make_unique<QvZqDialogController>(app_, "Preferences", "dialog.xml");
  }
  void TearDown() override {
    // The order matters: the controller was given the app's pointer, so it goes before the editor
    // that owns the app. The parent window and the factory go after the app that was using them.
    controller_.reset();
    editor_.reset();
    ZqHeadlessDestroyWindow(parent_);
    factory_.reset();
    std::filesystem::remove_all(folder_);
    QvDlgSetBaseUnits({0, 0});
  }

  // As the host's loop turns: its timer every 10 ms.
  void Turns(int32_t count) {
    // Turns(5) moves the headless clock by 50 ms in five steps, with one StepWindows after each.
    for (int32_t turn = 0; turn < count; ++turn) {
      ZqHeadlessAdvanceClock(10);
      editor_->StepWindows();
    }
  }
  ZqWindowPortHeadless* FramePort() const {
    QvDlgWindow* frame =
        controller_->GetDialog() ? QvDlgFromWindow(controller_->GetDialog()->GetWindowHandle()) : nullptr;
    return frame ? static_cast<ZqWindowPortHeadless*>(frame->GetPort()) : nullptr;
  }
  // The port of the skinned root inside the dialog, asked for separately from the frame's; null
  // without a dialog, a root or a headless port.
  ZqWindowPortHeadless* SkinPort() const {
    ZqRootWidget* root = controller_->GetDialog() ? controller_->GetDialog()->GetRootWidget() : nullptr;
    return root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr;
  }

  std::string folder_;
  std::unique_ptr<QvRecordingFactory> factory_;
  ScriptedBridge::State state_;
  // Declared after state_, whose address its bridge holds for as long as the editor lives.
  std::unique_ptr<BareEditor> editor_ = std::make_unique<BareEditor>(&state_);
  ZqNativeWindow parent_ = nullptr;
  DialogApp* app_ = nullptr;
  std::unique_ptr<QvZqDialogController> controller_;
  Completion completion_;
};

TEST_F(EditorDialogTest, TheHostsTurnsPaintTheDialogsPanel) {
  ASSERT_TRUE(controller_->Show(&completion_));
  ASSERT_NE(SkinPort(), nullptr);
  Turns(5);
  // Asked again because a dialog that ended during the turns would leave no port, and the next
  // lines dereference it.
  ASSERT_NE(SkinPort(), nullptr);
  EXPECT_GT(SkinPort()->Shown().copyCount, 0);
  // (100, 60) is the centre of the 200 by 120 panel, well away from its edges.
  EXPECT_EQ(SkinPort()->Shown().PixelAt(100, 60), kPanelColour);
  EXPECT_GT(FramePort()->Shown().copyCount, 0);
}

TEST_F(EditorDialogTest, EscapeEndsTheDialogOnTheHostsTurns) {
  ASSERT_TRUE(controller_->Show(&completion_));
  Turns(2);
  ASSERT_NE(FramePort(), nullptr);
  FramePort()->InjectKey(true, kXkEscape);
  FramePort()->InjectKey(false, kXkEscape);
  Turns(5);
  // Comparing the whole vector also proves that the delegate was called exactly once.
  EXPECT_EQ(completion_.results, std::vector<int32_t>{kQvDlgCancel});
  EXPECT_EQ(controller_->GetDialog(), nullptr);
  EXPECT_EQ(QvDlgOpenCount(), 0);
  EXPECT_EQ(app_->GetActiveDialogController(), nullptr);
}

}  // namespace
}  // namespace editor_test
