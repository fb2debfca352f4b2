// The product app's own events: status texts and error lookups, tooltips,
// impulse-response failures, learn mode, folder changes and other
// instances' changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_dialog.h"
#include "app/framework/qv_dialog_frames.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_events.h"
#include "app/product/tests/product_app_fixture.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/core/params/variant_data.h"

namespace {

// Each test begins with an app that is already running and with both logs empty, so counts and
// lines cover only what the test itself sends.
class ProductAppEventsTest : public ProductAppTest {
 protected:
  // The files and the user interface are set before Init, because Init loads the main panel and
  // looks up its status bar. The string tables hold just the keys the tests ask for, so every
  // other key is a missing one.
  void SetUp() override {
    ProductAppTest::SetUp();
    QvDlgSetHeadlessWithoutOwner(true);
    WriteFile("res/appErrorStrings_eng.json", R"({"-400": "Not found.", "-999999": "Last app code."})");
    // Engine codes carry an offset of -1000000 in the app but not in this table: -1000005 is
    // looked up here as "-5".
    WriteFile("res/torsaCoreErrorStrings_eng.json", R"({"-5": "Engine five."})");
    // The text of knb2 is itself four characters long and so points to pane.knb1, while "Bass!"
    // has five characters and is shown as it stands. knb9 has no entry.
    WriteFile("res/appTooltipStrings_eng.json",
              R"({"pane.knb1": "Input gain", "pane.knb2": "knb1", "pane.knb4": "Bass!"})");
    WriteFile("res/appStrings_eng.json", R"({"status.msg.irnotfound": "Missing %s.",
      "status.msg.bothirnotfound": "Missing %s and %s."})");
    WriteMainPanel(MainPanel(800, 400));
    WithUi(app_);
    // Static, because params passes on only the record's address, which must stay valid after
    // SetUp returns.
    QvAppInitParams params = Params("Vorn");
    // The skinned dialogs' frames, as the modules carry them.
    static const QvModuleRecord frames{"Vorn",          {1, 2, 3, 0}, "Ironwake: Vorn",
                                       kQvDialogFrames, nullptr,      nullptr};
    params.dialogModule = &frames;
    ASSERT_TRUE(app_.Init(params));
    // Drains what Init posted before the logs are cleared. In the other order those events would
    // land in the logs of the test.
    Deliver(app_);
    app_.events.clear();
    ui_.lines.clear();
  }
  // The app goes first: the base class then destroys the parent window its root sits in and
  // deletes the folders it watches.
  void TearDown() override {
    app_.Shutdown();
    ProductAppTest::TearDown();
  }
  // Posting only queues an event. Delivering right after it lets a test check the result on the
  // next line.
  void Send(uint32_t code, const QvVariant& payload) {
    app_.PostUIEvent(QvUIEvent(code, payload));
    Deliver(app_);
  }
  // Builds the named-member payload the app's handlers read. Members left out stay absent, which
  // is how the tests send a message without an error.
  static QvVariant Dict(std::initializer_list<std::pair<const char*, QvVariant>> members) {
    QvVariant d;
    d.MakeDictionary();
    for (const auto& [name, value] : members) d.Member(name) = value;
    return d;
  }
  // Counts events the app has drained since the log was last cleared; one that is still queued
  // does not count.
  size_t CountOf(uint32_t code) const {
    size_t n = 0;
    for (const QvUIEvent& e : app_.events) n += e.code == code ? 1 : 0;
    return n;
  }
  // Librarian starts of an operation.
  size_t ScansOf(int32_t operation) const {
    // Counts starts, not finishes, so a test that wants the final number first waits for the
    // finished events.
    size_t n = 0;
    for (const QvUIEvent& e : app_.events) {
      n += e.code == kQvLibrarianEventStarted && e.payload.MemberConst("operation").ToInt32() == operation
               ? 1
               : 0;
    }
    return n;
  }

  // Held here and not in the base class, so it is destroyed before the editor, the module records
  // and the interface log it was given pointers to.
  LoggingApp app_;
};

// One lookup: the code as the app receives it, with any engine offset included, and the text
// expected back.
struct ErrorCase {
  const char* name;
  int32_t code;
  const char* text;
};

class ProductAppErrorText : public ProductAppEventsTest, public ::testing::WithParamInterface<ErrorCase> {};

// Codes down to -999999 are looked up unchanged in the app's table. For -1000005 the offset is
// taken off first and the engine's table is read at -5.
TEST_P(ProductAppErrorText, ComesFromTheTableOfItsFamily) {
  QvString text;
  app_.GetErrorText(text, GetParam().code);
  EXPECT_STREQ(text.CStr(), GetParam().text);
}

