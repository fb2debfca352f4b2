// The product app: the preference-key rule over the shared file, the
// string tables and resources it loads, the dialog registry, the root
// controller and the real-time status copy.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "app/framework/qv_view_controller.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_events.h"
#include "app/product/tests/product_app_fixture.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

// The shared file as another reader (a processor) sees it.
QvVariant ReadSharedFile() {
  // A fresh object over the same file shares nothing with an app's copy in memory, so a key found
  // here must already have been written to disk.
  QvPreferences preferences("Vantrel", "Ironwake", "Ironwake", QvPreferences::kQvPreferencesUserScope);
  preferences.Load();
  return preferences.GetRoot();
}

// The matches keep the order of the log, which lets a test compare changes[0] with the first key
// it set and changes[1] with the second.
std::vector<QvUIEvent> EventsOf(const LoggingApp& app, uint32_t code) {
  std::vector<QvUIEvent> of;
  for (const QvUIEvent& e : app.events) {
    if (e.code == code) of.push_back(e);
  }
  return of;
}

TEST_F(ProductAppTest, AProductKeyNestsUnderTheVariantAndIsPostedWithItsStoredName) {
  LoggingApp vorn;
  ASSERT_TRUE(vorn.Init(Params("Vorn")));
  // What the start stored of the folders is not this test's.
  Deliver(vorn);
  // Cleared only after the delivery: events of the start still waiting in the queue would
  // otherwise be logged later and raise the count of two changes below.
  vorn.events.clear();
  bridge_.broadcasts.clear();
  vorn.SetPreference("LastFileDir", QvVariant::FromCString("/music/vorn"));
  vorn.SetPreference("TunerMute", QvVariant(true));
  // Written at once: the file holds the nested key and the shared one on top.
  const QvVariant root = ReadSharedFile();
  EXPECT_STREQ(root.MemberConst("Vorn").MemberConst("LastFileDir").GetString().CStr(), "/music/vorn");
  // A missing member reads as an empty variant, so this shows the product key was not written at
  // the top level as well.
  EXPECT_EQ(root.MemberConst("LastFileDir").GetType(), kQvVariantEmpty);
  EXPECT_EQ(root.MemberConst("TunerMute").GetType(), kQvVariantBool);
  Deliver(vorn);
  // The payload names the key as the file stores it, "Vorn.LastFileDir", not as the caller passed
  // it. A shared key has no prefix, so TunerMute looks the same in both.
  const std::vector<QvUIEvent> changes = EventsOf(vorn, kQvUIEventPreferenceChanged);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_STREQ(changes[0].payload.MemberConst("key").GetString().CStr(), "Vorn.LastFileDir");
  EXPECT_STREQ(changes[1].payload.MemberConst("key").GetString().CStr(), "TunerMute");
  // Only the impulse-response folder is told to the other instances.
  EXPECT_TRUE(bridge_.broadcasts.empty());
  vorn.Shutdown();
}

TEST_F(ProductAppTest, AVariantReadsItsOwnKeyElseAnOldTopLevelOne) {
  // Existing folders: the start keeps them.
  const std::string old = folder_ + "/old";
  std::filesystem::create_directories(old);
  // Each value is placed to catch a wrong lookup: Kesh has an object of its own but no LastFileDir
  // in it, "/vorn" belongs to another variant, and the TunerType of 7 stands where a shared key is
  // not read.
  WriteFile(
      "config/Vantrel/Ironwake/Ironwake.prefs",
      R"({"LastFileDir": ")" + old + R"(", "Vorn": {"LastFileDir": "/vorn"}, "Kesh": {"TunerType": 7}})");
  LoggingApp kesh;
  ASSERT_TRUE(kesh.Init(Params("Kesh")));
  QvVariant value;
  kesh.GetPreference(value, "LastFileDir", QvVariant());
  EXPECT_STREQ(value.GetString().CStr(), old.c_str());
  kesh.SetPreference("LastFileDir", QvVariant::FromCString("/kesh"));
  kesh.GetPreference(value, "LastFileDir", QvVariant());
  EXPECT_STREQ(value.GetString().CStr(), "/kesh");
  // An own value without text counts as absent.
  kesh.SetPreference("LastFileDir", QvVariant::FromCString(""));
  kesh.GetPreference(value, "LastFileDir", QvVariant());
  EXPECT_STREQ(value.GetString().CStr(), old.c_str());
  // A shared key is never looked for under the variant.
  kesh.GetPreference(value, "TunerType", QvVariant(int32_t{1}));
  // The 7 under Kesh is passed over and the top level has no TunerType, so the default of 1 given
  // to the call comes back.
  EXPECT_EQ(value.ToInt32(), 1);
  kesh.Shutdown();
}

