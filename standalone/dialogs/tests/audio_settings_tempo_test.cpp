// The audio settings' tempo without an audio device: the stored tempo, the
// tempo toggle and the tap button's notices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/framework/qv_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/yq_tap_tempo_button.h"
#include "standalone/midi/tests/fake_midi_system.h"
#include "ui/timers/yq_basic_timer.h"

namespace {

const QvModuleRecord kModule{"Tmod", {1, 0, 0, 0}, "Ironwake Test", nullptr, nullptr, nullptr};

class HostApp : public QvApp {
 public:
  HostApp() : QvApp(true) {}
};

// Keeps only the latest tempo and validity, and accepts events without storing them, as no test
// here looks at one.
struct TempoHost : IAudioSettingsHost {
  float tempo = 120.0f;
  bool valid = true;
  bool PostEvent(const QvUIEvent&, QvZqDialogController*) override { return true; }
  void SetHostTempo(float bpm, bool v) override {
    tempo = bpm;
    valid = v;
  }
  void SetHostTempoValid(bool v) override { valid = v; }
  float GetHostTempo() const override { return tempo; }
};

// No JACK server and no started audio system: the tempo has to work without either.
class AudioSettingsTempo : public ::testing::Test {
 protected:
  // Leaves the widgets to Attach, because the stored-tempo tests run without any.
  void SetUp() override {
    char pattern[] = "/tmp/audio-tempo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    ZqUseTestFonts();
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kModule;
    params.company = "IronwakeTest";
    ASSERT_TRUE(app_.Init(params));
    controller_ = std::make_unique<AudioSettingsDialogController>(&app_, &host_, midi_);
  }
  void TearDown() override {
    // The controller goes before the port whose widgets it may still be attached to, and both go
    // before the application shuts down.
    controller_.reset();
    port_.reset();
    app_.Shutdown();
    std::filesystem::remove_all(folder_);
  }
  // Puts only the tap button and the toggle under the root. The attach still has to succeed, so
  // the device menus and texts may be missing from a panel.
  void Attach() {
    port_ = ZqWindowPortHeadless::Create(300, 100);
    ZqRootWidget* root = port_->GetRootWidget();
    tapt_ = new YqTapTempoButton();
    tapt_->SetBounds(ZqRect(10, 10, 100, 30), false);
    root->AddChild(tapt_, false);
    // Sent by hand, since no skin engine builds the button here.
    tapt_->OnWindowEvent(kZqWindowEventSkinBuilt);
    tmpo_ = new ZqToggleWidget(static_cast<int32_t>(ZqFourCC("tmpo")));
    tmpo_->SetBounds(ZqRect(110, 10, 130, 30), false);
    root->AddChild(tmpo_, false);
    ASSERT_TRUE(controller_->AttachDialogWidget(root));
  }

  std::string folder_;
  HostApp app_;
  TempoHost host_;
  FakeMidiSystem midi_;
  std::unique_ptr<ZqWindowPortHeadless> port_;
  std::unique_ptr<AudioSettingsDialogController> controller_;
  YqTapTempoButton* tapt_ = nullptr;
  ZqToggleWidget* tmpo_ = nullptr;
};

// A preference as stored and the tempo the host should then have.
struct StoredTempo {
  const char* name;
  QvVariant stored;
  float restored;
};

class AudioSettingsStoredTempo : public AudioSettingsTempo, public ::testing::WithParamInterface<StoredTempo> {};

TEST_P(AudioSettingsStoredTempo, AStoredTempoOutsideTheRangeOrNotANumberRestores120) {
  app_.SetPreference("HostTempo", GetParam().stored);
  // The host starts at 120, which is also the fallback, so it is set to 0 first; a 120 seen
  // afterwards was put there by the restore.
  host_.tempo = 0;
  // The -1 speaks only of the device: the tempo is restored all the same.
  EXPECT_EQ(controller_->RestoreAudioPreferences(), -1);  // no device stored
  EXPECT_FLOAT_EQ(host_.tempo, GetParam().restored);
  // No TempoValid is stored in these cases, and the tempo then counts as valid.
  EXPECT_TRUE(host_.valid);
}

// 300 is out of range and "abc" is no number, so both give 120, as does an empty value. 20 is
// still accepted, and the integer 90 becomes 90.0, so a number need not be stored as a float.
INSTANTIATE_TEST_SUITE_P(Stored, AudioSettingsStoredTempo,
                         ::testing::Values(StoredTempo{"Float300", QvVariant(300.0f), 120.0f},
                                           StoredTempo{"Text", QvVariant::FromCString("abc"), 120.0f},
                                           StoredTempo{"Integer90", QvVariant(90), 90.0f},
                                           StoredTempo{"Float20", QvVariant(20.0f), 20.0f},
                                           StoredTempo{"Missing", QvVariant(), 120.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSettingsTempo, TheToggleOnMakesTheTempoInvalidAndDisablesTheTapButton) {
  Attach();
  EXPECT_TRUE(tapt_->IsEffectivelyEnabled());
  // The toggle works the other way round from the flag: value 1 makes the tempo invalid, in the
  // controller and in the host alike.
  tmpo_->ChangeValue(1, false, true);
  EXPECT_FALSE(controller_->IsTempoValid());
  EXPECT_FALSE(host_.valid);
  EXPECT_FALSE(tapt_->IsEffectivelyEnabled());
  // The flag is written when the dialog closes, so it can be read back only after this.
  controller_->DetachDialogWidget();
  QvVariant stored;
  app_.GetPreference(stored, "TempoValid", QvVariant());
  // A missing preference would come back as the empty default; checking the type first keeps it
  // from being read as a stored false.
  ASSERT_EQ(stored.GetType(), kQvVariantBool);
  EXPECT_FALSE(stored.ToBool());
}

TEST_F(AudioSettingsTempo, TheTapButtonsTempoReachesTheHostAndItsTimersNoticeDoesNot) {
  Attach();
  tapt_->Tap(1000);
  // Taps at 1000 and 1500 are 500 milliseconds apart, and 60000 / 500 gives 120 beats per minute.
  tapt_->Tap(1500);
  EXPECT_FLOAT_EQ(host_.tempo, 120.0f);
  // A value that neither the taps nor the fallback gives, so any write by the notices below would
  // show.
  host_.tempo = 77.0f;
  // The hold timer's notice reaches the controller without a tempo.
  controller_->HandleWidgetMessage(YqTapTempoButton::kTempoChanged, tapt_->GetHoldTimer(), nullptr, nullptr);
  // The button itself as the sender, but with both last arguments null, must not change the tempo
  // either.
  controller_->HandleWidgetMessage(YqTapTempoButton::kTempoChanged, tapt_, nullptr, nullptr);
  EXPECT_FLOAT_EQ(host_.tempo, 77.0f);
}

}  // namespace