// -401 and -1000006 have no entry in their tables and give the general text, not an empty one. The
// name of each case becomes part of the test's name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(All, ProductAppErrorText,
                         ::testing::Values(ErrorCase{"Application", -400, "Not found."},
                                           ErrorCase{"Engine", -5 - 1000000, "Engine five."},
                                           ErrorCase{"LastApplicationCode", -999999, "Last app code."},
                                           ErrorCase{"MissingKey", -401, "Unknown Error."},
                                           ErrorCase{"MissingEngineKey", -6 - 1000000, "Unknown Error."}),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST_F(ProductAppEventsTest, AStatusMessageShowsPlainOrWithItsErrorText) {
  Send(kQvEventStatusMessage, Dict({{"text", QvVariant::FromCString("Saved.")}}));
  // An empty error string counts as no error: the line stays "Saved." with no brackets after it.
  Send(kQvEventStatusMessage,
       Dict({{"text", QvVariant::FromCString("Saved.")}, {"error", QvVariant::FromCString("")}}));
  // A numeric error is looked up, and both its text and its code follow the message in brackets.
  Send(kQvEventStatusMessage, Dict({{"text", QvVariant::FromCString("Failed to set parameter.")},
                                    {"error", QvVariant(int32_t{-400})}}));
  const std::vector<std::string> expected = {"message:Saved.", "message:Saved.",
                                             "message:Failed to set parameter. (Not found. [code -400])"};
  EXPECT_EQ(ui_.lines, expected);
  Send(kQvEventClearStatusMessage, QvVariant());
  EXPECT_EQ(ui_.lines.back(), "clear:");
}

// The redirect is followed within the same parent: pane.knb2 holds "knb1", so the hint is the text
// of pane.knb1, "Input gain". A widget without an entry gives an empty hint, which replaces the
// previous one.
TEST_F(ProductAppEventsTest, ATooltipOfFourCharactersNamesAnotherWidgetsEntry) {
  const struct {
    const char* widget;
    const char* hint;
  } cases[] = {{"knb1", "Input gain"}, {"knb2", "Input gain"}, {"knb4", "Bass!"}, {"knb9", ""}};
  for (const auto& c : cases) {
    // Packs the name with its first character in the highest byte, so "knb1" becomes 0x6B6E6231.
    // This relies on plain ASCII names, since a negative char would spread its sign bits over the
    // other bytes.
    const uint32_t widget = static_cast<uint32_t>(c.widget[0]) << 24 |
                            static_cast<uint32_t>(c.widget[1]) << 16 |
                            static_cast<uint32_t>(c.widget[2]) << 8 | static_cast<uint32_t>(c.widget[3]);
    Send(kQvEventTooltip, Dict({{"parentID", QvVariant(ZqFourCC("pane"))}, {"widgetID", QvVariant(widget)}}));
    EXPECT_EQ(ui_.lines.back(), std::string("hint:") + c.hint) << c.widget;
  }
}

// One event carries both failures, the second under "name2" and "result2". The names use Windows
// and POSIX separators in turn. The status bar gets a single line with the error text, and the box
// opens besides it.
TEST_F(ProductAppEventsTest, BothMissingImpulseResponsesAreNamedInAnErrorBox) {
  Send(kQvEventIRMissing, Dict({{"index", QvVariant(int32_t{2})},
                                {"name", QvVariant::FromCString("C:\\irs\\first.wav")},
                                {"result", QvVariant(int32_t{-400})},
                                {"name2", QvVariant::FromCString("/irs/second.wav")},
                                {"result2", QvVariant(int32_t{-400})}}));
  ASSERT_FALSE(ui_.lines.empty());
  EXPECT_EQ(ui_.lines.back(), "message:Failed to load IR (Not found. [code -400])");
  EXPECT_TRUE(RwDialog::IsMessageBoxOpen(app_.GetDialogParentWindow()));
  // Closes the box again, so that the app is not shut down with one still open.
  RwDialog::CloseMessageBox(app_.GetDialogParentWindow(), nullptr, nullptr);
}

// The log shows the order: the message is cleared first and learn state is set after it. Sending
// true again must not write a second "learn:on".
TEST_F(ProductAppEventsTest, LearnModeOverAMessageEndsItAndShowsThePrompt) {
  Send(kQvEventStatusMessage, Dict({{"text", QvVariant::FromCString("Saved.")}}));
  Send(kQvEventLearnMode, QvVariant(true));
  EXPECT_TRUE(app_.IsLearnMode());
  const std::vector<std::string> on = {"message:Saved.", "clear:", "learn:on"};
  EXPECT_EQ(ui_.lines, on);
  // Already in learn state: only the message look ends.
  Send(kQvEventLearnMode, QvVariant(true));
  EXPECT_EQ(ui_.lines.back(), "clear:");
  Send(kQvEventLearnMode, QvVariant(false));
  EXPECT_EQ(ui_.lines.back(), "learn:off");
  EXPECT_FALSE(app_.IsLearnMode());
}

