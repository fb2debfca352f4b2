// The audio settings panel from the program's res/ folder, loaded by the
// skin engine through the standalone's widget factory into a headless
// dialog of a windowless app: the controls it finds, and the keys that end
// it or do not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_base_units.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_ctrl.h"
#include "app/framework/qv_app.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/plugin_host_app_widget_factory.h"
#include "standalone/dialogs/yq_tap_tempo_button.h"
#include "standalone/midi/tests/fake_midi_system.h"

namespace {

// The fourth field carries the dialog frames, and SetUp passes this record both as the module and
// as the dialog module.
const QvModuleRecord kModule{"Vorn", {1, 0, 0, 0}, "Vorn", kQvDialogFrames, nullptr, nullptr};

// Application and audio host in one object, which is why the controller gets &app_ twice. Events
// and tempo changes are dropped; the fixed 120 is what the tap button's label is checked against.
// The using declaration lets the fixture call SetWidgetFactory.
class HostApp : public QvApp, public IAudioSettingsHost {
 public:
  HostApp() : QvApp(true) {}
  using QvApp::SetWidgetFactory;
  bool PostEvent(const QvUIEvent&, QvZqDialogController*) override { return true; }
  void SetHostTempo(float, bool) override {}
  void SetHostTempoValid(bool) override {}
  float GetHostTempo() const override { return 120.0f; }
};

// Keeps every result in a list, so a test can tell a dialog that never ended from one that ended
// once or twice.
struct Completion : QvZqDialogController::ICompletionDelegate {
  std::vector<int32_t> results;
  void DialogControllerCompleted(QvZqDialogController*, int32_t result) override { results.push_back(result); }
};

// X11 keysym values and, below, X11 modifier mask bits, written out so that no X header is needed.
constexpr uint32_t kXkReturn = 0xff0d, kXkEscape = 0xff1b, kXkComma = 0x2c;
constexpr uint32_t kMod1 = 1u << 3, kMod4 = 1u << 6;

class AudioSettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/audio-dialog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    ZqUseTestFonts();
    // Set through a free function, so the setting does not end with the fixture; TearDown puts {0,
    // 0} back.
    QvDlgSetBaseUnits({6, 13});
    QvDlgSetHeadlessWithoutOwner(true);
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kModule;
    params.dialogModule = &kModule;
    ASSERT_TRUE(app_.Init(params));
    // The macro has to be a string literal, since it is joined to the folder name by the compiler.
    factory_ = std::make_unique<PluginHostAppWidgetFactory>(IW_STANDALONE_RES "/zqscripts");
    app_.SetWidgetFactory(factory_.get());
    controller_ = std::make_unique<AudioSettingsDialogController>(&app_, &app_, midi_);
  }
  void TearDown() override {
    // The controller goes while the application it points to is still running. The factory goes
    // after Shutdown, because the application was given only a plain pointer to it.
    controller_.reset();
    app_.Shutdown();
    factory_.reset();
    QvDlgSetBaseUnits({0, 0});
    std::filesystem::remove_all(folder_);
  }
  // Usable only while a dialog is shown, as it searches from the dialog's root widget.
  ZqWidget* Find(const char (&id)[5]) const {
    return controller_->GetDialog()->GetRootWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)));
  }
  ZqWindowPortHeadless* SkinPort() const {
    return dynamic_cast<ZqWindowPortHeadless*>(controller_->GetDialog()->GetRootWidget()->GetWindowPort());
  }
  // Lets the dialogs work off what a key has set going; the key test reads the results only after
  // these three rounds.
  static void Settle() {
    for (int32_t step = 0; step < 3; ++step) QvDlgStepAll();
  }

  std::string folder_;
  HostApp app_;
  FakeMidiSystem midi_;
  std::unique_ptr<PluginHostAppWidgetFactory> factory_;
  std::unique_ptr<AudioSettingsDialogController> controller_;
  Completion completion_;
};

TEST_F(AudioSettingsDialog, ThePanelLoadsWithItsControlsAndTheTapButton) {
  EXPECT_STREQ(controller_->GetTitle().CStr(), "Vorn Audio Settings");
  ASSERT_TRUE(controller_->Show(&completion_));
  EXPECT_TRUE(controller_->IsAttached());
  auto* devices = dynamic_cast<ZqTextMenuWidget*>(Find("devs"));
  ASSERT_NE(devices, nullptr);
  // No test here starts the audio system, so "(none)" is the only entry.
  ASSERT_EQ(devices->GetMenu().GetItemCount(), 1);
  EXPECT_STREQ(devices->GetMenu().GetItem(0)->text, "(none)");
  auto* sizes = dynamic_cast<ZqTextMenuWidget*>(Find("bfsz"));
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->GetValue(), 128);
  // The cast succeeds only if the panel's 'tapt' element was made by the standalone's factory;
  // another kind of push button would give null.
  auto* tap = dynamic_cast<YqTapTempoButton*>(Find("tapt"));
  ASSERT_NE(tap, nullptr);
  EXPECT_STREQ(tap->Label().GetText(), "120.0");
  EXPECT_NE(tap->GetField(), nullptr);  // the skin's build event reached it
  // Ends the dialog before TearDown destroys its controller.
  controller_->Abort();
}

struct KeyCase {
  const char* name;
  uint32_t keysym;
  uint32_t state;
  int32_t ended;  // 0: still open
};

// Adds only the parameter, so the plain test above is not repeated for each key.
class AudioSettingsKeys : public AudioSettingsDialog, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AudioSettingsKeys, ThePreferencesShortcutsCloseAndAPlainReturnDoesNot) {
  ASSERT_TRUE(controller_->Show(&completion_));
  SkinPort()->InjectKey(true, GetParam().keysym, GetParam().state);
  Settle();
  if (GetParam().ended == 0) {
    EXPECT_TRUE(completion_.results.empty());
    controller_->Abort();
  } else {
    // Comparing the whole list asks for exactly one completion with this result, not just for one
    // among several.
    EXPECT_EQ(completion_.results, std::vector<int32_t>{GetParam().ended});
  }
}

// AltReturn and Return send the same keysym and differ only in the modifier: with kMod1 the dialog
// ends with kQvDlgCancel, without it the dialog stays open and the test aborts it.
INSTANTIATE_TEST_SUITE_P(Keys, AudioSettingsKeys,
                         ::testing::Values(KeyCase{"AltReturn", kXkReturn, kMod1, kQvDlgCancel},
                                           KeyCase{"LogoComma", kXkComma, kMod4, kQvDlgCancel},
                                           KeyCase{"Return", kXkReturn, 0, 0},
                                           KeyCase{"Escape", kXkEscape, 0, kQvDlgCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
