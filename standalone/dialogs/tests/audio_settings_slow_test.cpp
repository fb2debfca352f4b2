// The audio settings controller over hand-built widgets on a headless
// port, a windowless application object and a JACK dummy server of the
// test's own: the menus, the stream reopened on every choice, the tempo,
// and the preferences written when the dialog closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/qv_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/yq_tap_tempo_button.h"
#include "standalone/midi/tests/fake_midi_system.h"
#include "standalone/testing/jack_dummy_server.h"

namespace {

// No dialog frames are given here: these tests never call Show, but attach the controller to
// widgets they build themselves.
const QvModuleRecord kModule{"Tmod", {1, 0, 0, 0}, "Ironwake Test", nullptr, nullptr, nullptr};

class HostApp : public QvApp {
 public:
  HostApp() : QvApp(true) {}
};

// The application's side: the events posted, the processor's tempo.
struct RecordingHost : IAudioSettingsHost {
  // Whole events are kept, not just codes, because the tests hand them back to HandleUIEvent and
  // look into their payloads.
  std::vector<QvUIEvent> events;
  float tempo = 120.0f;
  bool valid = true;
  int32_t tempoCalls = 0;
  // Only stores the event. Nothing reaches the controller until a test passes it on, so a test
  // decides when the application's queue would have delivered it. The list has no lock: while a
  // start is under way, read it only after WaitForAudioSystem.
  bool PostEvent(const QvUIEvent& event, QvZqDialogController*) override {
    events.push_back(event);
    return true;
  }
  void SetHostTempo(float bpm, bool v) override {
    tempo = bpm;
    valid = v;
    ++tempoCalls;
  }
  void SetHostTempoValid(bool v) override { valid = v; }
  float GetHostTempo() const override { return tempo; }
  // Lets a test compare the number and the order of the events in one step.
  std::vector<uint32_t> Codes() const {
    std::vector<uint32_t> codes;
    for (const QvUIEvent& e : events) codes.push_back(e.code);
    return codes;
  }
};

// The mediator's side, as calls in order.
struct RecordingDelegate : IAudioSettingsDelegate {
  std::vector<std::string> calls;
  // Every callback ends here and answers 0. The values are part of the text, as in "size 256", so
  // one comparison covers the calls, their order and their arguments.
  int32_t Note(const std::string& what) {
    calls.push_back(what);
    return 0;
  }
  int32_t AudioSystemWillInitialize() override { return Note("will-init"); }
  int32_t AudioSystemDidInitialize() override { return Note("did-init"); }
  int32_t AudioSystemWillTerminate() override { return Note("will-term"); }
  int32_t AudioSystemDidTerminate() override { return Note("did-term"); }
  int32_t SampleRateChanged(int rate) override { return Note("rate " + std::to_string(rate)); }
  int32_t BufferSizeChanged(unsigned size) override { return Note("size " + std::to_string(size)); }
  int32_t StreamDidOpen() override { return Note("opened"); }
  int32_t StreamWillClose() override { return Note("closing"); }
  int32_t StartProcessing() override { return Note("start"); }
  int32_t StopProcessing() override { return Note("stop"); }
};

class AudioSettingsSlow : public ::testing::Test {
 protected:
  // Builds the application, an empty root and the controller, but neither controls nor a JACK
  // server. Each test calls StartServer, Attach and StartAudio itself, in the order it wants to
  // examine.
  void SetUp() override {
    char pattern[] = "/tmp/audio-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    ZqUseTestFonts();
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kModule;
    params.company = "IronwakeTest";
    params.resourceFolder = folder_.c_str();
    ASSERT_TRUE(app_.Init(params));
    port_ = ZqWindowPortHeadless::Create(500, 300);
    ASSERT_TRUE(port_);
    root_ = port_->GetRootWidget();
    // The tests ask the menus whether they are visible in the tree, so the root above them has to
    // be visible as well.
    root_->SetVisible(true, false);
    // The fake gets its port name before the controller that will use it is made.
    midi_.alsaNames = {"Keys 20:0"};
    controller_ = std::make_unique<AudioSettingsDialogController>(&app_, &host_, midi_);
  }
  void TearDown() override {
    // The controller goes first, while the widgets, the application and the JACK server it works
    // with still exist. The server is stopped after it, so that no stream of the controller's is
    // left on it.
    controller_.reset();
    port_.reset();
    app_.Shutdown();
    if (server_.Running()) server_.Stop();
    std::filesystem::remove_all(folder_);
  }

