// The standalone's application object and program front without a window:
// the stored audio settings it sets the plug-in up with, the resource
// walk's picture scales, the failed starts' codes, the host-only events,
// the wake codes and the UI timer, and a second shut-down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_dialog_frames.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "standalone/app/host_main_window.h"
#include "standalone/app/host_program.h"
#include "standalone/app/host_resources.h"
#include "standalone/app/plugin_host_app.h"
#include "standalone/midi/tests/fake_midi_system.h"

namespace {

const QvModuleRecord kModule{"Vorn", {1, 0, 0, 0}, "Vorn", kQvDialogFrames, nullptr, nullptr};
const KtrStandaloneRecord kRecord{"Ironwake: Vorn", "Vorn", "Vorn.vst3",
                                  0x7D010032u,      "1.00", "ironwake-vorn"};

struct ScaleCase {
  const char* name;
  const char* baseName;
  int32_t scale;
};

class ImageScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ImageScale, ComesFromTheNumberAfterThePercentSign) {
  EXPECT_EQ(ImageScaleOfBaseName(GetParam().baseName), GetParam().scale);
}

// The text after the first percent sign must be a whole number above zero with a name in front of
// the sign; otherwise the scale is 1. "knob%12" gives 12, while "a%2%3" gives 1 because "2%3" is
// not a number.
INSTANTIATE_TEST_SUITE_P(Names, ImageScale,
                         ::testing::Values(ScaleCase{"Two", "a%2", 2}, ScaleCase{"Letter", "a%x", 1},
                                           ScaleCase{"Zero", "a%0", 1}, ScaleCase{"None", "a", 1},
                                           ScaleCase{"PercentFirst", "%2", 1},
                                           ScaleCase{"Trailing", "a%2x", 1}, ScaleCase{"Empty", "a%", 1},
                                           ScaleCase{"Twelve", "knob%12", 12},
                                           ScaleCase{"FirstPercentCounts", "a%2%3", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last path component is replaced by "res". A bare program name has no slash to cut at and
// comes back unchanged.
TEST(HostResources, TheFolderIsResBesideTheProgram) {
  EXPECT_EQ(ResourceFolderBeside("/opt/ironwake/bin/ironwake-vorn"), "/opt/ironwake/bin/res");
  EXPECT_EQ(ResourceFolderBeside("ironwake-vorn"), "ironwake-vorn");
  EXPECT_EQ(ResourceFolderBeside("/ironwake-vorn"), "/res");
}

// A command of 0 means that the key combination is bound to nothing.
struct KeyCase {
  const char* name;
  int32_t key;
  uint8_t modifiers;
  int32_t command;
};

class MainWindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MainWindowKeys, GiveTheirCommands) {
  const KeyCase& c = GetParam();
  // The key code sits in the low 16 bits and the modifiers start at bit 16; the shift binds
  // tighter than the bitwise or, so no brackets are needed.
  EXPECT_EQ(HostMainWindow::CommandForKey(c.key | c.modifiers << 16), c.command);
}

// kZqKeyA + 16 is Q, the sixteenth letter after A. Modifiers must match exactly: Ctrl+Q quits, but
// Ctrl+Shift+Q does nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainWindowKeys,
    ::testing::Values(KeyCase{"CtrlQ", kZqKeyA + 16, kZqModCtrl, HostMainWindow::kCommandQuit},
                      KeyCase{"AltReturn", kZqKeyEnter, kZqModAlt, HostMainWindow::kCommandPreferences},
                      KeyCase{"Q", kZqKeyA + 16, 0, 0},
                      KeyCase{"CtrlShiftQ", kZqKeyA + 16, kZqModCtrl | kZqModShift, 0},
                      KeyCase{"AltQ", kZqKeyA + 16, kZqModAlt, 0}, KeyCase{"Return", kZqKeyEnter, 0, 0},
                      KeyCase{"CtrlReturn", kZqKeyEnter, kZqModCtrl, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class PluginHostAppTest : public ::testing::Test {
 protected:
  // app_ is a member and already built when this runs, but the settings folder is in place before
  // a test calls InitApp or Open.
  void SetUp() override {
    char pattern[] = "/tmp/host-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    ZqUseTestFonts();
    // This is state outside the fixture; TearDown sets it back to zeros so that it does not carry
    // over into other tests.
    QvDlgSetBaseUnits({6, 13});
    QvDlgSetHeadlessWithoutOwner(true);
    // The single input the fake system lists, which the MIDI rescan test opens.
    midi_.alsaNames = {"Test Keys 20:0"};
    // The callbacks just record. A wake does not drain the queue here, so a test that wants queued
    // events handled must call ProcessUIEvents or pass the wake code on itself.
    callbacks_.wake = [this](int32_t code) { wakes_.push_back(code); };
    callbacks_.warning = [this](const std::string& text, int32_t code) { warnings_.push_back({text, code}); };
    callbacks_.question = [this](const std::string& text, int32_t handler) {
      questions_.push_back({text, handler});
    };
  }
  void TearDown() override {
    // Runs after tests that have already shut the application down too, so it relies on a repeated
    // Shutdown being harmless. The folder goes last, once the application has finished with it.
    app_.Shutdown();
    QvDlgDestroyAll();
    QvDlgSetBaseUnits({0, 0});
    std::filesystem::remove_all(folder_);
  }
  QvAppInitParams Params(const std::string& resources = IW_STANDALONE_RES) const {
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kModule;
    params.dialogModule = &kModule;
    params.company = "Vantrel";
    // The pointer reaches into the argument, which for a temporary ends with the calling
    // statement. Pass the result straight into InitApp or Open, as the tests do, and do not keep
    // it in a variable.
    params.resourceFolder = resources.c_str();
    return params;
  }
  HostPluginRequest Request(const std::string& module) const {
    HostPluginRequest request;
    request.modulePath = module;
    request.className = "Vorn";
    request.vendor = "Vantrel";
    request.hostTitle = "Ironwake: Vorn";
    return request;
  }

  std::string folder_;
  // Declared before app_, which is built with a reference to it and has to be destroyed first.
  FakeMidiSystem midi_;
  PluginHostApp app_{midi_};
  HostCallbacks callbacks_;
  std::vector<int32_t> wakes_;
  std::vector<std::pair<std::string, int32_t>> warnings_;
  std::vector<std::pair<std::string, int32_t>> questions_;
};

TEST_F(PluginHostAppTest, StoredRatesAndSizesOutsideTheTablesSetUpAt48000And128) {
  ASSERT_EQ(app_.InitApp(Params()), 0);
  // Nothing is stored yet in the fresh settings folder, so the first read gives the defaults.
  double rate = 0;
  int32_t size = 0;
  app_.ReadAudioPreferences(&rate, &size);
  EXPECT_EQ(rate, 48000.0);
  EXPECT_EQ(size, 128);
  // Neither 22050 nor 100 is an accepted value, and each falls back to its default without being
  // rounded to a neighbour.
  app_.SetPreference("HWSampleRate", QvVariant(int32_t{22050}));
  app_.SetPreference("HWBufferSize", QvVariant(int32_t{100}));
  app_.ReadAudioPreferences(&rate, &size);
  EXPECT_EQ(rate, 48000.0);
  EXPECT_EQ(size, 128);
  app_.SetPreference("HWSampleRate", QvVariant(int32_t{96000}));
  app_.SetPreference("HWBufferSize", QvVariant(int32_t{256}));
  app_.ReadAudioPreferences(&rate, &size);
  EXPECT_EQ(rate, 96000.0);
  EXPECT_EQ(size, 256);
  // The type counts as well as the value: 96000 stored as text is not accepted, and the rate falls
  // back to 48000. The null pointer shows that a caller may ask for the rate alone.
  app_.SetPreference("HWSampleRate", QvVariant::FromCString("96000"));
  app_.ReadAudioPreferences(&rate, nullptr);
  EXPECT_EQ(rate, 48000.0);
}

TEST_F(PluginHostAppTest, WithoutTheErrorTextsTheStartFailsWithMinusOne) {
  // The resource folder exists but has no strings in it. The module is missing too, yet the result
  // is kNoErrorStrings, so the texts are checked before the module is looked for.
  std::filesystem::create_directories(folder_ + "/res/zqscripts");
  EXPECT_EQ(app_.Open(Request(folder_ + "/Vorn.vst3"), Params(folder_ + "/res"), callbacks_),
            PluginHostApp::kNoErrorStrings);
  EXPECT_FALSE(app_.ErrorStringsLoaded());
  // The path is still known after the failure, so that a message can name the file that was looked
  // for.
  EXPECT_EQ(std::string(app_.GetErrorStringsPath().CStr()),
            folder_ + "/res/strings/appErrorStrings_eng.json");
  EXPECT_FALSE(app_.HasHost());
}

TEST_F(PluginHostAppTest, AMissingModuleIsMinus103AndItsTextIsKnown) {
  std::filesystem::create_directories(folder_ + "/Vorn.vst3");  // a folder without its binary
  EXPECT_EQ(app_.Open(Request(folder_ + "/Vorn.vst3"), Params(), callbacks_), PluginHostApp::kModuleMissing);
  EXPECT_FALSE(app_.HasHost());
  EXPECT_STRNE(app_.GetErrorText(-103).CStr(), "Unknown Error.");
  // An unknown code gives the fallback text, which is why differing from it proves above that -103
  // has a text of its own.
  EXPECT_STREQ(app_.GetErrorText(-424242).CStr(), "Unknown Error.");

  StandaloneOptions options;
  UIRunLoop loop;
  HostProgram program(kRecord, &kModule, options, app_, loop);
  const std::string text = program.ModuleMissingText(folder_ + "/Vorn.vst3");
  // rfind with start position 0 can match just at the beginning, so this is a "starts with" test.
  EXPECT_EQ(text.rfind("Ironwake: Vorn was unable to find the required VST3 plugin.", 0), 0u) << text;
  EXPECT_NE(text.find(".example/"), std::string::npos) << text;
  EXPECT_NE(text.find("[code -103]"), std::string::npos) << text;
}

TEST_F(PluginHostAppTest, EveryCodeTheStandaloneShowsHasItsText) {
  // InitApp alone loads the texts; no module or host is needed for them.
  ASSERT_EQ(app_.InitApp(Params()), 0);
  for (int32_t code : {-1, -4, -6, -103, -1000, -1196, -9403, -9404, -9997}) {
    EXPECT_STRNE(app_.GetErrorText(code).CStr(), "Unknown Error.") << code;
  }
}

TEST_F(PluginHostAppTest, WarningsAndQuestionsWithoutTheirKeysAreDropped) {
  ASSERT_EQ(app_.Open(Request(folder_ + "/none.vst3"), Params(), callbacks_), PluginHostApp::kModuleMissing);
  QvVariant onlyMessage;
  // This dictionary has the message but neither "code" nor "handler". Both events are still
  // reported as handled, but no callback runs.
  onlyMessage.MakeDictionary();
  onlyMessage.Member("msg") = QvVariant::FromCString("no code");
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventShowWarning, onlyMessage)));
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventAskQuestion, onlyMessage)));
  EXPECT_TRUE(warnings_.empty());
  EXPECT_TRUE(questions_.empty());

  // Adding the one missing key to each is enough to let the same message through, which shows that
  // the key's absence caused the drop.
  QvVariant warning = onlyMessage;
  warning.Member("code") = QvVariant(int32_t{-5});
  QvVariant question = onlyMessage;
  question.Member("handler") = QvVariant(int32_t{3});
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventShowWarning, warning)));
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventAskQuestion, question)));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], std::make_pair(std::string("no code"), -5));
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], std::make_pair(std::string("no code"), 3));
}