// Three kinds of id are told apart: a known one gives its name, an unknown one such as 0xFFFFFFF0
// gives empty brackets, and 0xFFFFFFFF means that nothing is armed and brings the prompt back.
TEST_F(ProductAppEventsTest, AnArmedParameterIsNamedAndNoneRestoresThePrompt) {
  const QvParamDef& row = QvVariantRecord().rows[0];
  Send(kQvEventLearnArmed, QvVariant(row.id));
  EXPECT_EQ(ui_.lines.back(),
            std::string("learnText:MIDI LEARN MODE: [") + row.name + "] armed to learn next MIDI CC...");
  Send(kQvEventLearnArmed, QvVariant(uint32_t{0xFFFFFFF0}));
  EXPECT_EQ(ui_.lines.back(), "learnText:MIDI LEARN MODE: [] armed to learn next MIDI CC...");
  Send(kQvEventLearnArmed, QvVariant(uint32_t{0xFFFFFFFF}));
  EXPECT_EQ(ui_.lines.back(), "restore:");
  Send(kQvEventRestoreLearnPrompt, QvVariant(uint32_t{0}));
  EXPECT_EQ(ui_.lines.back(), "restore:");
}

// Outside learn mode the end of a popup posts no learn event at all. Inside it, the app posts one
// to itself, which is why a delivery is needed before the state is checked.
TEST_F(ProductAppEventsTest, ADismissedPopupEndsLearnMode) {
  app_.OnModalLayerEnded();
  Deliver(app_);
  EXPECT_EQ(CountOf(kQvEventLearnMode), 0u);
  Send(kQvEventLearnMode, QvVariant(true));
  app_.OnModalLayerEnded();
  Deliver(app_);
  EXPECT_FALSE(app_.IsLearnMode());
}

// The changes come at 0, 300 and 600 ms, and each restarts the wait. At 1500 ms the first change
// is long past a second but the last is only 900 ms old, so the entry still waits; at 1650 ms it
// is 1050 ms old and has fired.
TEST_F(ProductAppEventsTest, ABurstOfPresetFolderChangesGivesOneRescanASecondAfterTheLast) {
  for (int i = 0; i < 3; ++i) {
    Send(kQvEventPresetFolderChanged, QvVariant());
    Tick(app_, 300);
  }
  // 300 ms after the last change: still waiting.
  EXPECT_EQ(app_.GetPendingFolderEvents().GetCount(), 1u);
  Tick(app_, 600);
  EXPECT_EQ(app_.GetPendingFolderEvents().GetCount(), 1u);
  Tick(app_, 150);
  EXPECT_EQ(app_.GetPendingFolderEvents().GetCount(), 0u);
  // The scan runs apart from the headless clock, so its end is awaited in real time before the
  // starts are counted.
  ASSERT_TRUE(DeliverUntil(app_, [&] { return CountOf(kQvLibrarianEventFinished) >= 1; }));
  EXPECT_EQ(ScansOf(kQvLibrarianScanPresetLibrary), 1u);
  EXPECT_EQ(ScansOf(kQvLibrarianScanFolder), 0u);
}

// The two folders wait as separate entries and do not merge: one change of each gives two entries
// and, after the delay, one scan of each kind.
TEST_F(ProductAppEventsTest, AnImpulseResponseFolderChangeScansThatFolder) {
  Send(kQvEventIRFolderChanged, QvVariant());
  Send(kQvEventPresetFolderChanged, QvVariant());
  EXPECT_EQ(app_.GetPendingFolderEvents().GetCount(), 2u);
  Tick(app_, 1100);
  ASSERT_TRUE(DeliverUntil(app_, [&] { return CountOf(kQvLibrarianEventFinished) >= 2; }));
  EXPECT_EQ(ScansOf(kQvLibrarianScanFolder), 1u);
  EXPECT_EQ(ScansOf(kQvLibrarianScanPresetLibrary), 1u);
}