  // The number of playback ports decides which items the output menu lists. The helper reports
  // through ASSERT, which needs a void function, and so can add the server's own error text.
  void StartServer(int playback) {
    std::string error;
    JackDummyServer::Options options;
    options.playback = playback;
    ASSERT_TRUE(server_.Start(options, error)) << error;
  }
  // The audio system started and its event handed back, as the
  // application's queue would.
  void StartAudio() {
    // A return of 0 only says that the start is under way. Its outcome comes as an event, which is
    // there once the wait below is over.
    ASSERT_EQ(controller_->StartAudioSystem(&delegate_), 0);
    controller_->WaitForAudioSystem();
    ASSERT_FALSE(host_.events.empty());
    // The last event is looked at, not the first, since a test may terminate the audio system and
    // start it a second time.
    ASSERT_EQ(host_.events.back().code, kHostEventAudioInitialized);
    ASSERT_EQ(host_.events.back().payload.ToInt32(), 0);
    // This hands the finished device lists to the controller; a JACK device can be chosen in the
    // menu only after it.
    controller_->HandleUIEvent(host_.events.back());
  }
  // Each menu is 20 high and Attach places them 25 apart, so they do not overlap. The menu is
  // given to the root, and the returned pointer is only for looking at it.
  ZqTextMenuWidget* AddMenu(const char (&id)[5], int32_t y) {
    auto* menu = new ZqTextMenuWidget(static_cast<int32_t>(ZqFourCC(id)), ZqRect(10, y, 200, y + 20), ZqFont("Sans"),
                                      12, ZqColor(0, 0, 0), ZqColor(255, 255, 255));
    root_->AddChild(menu, false);
    return menu;
  }
  // The panel's controls, then the controller attached over them.
  void Attach() {
    // The controller is given nothing but the root, so these ids are its only way to tell the
    // controls apart.
    devs_ = AddMenu("devs", 10);
    smpl_ = AddMenu("smpl", 35);
    bfsz_ = AddMenu("bfsz", 60);
    inpt_ = AddMenu("inpt", 85);
    otpt_ = AddMenu("otpt", 110);
    mdvs_ = AddMenu("mdvs", 135);
    ltcy_ = new ZqTextWidget(static_cast<int32_t>(ZqFourCC("ltcy")), ZqRect(210, 10, 300, 30), ZqFont("Sans"), 12,
                             ZqColor(0, 0, 0), ZqColor(255, 255, 255));
    root_->AddChild(ltcy_, false);
    tapt_ = new YqTapTempoButton();
    tapt_->SetBounds(ZqRect(210, 40, 300, 60), false);
    root_->AddChild(tapt_, false);
    // No skin engine builds this button, so the event that follows such a build is sent by hand.
    tapt_->OnWindowEvent(kZqWindowEventSkinBuilt);
    tmpo_ = new ZqToggleWidget(static_cast<int32_t>(ZqFourCC("tmpo")));
    tmpo_->SetBounds(ZqRect(210, 70, 230, 90), false);
    root_->AddChild(tmpo_, false);
    rfer_ = new ZqTextWidget(static_cast<int32_t>(ZqFourCC("rfer")), ZqRect(210, 100, 300, 120), ZqFont("Sans"), 12,
                             ZqColor(0, 0, 0), ZqColor(255, 255, 255));
    root_->AddChild(rfer_, false);
    // Comes last, when all the controls are already under the root.
    ASSERT_TRUE(controller_->AttachDialogWidget(root_));
  }
  static std::vector<std::string> Texts(ZqTextMenuWidget* menu) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu->GetMenu().GetItemCount(); ++i) texts.push_back(menu->GetMenu().GetItem(i)->text);
    return texts;
  }
  // Takes the item's tag, not its position: 256 for a buffer size, 44100 for a rate, -1 for
  // "(none)".
  static void Choose(ZqTextMenuWidget* menu, int32_t tag) { menu->ChangeValue(tag, false, true); }
  // Finds the dummy server's device by its name, as its index depends on what else the machine
  // offers. The -2 for a missing device differs from -1, the tag of "(none)", so a failed search
  // cannot pass for that choice.
  int32_t JackTag() const {
    for (const AudioDeviceEntry& e : controller_->GetDeviceEntries()) {
      if (e.name == "system") return e.deviceIndex;
    }
    return -2;
  }
  QvVariant Pref(const char* key) {
    QvVariant value;
    app_.GetPreference(value, key, QvVariant());
    return value;
  }
  // A std::string must not be built from a null pointer, so a text that was never set reads as
  // empty.
  std::string Latency() const { return ltcy_->GetText() ? ltcy_->GetText() : ""; }

  std::string folder_;
  JackDummyServer server_;
  HostApp app_;
  RecordingHost host_;
  RecordingDelegate delegate_;
  FakeMidiSystem midi_;
  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqRootWidget* root_ = nullptr;
  std::unique_ptr<AudioSettingsDialogController> controller_;
  // Null until Attach has run; a test that leaves Attach out, like the last one, must not use the
  // controls.
  ZqTextMenuWidget *devs_ = nullptr, *smpl_ = nullptr, *bfsz_ = nullptr, *inpt_ = nullptr, *otpt_ = nullptr,
                   *mdvs_ = nullptr;
  ZqTextWidget* ltcy_ = nullptr;
  ZqTextWidget* rfer_ = nullptr;
  YqTapTempoButton* tapt_ = nullptr;
  ZqToggleWidget* tmpo_ = nullptr;
};