TEST_F(PluginHostAppTest, AnInitialisedAudioSystemWithoutAStoredDeviceAsksForOne) {
  ASSERT_EQ(app_.Open(Request(folder_ + "/none.vst3"), Params(), callbacks_), PluginHostApp::kModuleMissing);
  // A result of 0 means that the audio system started. The handler does not ask at once: it queues
  // an event and wakes the window, so the question appears after ProcessUIEvents.
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventAudioInitialized, QvVariant(int32_t{0}))));
  ASSERT_EQ(wakes_, std::vector<int32_t>{PluginHostApp::kWakeDrainQueue});
  app_.ProcessUIEvents();
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].first, PluginHostApp::kNoDeviceQuestion);
  EXPECT_EQ(questions_[0].second, PluginHostApp::kQuestionOpensSettings);

  // A negative result takes the same route through the queue but ends in a warning that carries
  // the code.
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventAudioInitialized, QvVariant(int32_t{-1000}))));
  app_.ProcessUIEvents();
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], std::make_pair(std::string(PluginHostApp::kAudioInitFailedText), -1000));
}

TEST_F(PluginHostAppTest, RescanningMidiLeavesNoInputOpen) {
  ASSERT_EQ(app_.InitApp(Params()), 0);
  AudioSettingsDialogController* settings = app_.GetSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_GE(settings->EnumerateMidiInputs(&app_), 0);
  ASSERT_FALSE(settings->GetMidiInputs().Entries().empty());
  // Choosing the entry opens its port, so the rescan below has an open input to close.
  settings->GetMidiInputs().Choose(settings->GetMidiInputs().Entries()[0].deviceIndex,
                                   [](const char*, int) {});
  ASSERT_FALSE(midi_.made.empty());
  FakeMidiInPort* port = midi_.made.back();
  ASSERT_TRUE(port->IsOpen());
  const size_t madeBefore = midi_.made.size();
  EXPECT_TRUE(app_.HandleUIEvent(QvUIEvent(kHostEventRescanMidi, QvVariant())));
  // The fake records the ports it makes, so an unchanged count shows that the rescan closed the
  // input without opening it or another one again.
  EXPECT_EQ(midi_.made.size(), madeBefore);  // nothing opened again
  EXPECT_EQ(settings->GetMidiInputs().Controller().Port(), nullptr);
}