TEST_F(ProductAppTest, TwoVariantsInOneProcessKeepEachOthersKeys) {
  LoggingApp vorn;
  LoggingApp kesh;
  ASSERT_TRUE(vorn.Init(Params("Vorn")));
  ASSERT_TRUE(kesh.Init(Params("Kesh")));
  vorn.SetPreference("LastFileDir", QvVariant::FromCString("/v"));
  // Kesh loaded before Vorn wrote: its save must not take Vorn's key away.
  kesh.SetPreference("LastFileDir", QvVariant::FromCString("/k"));
  const QvVariant root = ReadSharedFile();
  EXPECT_STREQ(root.MemberConst("Vorn").MemberConst("LastFileDir").GetString().CStr(), "/v");
  EXPECT_STREQ(root.MemberConst("Kesh").MemberConst("LastFileDir").GetString().CStr(), "/k");
  kesh.Shutdown();
  vorn.Shutdown();
}

TEST_F(ProductAppTest, TheImpulseResponseFolderIsBroadcastToTheOtherInstances) {
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  // The start stored the default folder.
  EXPECT_STREQ(app.GetUserIRPath().CStr(),
               (folder_ + "/documents/Vantrel/Ironwake/Impulse Responses").c_str());
  // Storing the default folder at the start may have been broadcast too. Clearing the list leaves
  // just the message for "/irs" to be counted.
  bridge_.broadcasts.clear();
  app.SetPreference("UserIRPath", QvVariant::FromCString("/irs"));
  EXPECT_STREQ(app.GetUserIRPath().CStr(), "/irs");
  ASSERT_EQ(bridge_.broadcasts.size(), 1u);
  EXPECT_EQ(bridge_.broadcasts[0].what, 1);
  EXPECT_EQ(bridge_.broadcasts[0].intParam1, 0);
  EXPECT_EQ(bridge_.broadcasts[0].intParam2, 0);
  EXPECT_EQ(bridge_.broadcasts[0].intParam3, 0);
  // The processor reads the same file at the top level.
  EXPECT_STREQ(ReadSharedFile().MemberConst("UserIRPath").GetString().CStr(), "/irs");
  app.Shutdown();
}

TEST_F(ProductAppTest, TheProductTablesComeFromTheResourceFolderOnly) {
  WriteFile("res/appErrorStrings_eng.json", R"({"-400": "File not found."})");
  WriteFile("res/torsaCoreErrorStrings_eng.json", R"({"-5": "Engine busy."})");
  // Not looked for in a "strings" folder.
  WriteFile("res/strings/appTooltipStrings_eng.json", R"({"abcd": {"efgh": "tip"}})");
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  EXPECT_STREQ(app.GetErrorStrings().GetString("-400", "").CStr(), "File not found.");
  EXPECT_STREQ(app.GetEngineErrorStrings().GetString("-5", "").CStr(), "Engine busy.");
  // The dotted key walks into the nested object, the same shape as the file written above, so
  // "none" means that the file was not loaded, not that the key missed its entry.
  EXPECT_STREQ(app.GetTooltipStrings().GetString("abcd.efgh", "none").CStr(), "none");
  app.Shutdown();
  // Shutdown empties the tables: the key that gave a text above now gives the caller's default.
  EXPECT_STREQ(app.GetErrorStrings().GetString("-400", "gone").CStr(), "gone");
}