struct OutputsCase {
  // The server's playback ports and the output items expected for them.
  int playback;
  std::vector<std::string> items;
};

class AudioSettingsOutputsSlow : public AudioSettingsSlow, public ::testing::WithParamInterface<OutputsCase> {};

TEST_P(AudioSettingsOutputsSlow, ADeviceListsItsRatesSizesAndChannelPairs) {
  StartServer(GetParam().playback);
  // Set before the attach and different from the default of 120, so the label can only show it if
  // the host was asked.
  host_.tempo = 133.5f;
  Attach();
  StartAudio();
  EXPECT_STREQ(tapt_->Label().GetText(), "133.5");
  EXPECT_EQ(devs_->GetValue(), -1);
  EXPECT_EQ(Texts(devs_).front(), "(none)");
  EXPECT_FALSE(smpl_->IsVisibleInTree(false));
  // Stops the test on -2, before a tag that is not in the menu is chosen.
  ASSERT_GE(JackTag(), 0);
  Choose(devs_, JackTag());
  EXPECT_EQ(Texts(otpt_), GetParam().items);
  // The items are in kHz but their tags in Hz: the one reading "48" has the value 48000.
  EXPECT_EQ(Texts(smpl_), (std::vector<std::string>{"44.1", "48", "88.2", "96", "176.4", "192"}));
  EXPECT_EQ(smpl_->GetValue(), 48000);
  EXPECT_EQ(Texts(bfsz_), (std::vector<std::string>{"16", "32", "48", "64", "96", "128", "160", "256", "512", "1024"}));
  EXPECT_EQ(bfsz_->GetValue(), 128);
  // Inputs are offered singly, outputs in pairs.
  EXPECT_EQ(Texts(inpt_), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(smpl_->IsVisibleInTree(false));
  ASSERT_TRUE(controller_->GetPortAudio().StreamActive());
  const auto& audio = controller_->GetPortAudio();
  // The two latencies are added before the fraction is cut off, and the order matters: 5.6 ms and
  // 5.6 ms make 11.2 and show as 11, while cutting each first would give 10.
  const int32_t ms = static_cast<int32_t>((audio.InputLatency() + audio.OutputLatency()) * 1000.0);
  EXPECT_EQ(Latency(), std::to_string(ms) + " ms");
}

// Two ports make the one pair "1-2". Five make "1-2" and "3-4", and the odd last port stands alone
// as "5".
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSettingsOutputsSlow,
                         ::testing::Values(OutputsCase{2, {"1-2"}}, OutputsCase{5, {"1-2", "3-4", "5"}}),
                         [](const auto& info) { return "Playback" + std::to_string(info.param.playback); });