TEST_F(PluginHostAppTest, ASecondShutdownFindsNothingToDo) {
  ASSERT_EQ(app_.Open(Request(folder_ + "/none.vst3"), Params(), callbacks_), PluginHostApp::kModuleMissing);
  app_.BuildSessionPath();
  const std::string session = app_.GetSessionPath().CStr();
  // With an empty path the checks below that no file exists would prove nothing.
  ASSERT_FALSE(session.empty());
  app_.Shutdown();
  EXPECT_EQ(app_.GetSettings(), nullptr);
  EXPECT_FALSE(app_.IsInitialised());
  EXPECT_FALSE(std::filesystem::exists(session));  // no plug-in: no session written
  // The settings are gone by now, so this call has to cope with what the first one released.
  app_.Shutdown();
  EXPECT_EQ(app_.GetSettings(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(session));
}

TEST_F(PluginHostAppTest, OnlyWakeCodeOneDrainsTheQueueAndOnlyTimer524Runs) {
  ASSERT_EQ(app_.Open(Request(folder_ + "/none.vst3"), Params(), callbacks_), PluginHostApp::kModuleMissing);
  StandaloneOptions options;
  UIRunLoop loop;
  HostProgram program(kRecord, &kModule, options, app_, loop);
  ASSERT_TRUE(app_.PostEvent(QvUIEvent(kHostEventSampleRateChanged, QvVariant()), nullptr));
  // The posted event must still be waiting after each of these codes, and none of them may destroy
  // the program.
  for (int32_t code : {0, 3, 1279, -1}) {
    program.HandleWakeCode(code);
    EXPECT_EQ(app_.GetQueue().GetCount(), 1) << code;
    EXPECT_FALSE(program.Destroyed()) << code;
  }
  program.HandleWakeCode(PluginHostApp::kWakeDrainQueue);
  EXPECT_EQ(app_.GetQueue().GetCount(), 0);

  // Other timer numbers are ignored. Without these two calls, the host made below could not be put
  // down to kTimerId.
  program.HostTimerProc(525);
  program.HostTimerProc(0);
  EXPECT_FALSE(app_.HasHost());
  program.HostTimerProc(HostProgram::kTimerId);
  EXPECT_TRUE(app_.HasHost());  // made on first use, as the timer needs it

  // Destroying shuts the application down and asks the loop to quit, so this has to be the last
  // step of the test.
  program.HandleWakeCode(PluginHostApp::kWakeDestroy);
  EXPECT_TRUE(program.Destroyed());
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_FALSE(app_.IsInitialised());
}

TEST_F(PluginHostAppTest, PostingWakesTheMainWindowWithCodeOne) {
  ASSERT_EQ(app_.Open(Request(folder_ + "/none.vst3"), Params(), callbacks_), PluginHostApp::kModuleMissing);
  // Drops any wakes left by Open, so that the comparison below sees this post alone.
  wakes_.clear();
  EXPECT_TRUE(app_.PostEvent(QvUIEvent(kHostEventBufferSizeChanged, QvVariant()), nullptr));
  EXPECT_EQ(wakes_, std::vector<int32_t>{PluginHostApp::kWakeDrainQueue});
  app_.Shutdown();
  // After the shut-down a post is refused and wakes nobody: the count stays at the one wake from
  // before.
  EXPECT_FALSE(app_.PostEvent(QvUIEvent(kHostEventBufferSizeChanged, QvVariant()), nullptr));
  EXPECT_EQ(wakes_.size(), 1u);
}

}  // namespace