// Fontconfig keeps the fonts a program adds in a set apart from the installed ones, so the count
// does not depend on the machine's own fonts. The set may be null, which counts as 0.
int ApplicationFontCount() {
  FcFontSet* set = FcConfigGetFonts(ZqGraphicsFontConfig(), FcSetApplication);
  return set ? set->nfont : 0;
}

TEST_F(ProductAppTest, TheResourceWalkAddsBundlesPicturesAndFontsInEverySubFolder) {
  const std::filesystem::path built = std::filesystem::path(IW_PRODUCT_RES_DIR);
  std::filesystem::create_directories(resources_ + "/art/deep");
  std::filesystem::copy_file(built / "product.imb", resources_ + "/art/product.imb");
  std::filesystem::copy_file(built / "DejaVuSans.ttf", resources_ + "/art/deep/DejaVuSans.ttf");
  std::filesystem::copy_file(built / "Inter-Regular.otf", resources_ + "/Inter-Regular.otf");
  // The pictures are empty files. The test asks for their count, not their contents, so nothing in
  // them has to be decodable.
  WriteFile("res/knob%2.png", "");
  WriteFile("res/art/deep/led.png", "");
  WriteFile("res/notes.txt", "ignored");
  WriteFile("res/KNOB.PNG", "");  // extensions are compared exactly
  ZqUseTestFonts();
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  EXPECT_NE(ZqImageDB::Instance()->GetImage(701), nullptr);
  // The two are knob%2.png at the top and led.png two folders down; KNOB.PNG and notes.txt add
  // nothing.
  EXPECT_EQ(ZqImageDB::Instance()->ImageFileCount(), 2u);
  // One font lies at the top and the other in art/deep, so a walk that stopped short of the second
  // level would give 1.
  EXPECT_EQ(ApplicationFontCount(), 2);
  app.Shutdown();
}