// The dialog may open while the library is still starting: the lists are
// the pool thread's until its event arrives.
TEST_F(AudioSettingsSlow, AnAttachDuringTheStartListsTheDevicesOnceItsEventArrives) {
  StartServer(2);
  // StartAudio is not used here because it waits for the start to finish; the attach has to come
  // before that wait.
  ASSERT_EQ(controller_->StartAudioSystem(&delegate_), 0);
  Attach();
  controller_->WaitForAudioSystem();
  ASSERT_FALSE(host_.events.empty());
  controller_->HandleUIEvent(host_.events.back());
  const std::vector<std::string> devices = Texts(devs_);
  // Only the presence of the device is checked, since others may be listed around it. "(none)" has
  // to stay in front.
  EXPECT_NE(std::find(devices.begin(), devices.end(), "system"), devices.end());
  EXPECT_EQ(devices.front(), "(none)");
}

TEST_F(AudioSettingsSlow, NoneClosesTheStreamAndHidesTheDeviceMenus) {
  StartServer(2);
  Attach();
  StartAudio();
  Choose(devs_, JackTag());
  // Makes sure a stream is running, or its absence further down would prove nothing.
  ASSERT_TRUE(controller_->GetPortAudio().StreamActive());
  Choose(devs_, -1);
  // Asks for more than a stopped stream: there must be none left.
  EXPECT_FALSE(controller_->GetPortAudio().HasStream());
  for (ZqWidget* menu : {smpl_, bfsz_, inpt_, otpt_}) EXPECT_FALSE(menu->IsVisibleInTree(false));
  EXPECT_EQ(Latency(), "");
}

TEST_F(AudioSettingsSlow, ABufferSizeChosenWhileRunningReopensTheStreamAndPostsEvent3) {
  StartServer(2);
  Attach();
  StartAudio();
  Choose(devs_, JackTag());
  // Choosing the device has already opened a stream and left calls and events behind; they are
  // cleared so that the lists hold only what the new size causes.
  delegate_.calls.clear();
  host_.events.clear();
  Choose(bfsz_, 256);
  // The old stream is stopped and closed before the new size is announced, and processing starts
  // only after the reopening. A delegate may rely on no stream being open while the size changes.
  EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"stop", "closing", "size 256", "opened", "start"}));
  EXPECT_EQ(host_.Codes(), std::vector<uint32_t>{kHostEventBufferSizeChanged});
  EXPECT_TRUE(controller_->GetPortAudio().StreamActive());
  EXPECT_EQ(controller_->GetPortAudio().FramesPerBuffer(), 256);
  controller_->HandleUIEvent(host_.events.back());
  EXPECT_NE(Latency().find(" ms"), std::string::npos);
}