// Uses the real file system, so change events arrive in their own time and are awaited, not
// ticked. Deleting the folder is itself reported as a change, and that starts the burst whose
// rescan later finds the new folder.
TEST_F(ProductAppEventsTest, AnImpulseResponseFolderDeletedAndMadeAgainIsWatchedAgain) {
  const std::string irs = app_.GetUserIRPath().CStr();
  std::filesystem::remove_all(irs);
  ASSERT_TRUE(DeliverUntil(app_, [&] { return CountOf(kQvEventIRFolderChanged) >= 1; }));
  std::filesystem::create_directories(irs);
  // The rescan of the burst takes the new folder in.
  Tick(app_, 1100);
  // Drops the events of the deletion, so that only the new file can satisfy the wait below.
  app_.events.clear();
  std::ofstream(irs + "/new.wav") << "RIFF";
  EXPECT_TRUE(DeliverUntil(app_, [&] { return CountOf(kQvEventIRFolderChanged) >= 1; }));
}

TEST_F(ProductAppEventsTest, OpeningThePreferencesShowsTheRegisteredDialog) {
  // Nothing registered: nothing happens.
  Send(kQvEventOpenPreferences, QvVariant(int32_t{0}));
  EXPECT_EQ(app_.GetActiveDialogController(), nullptr);
  WriteFile("res/UI/prefs.xml", MainPanel(400, 300));
  // Records that the app handed it a panel, and leaves the actual attaching to the base class.
  struct Preferences : QvZqDialogController {
    explicit Preferences(QvApp* app) : QvZqDialogController(app, "Preferences", "prefs.xml") {}
    bool AttachDialogWidget(ZqWidget* panel) override {
      attached = true;
      return QvZqDialogController::AttachDialogWidget(panel);
    }
    bool attached = false;
  };
  auto* preferences = new Preferences(&app_);
  // 2 is the number under which the preferences event finds its dialog; under another number the
  // event would not open this one.
  ASSERT_TRUE(app_.RegisterDialogController(2, preferences));
  Send(kQvEventOpenPreferences, QvVariant(int32_t{0}));
  EXPECT_TRUE(preferences->attached);
  EXPECT_EQ(app_.GetActiveDialogController(), preferences);
  app_.CloseActiveDialog();
}

// Storing the preference is enough to start the scan. No clock ticks are given, so this path does
// not go through the delay used for folder bursts.
TEST_F(ProductAppEventsTest, AChangedImpulseResponseFolderIsScannedAndWatched) {
  const std::string other = folder_ + "/other irs";
  std::filesystem::create_directories(other);
  app_.SetPreference("UserIRPath", QvVariant::FromCString(other.c_str()));
  ASSERT_TRUE(DeliverUntil(app_, [&] { return ScansOf(kQvLibrarianScanFolder) >= 1; }));
  QvFileSystemWatch& watch = app_.GetFolderWatch();
  EXPECT_EQ(watch.FindWatchByFolder(other.c_str()), watch.FindWatchById(QvVarnholtApp::kWatchUserIRs));
  // Rules out that the comparison above held only because both lookups returned the same negative
  // index.
  EXPECT_GE(watch.FindWatchById(QvVarnholtApp::kWatchUserIRs), 0);
}

TEST_F(ProductAppEventsTest, AnotherInstancesFolderChangeIsReadFromTheFile) {
  const std::string other = folder_ + "/shared irs";
  std::filesystem::create_directories(other);
  {
    // Another editor (another variant) stores it.
    QvPreferences elsewhere("Vantrel", "Ironwake", "Ironwake", QvPreferences::kQvPreferencesUserScope);
    // Loads before saving, so that the values already in the shared file are written back along
    // with the new one.
    elsewhere.Load();
    elsewhere.SetValue("UserIRPath", QvVariant::FromCString(other.c_str()));
    elsewhere.Save();
  }
  // The notification says only that a folder changed, by what = 1, and carries no path. The app
  // has to read the new value from the file and then posts it as an ordinary preference change.
  Send(kQvEventExternalNotification, Dict({{"what", QvVariant(int32_t{1})}}));
  bool posted = false;
  for (const QvUIEvent& e : app_.events) {
    if (e.code == kQvUIEventPreferenceChanged) {
      EXPECT_STREQ(e.payload.MemberConst("key").GetString().CStr(), "UserIRPath");
      EXPECT_STREQ(e.payload.MemberConst("value").GetString().CStr(), other.c_str());
      posted = true;
    }
  }
  EXPECT_TRUE(posted);
  EXPECT_STREQ(app_.GetUserIRPath().CStr(), other.c_str());
  // Other notifications are not the app's.
  app_.events.clear();
  // With what = 2 the file is not taken up and no preference change is posted.
  Send(kQvEventExternalNotification, Dict({{"what", QvVariant(int32_t{2})}}));
  EXPECT_EQ(CountOf(kQvUIEventPreferenceChanged), 0u);
}

}  // namespace