// Writes each appear and disappear call, with the controller's name in front, into a log that
// several controllers can share. One list then shows the order of calls across controllers, which
// separate logs could not. The log is borrowed, so it must outlive every controller that writes to
// it.
class NamedController : public QvViewController {
 public:
  NamedController(QvApp* app, ZqWidget* widget, std::vector<std::string>* log, const char* name)
      : QvViewController(app, widget, true), log_(log), name_(name) {}
  void ViewWillAppear() override { log_->push_back(name_ + " will-appear"); }
  void ViewDidAppear() override { log_->push_back(name_ + " did-appear"); }
  void ViewWillDisappear() override { log_->push_back(name_ + " will-disappear"); }
  void ViewDidDisappear() override { log_->push_back(name_ + " did-disappear"); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST_F(ProductAppTest, ANewRootControllerTakesThePreviousOnesPlace) {
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  // Declared after app and so destroyed before it. The Shutdown at the end drops the root
  // controller while the log still exists.
  std::vector<std::string> log;
  // (Above the smallest root the start set.)
  auto* first = new ZqPanelWidget(1, ZqRect(0, 0, 1250, 650), ZqColor(0, 0, 0, 255));
  app.SetRootController(new NamedController(&app, first, &log, "a"));
  // The controller's widget is hung under the app's root widget, and the root takes on its size:
  // 1250 by 650 now, 1300 by 700 after the second controller.
  EXPECT_EQ(first->GetParent(), app.GetRootWidget());
  EXPECT_EQ(app.GetRootWidget()->GetBounds(), ZqRect(0, 0, 1250, 650));
  auto* second = new ZqPanelWidget(2, ZqRect(0, 0, 1300, 700), ZqColor(0, 0, 0, 255));
  app.SetRootController(new NamedController(&app, second, &log, "b"));
  // Looked up by its id, because the pointer in first may no longer be valid once its controller
  // was replaced.
  EXPECT_EQ(app.GetRootWidget()->FindWidgetById(1), nullptr);
  EXPECT_EQ(app.GetRootWidget()->GetBounds(), ZqRect(0, 0, 1300, 700));
  // The old controller finishes disappearing before the new one hears that it will appear, so the
  // two are never both on show. The log is compared before Shutdown, whose own calls would not
  // belong here.
  const std::vector<std::string> expected = {"a will-appear",   "a did-appear",  "a will-disappear",
                                             "a did-disappear", "b will-appear", "b did-appear"};
  EXPECT_EQ(log, expected);
  app.Shutdown();
  EXPECT_EQ(app.GetRootViewController(), nullptr);
}

TEST_F(ProductAppTest, TheRegistryKeepsTheFirstControllerOfAnId) {
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  auto* first = new QvZqDialogController(&app, "A", "a.xml");
  EXPECT_TRUE(app.RegisterDialogController(2, first));
  // The same id again is refused, and the lookup below must still give the first controller rather
  // than the newer one.
  EXPECT_FALSE(app.RegisterDialogController(2, new QvZqDialogController(&app, "B", "b.xml")));
  EXPECT_EQ(app.GetDialogController(2), first);
  EXPECT_EQ(app.GetDialogController(3), nullptr);
  app.Shutdown();
  // Shutdown empties the registry: id 2 now answers null, as the never registered id 3 did before.
  EXPECT_EQ(app.GetDialogController(2), nullptr);
}

TEST_F(ProductAppTest, AStatusRefreshReportsTheControllerAndTheStartOfActivity) {
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  // Byte 1 tells of activity and byte 2 carries the number of the last controller, here 21. A 255
  // in byte 2 means that none arrived.
  bridge_.status.bytes[1] = 1;
  bridge_.status.bytes[2] = 21;
  bridge_.status.bytes[20] = 1;  // a mono output
  app.RefreshRealTimeStatus();
  // Still active, nothing new arrived: no further events.
  bridge_.status.bytes[2] = 255;
  app.RefreshRealTimeStatus();
  Deliver(app);
  const std::vector<QvUIEvent> controllers = EventsOf(app, kQvEventMidiController);
  ASSERT_EQ(controllers.size(), 1u);
  // The payload is the bare byte, not a dictionary with a key as in a preference change.
  EXPECT_EQ(controllers[0].payload.GetType(), kQvVariantUInt8);
  EXPECT_EQ(controllers[0].payload.ToInt32(), 21);
  // Byte 1 was 1 at both refreshes but gave one event: the change to active is reported, not the
  // state.
  EXPECT_EQ(EventsOf(app, kQvEventMidiActivity).size(), 1u);
  EXPECT_EQ(app.GetOutputChannelCount(), 1);
  app.Shutdown();
}

TEST_F(ProductAppTest, ABusyBridgeLeavesTheStatusCopyAsItWas) {
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  // With 255 in byte 2 the first refresh takes over the two outputs without posting a controller
  // event, so any such event found later must come from the busy refresh.
  bridge_.status.bytes[2] = 255;
  bridge_.status.bytes[20] = 2;
  app.RefreshRealTimeStatus();
  bridge_.busy = true;
  app.RefreshRealTimeStatus();
  Deliver(app);
  // Not controller 0 from the zeroed answer, and the outputs still stereo.
  EXPECT_TRUE(EventsOf(app, kQvEventMidiController).empty());
  EXPECT_EQ(app.GetOutputChannelCount(), 2);
  app.Shutdown();
}

TEST_F(ProductAppTest, WithoutAnEditorTheStatusIsNeverAsked) {
  LoggingApp app;
  QvAppInitParams params = Params("Vorn");
  params.editor = nullptr;
  ASSERT_TRUE(app.Init(params));
  bridge_.status.bytes[2] = 5;
  app.RefreshRealTimeStatus();
  // The copy still holds its "no controller" value; had the bridge been asked, this would be 5.
  EXPECT_EQ(app.GetRealTimeStatus().bytes[QvVarnholtApp::kStatusLastController], 255);
  app.SetPreference("UserIRPath", QvVariant::FromCString("/x"));
  // With an editor this key is broadcast, without one the same change sends nothing. The list was
  // not cleared after Init, so the default folder stored at the start is covered too.
  EXPECT_TRUE(bridge_.broadcasts.empty());
  app.Shutdown();
}

}  // namespace