TEST_F(AudioSettingsSlow, ARateTheServerRefusesIsReportedWithPortAudiosWords) {
  StartServer(2);
  Attach();
  StartAudio();
  Choose(devs_, JackTag());
  host_.events.clear();
  // The server runs at 48000, the rate shown when the device was chosen, and refuses this one
  // although the menu lists it.
  Choose(smpl_, 44100);
  // The warning comes first, and the rate event still follows it. An ASSERT, because the next line
  // reads the first event.
  ASSERT_EQ(host_.Codes(), (std::vector<uint32_t>{kHostEventShowWarning, kHostEventSampleRateChanged}));
  const QvVariant& warning = host_.events[0].payload;
  EXPECT_STREQ(warning.MemberConst("msg").GetString().CStr(),
               "Unable to use selected sample rate (Invalid sample rate [code -9997])");
  EXPECT_EQ(warning.MemberConst("code").ToInt32(), -9997);
}

TEST_F(AudioSettingsSlow, ClosingWithAStreamStoresItAndTheNextStartRestoresIt) {
  StartServer(2);
  Attach();
  StartAudio();
  Choose(devs_, JackTag());
  Choose(otpt_, 0);
  // Closing the dialog is what writes the preferences, here with the stream still open.
  controller_->DetachDialogWidget();
  EXPECT_STREQ(Pref("DeviceName").GetString().CStr(), "system");
  // The types are checked along with the values, so that a number stored as text would be noticed.
  EXPECT_EQ(Pref("HWSampleRate").GetType(), kQvVariantUInt32);
  EXPECT_EQ(Pref("HWSampleRate").ToInt32(), 48000);
  EXPECT_EQ(Pref("HWBufferSize").ToInt32(), 128);
  EXPECT_EQ(Pref("HostTempo").GetType(), kQvVariantFloat);
  EXPECT_EQ(Pref("TempoValid").GetType(), kQvVariantBool);
  // Ends the first session, so that the stream seen below must come from the stored preferences
  // and not from the choice made above.
  controller_->TerminateAudioSystem();
  StartAudio();
  EXPECT_EQ(controller_->RestoreAudioPreferences(), 0);
  EXPECT_TRUE(controller_->GetPortAudio().StreamActive());
  // With the stream already active, a second restore answers 2 instead of 0.
  EXPECT_EQ(controller_->RestoreAudioPreferences(), 2);
}

TEST_F(AudioSettingsSlow, ClosingWithoutAStreamEmptiesTheDevicePreferencesSoTheNextStartAsks) {
  StartServer(2);
  Attach();
  StartAudio();
  controller_->DetachDialogWidget();
  // The keys are written as empty strings, the numeric ones too, and not left as they were. The
  // key is printed on failure, since the loop would otherwise hide which one it was.
  for (const char* key : {"DeviceName", "HWSampleRate", "HWBufferSize", "InputChannel", "OutputChannel"}) {
    EXPECT_EQ(Pref(key).GetType(), kQvVariantString) << key;
    EXPECT_TRUE(Pref(key).GetString().IsEmpty()) << key;
  }
  // An emptied device name counts as no device, and the answer is -1.
  EXPECT_EQ(controller_->RestoreAudioPreferences(), -1);
}

TEST_F(AudioSettingsSlow, AStoredSizeOutsideTheTableOpensWithTheDefault) {
  StartServer(2);
  StartAudio();
  // The preferences are written directly and Attach is never called, so the restore has to manage
  // without any widget.
  app_.SetPreference("DeviceName", QvVariant::FromCString("system"));
  app_.SetPreference("HWSampleRate", QvVariant(static_cast<uint32_t>(48000)));
  // 4096 lies above 1024, the largest size the menu offers. The restore still succeeds and opens
  // the stream with 128. The cast gives the value the unsigned type that closing the dialog also
  // stores.
  app_.SetPreference("HWBufferSize", QvVariant(static_cast<uint32_t>(4096)));
  ASSERT_EQ(controller_->RestoreAudioPreferences(), 0);
  EXPECT_EQ(controller_->GetPortAudio().FramesPerBuffer(), 128);
}

}  // namespace
