// The presets and help menus, the preset dialogs and the librarian's
// results.
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "ui/views/main/tests/main_view_fixture.h"

namespace {

// The menu's ids in item order, unsigned so that they compare with what ZqFourCC yields; one
// vector comparison then checks count, ids and order together.
std::vector<uint32_t> ItemIds(const ZqPopupMenuWidget* menu) {
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) ids.push_back(static_cast<uint32_t>(menu->GetItem(i)->id));
  return ids;
}

// Payload of the library event the tests below post under code 5. The dictionary is made first so
// that the members have somewhere to go; a negative result is a failure.
QvVariant Result(int32_t operation, int32_t result) {
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("operation") = QvVariant(operation);
  payload.Member("result") = QvVariant(result);
  return payload;
}

TEST_F(MainView, ThePresetsMenuHasFourItemsWithoutFactoryCreation) {
  ASSERT_TRUE(Build());
  rig.Click("psbt");
  ZqPopupMenuWidget* menu = view->GetPresetsMenu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->GetMenuWidth(), 100);
  EXPECT_EQ(ItemIds(menu), (std::vector<uint32_t>{ZqFourCC("pssv"), ZqFourCC("pssa"), ZqFourCC("psrn"), ZqFourCC("psop")}));
  EXPECT_STREQ(menu->GetItem(1)->text, "Save As...");
}

TEST_F(MainView, FactoryCreationAddsTheFactoryItemInAWiderMenu) {
  ASSERT_TRUE(Build());
  // The preference is set after the view was built, so the fifth item shows that it is looked up
  // later than construction.
  rig.App().SetPreference(QvString("FactoryPresetCreation"), QvVariant(true));
  view->OpenPresetsMenu();
  ZqPopupMenuWidget* menu = view->GetPresetsMenu();
  EXPECT_EQ(menu->GetMenuWidth(), 150);
  ASSERT_EQ(menu->GetItemCount(), 5);
  EXPECT_EQ(static_cast<uint32_t>(menu->GetItem(4)->id), ZqFourCC("pscf"));
}

TEST_F(MainView, AModifiedUserPresetCanBeSavedAndRenamed) {
  rig.Bridge().SetPresetInfo(Info("Mine", "/u/Mine.vorn", 2, false));
  rig.Bridge().SetValue(0x20009, K47Bool(true));
  ASSERT_TRUE(Build());
  view->OpenPresetsMenu();
  // Index 0 is "pssv" and index 2 "psrn", by the order the first test fixes.
  EXPECT_FALSE(view->GetPresetsMenu()->IsItemDisabled(0));
  EXPECT_FALSE(view->GetPresetsMenu()->IsItemDisabled(2));
  view->RunPresetCommand(static_cast<int32_t>(ZqFourCC("pssv")));
  ASSERT_EQ(host.saves.size(), 1u);
  EXPECT_EQ(host.saves[0].path, "/u/Mine.vorn");
  EXPECT_EQ(host.saves[0].name, "Mine");
  EXPECT_EQ(host.saves[0].category, 2);
}

TEST_F(MainView, AStorePresetCannotBeSavedInPlaceAndSaveAsProposesACopy) {
  // The last argument sets imageFields[1] in the info; the value at 0x20009 is the same as in the
  // test before, so the disabled items come from the preset itself.
  rig.Bridge().SetPresetInfo(Info("X", "/store/X.iwv", 2, true));
  rig.Bridge().SetValue(0x20009, K47Bool(true));
  ASSERT_TRUE(Build());
  view->OpenPresetsMenu();
  EXPECT_TRUE(view->GetPresetsMenu()->IsItemDisabled(0));
  EXPECT_TRUE(view->GetPresetsMenu()->IsItemDisabled(2));
  view->RunPresetCommand(static_cast<int32_t>(ZqFourCC("pssa")));
  ASSERT_EQ(view->dialogs.size(), 1u);
  const RecordedDialog& d = view->dialogs[0];
  EXPECT_EQ(d.id, 1);
  EXPECT_EQ(d.mode, RwDialog::kSave);
  EXPECT_EQ(d.title, "Save Preset File");
  // Name, " Copy" and the preset's own extension: "X" at "/store/X.iwv" gives "X Copy.iwv". The
  // filter and default extension follow .iwv too, while the .vorn preset in the next test gets the
  // .vorn filter.
  EXPECT_EQ(d.file, "X Copy.iwv");
  EXPECT_EQ(d.filter, "Vorn Tradewell Preset Files (*.iwv)|*.iwv|All Files (*.*)|*.*||");
  EXPECT_EQ(d.extension, "iwv");
  EXPECT_EQ(d.folder, "/nonexistent/user");
  // The ordinary and the factory save both complete under dialog id 1, so this flag is what tells
  // them apart.
  EXPECT_FALSE(view->IsFactorySave());
}

TEST_F(MainView, FactorySaveAsSavesWithTheFactoryCategoryOnce) {
  rig.Bridge().SetPresetInfo(Info("Mine", "/u/Mine.vorn", 2, false));
  ASSERT_TRUE(Build());
  view->RunPresetCommand(static_cast<int32_t>(ZqFourCC("pscf")));
  ASSERT_EQ(view->dialogs.size(), 1u);
  EXPECT_EQ(view->dialogs[0].title, "Save Factory Preset File");
  EXPECT_EQ(view->dialogs[0].file, "Mine.vorn");
  EXPECT_EQ(view->dialogs[0].filter, "Vorn Preset Files (*.vorn)|*.vorn|All Files (*.*)|*.*||");
  EXPECT_TRUE(view->IsFactorySave());
  const char* paths[] = {"/f/Lead.vorn"};
  // The list holds the paths, their count and the folder. The name comes from the file,
  // "/f/Lead.vorn" to "Lead", and the category is 1 although the current preset has 2.
  view->FileDialogCompleted(1, QvFileList{paths, 1, "/f"});
  ASSERT_EQ(host.saves.size(), 1u);
  EXPECT_EQ(host.saves[0].name, "Lead");
  EXPECT_EQ(host.saves[0].category, 1);
  // The flag lasts for one completion; if it stayed set, the next plain Save As would get category
  // 1 as well.
  EXPECT_FALSE(view->IsFactorySave());
}

TEST_F(MainView, CancellingOpenLoadsNothingAndKeepsTheFolder) {
  ASSERT_TRUE(Build());
  rig.App().SetPreference(QvString("LastFileDir"), QvVariant::FromCString("/old"));
  view->RunPresetCommand(static_cast<int32_t>(ZqFourCC("psop")));
  ASSERT_EQ(view->dialogs.size(), 1u);
  EXPECT_EQ(view->dialogs[0].title, "Open Preset File");
  EXPECT_EQ(view->dialogs[0].folder, "/old");
  EXPECT_EQ(view->dialogs[0].filter,
            "Vorn Preset Files|*.vorn;*.iwv|Vantrel Tradewell Presets (*.iwv)|*.iwv|All Files (*.*)|*.*||");
  // An empty list is how a cancelled dialog reports back; id 0 is the open dialog.
  view->FileDialogCompleted(0, QvFileList{});
  EXPECT_TRUE(host.loads.empty());
  QvVariant folder;
  rig.App().GetPreference(folder, QvString("LastFileDir"), QvVariant());
  EXPECT_STREQ(folder.GetString().CStr(), "/old");
}

TEST_F(MainView, AChosenFileIsLoadedAndItsFolderRemembered) {
  ASSERT_TRUE(Build());
  const char* paths[] = {"/new/Tone.vorn"};
  view->FileDialogCompleted(0, QvFileList{paths, 1, "/new"});
  ASSERT_EQ(host.loads.size(), 1u);
  EXPECT_EQ(host.loads[0], "/new/Tone.vorn");
  QvVariant folder;
  rig.App().GetPreference(folder, QvString("LastFileDir"), QvVariant());
  EXPECT_STREQ(folder.GetString().CStr(), "/new");
}

TEST_F(MainView, RenameGivesTheLibrarianTheOldPathAndTheNewBaseName) {
  rig.Bridge().SetPresetInfo(Info("Old", "/u/Old.vorn", 2, false));
  ASSERT_TRUE(Build());
  view->RunPresetCommand(static_cast<int32_t>(ZqFourCC("psrn")));
  ASSERT_EQ(view->dialogs.size(), 1u);
  EXPECT_EQ(view->dialogs[0].id, 2);
  EXPECT_EQ(view->dialogs[0].title, "Rename Preset File");
  // The old path is kept from the command until the dialog answers. An empty list then drops it,
  // so a cancelled rename leaves no source behind for a later one.
  EXPECT_STREQ(view->GetRenameSource().CStr(), "/u/Old.vorn");
  view->FileDialogCompleted(2, QvFileList{});
  EXPECT_TRUE(view->GetRenameSource().IsEmpty());
}

TEST_F(MainView, ALoadWithAFailedImpulseResponseShowsTheCabinetPage) {
  ASSERT_TRUE(Build());
  // Result 0 in the event below says the load itself worked; the negative status of one impulse
  // response is enough to move the view to page 2.
  rig.Bridge().SetIRLoadStatus(1, -103);
  rig.Post(5, Result(5, 0));
  EXPECT_EQ(rig.Find<ZqRadioWidget>("nvrd")->GetValue(), 2);
  EXPECT_EQ(view->GetCurrentPage(), 2);
}

TEST_F(MainView, AGoodLoadStaysOnThePage) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetIRLoadStatus(0, 1);
  rig.Bridge().SetIRLoadStatus(1, 0);
  rig.Post(5, Result(5, 0));
  EXPECT_EQ(view->GetCurrentPage(), 1);
  EXPECT_TRUE(statusLine.messages.empty());
}

struct FailureCase {
  int32_t operation;
  const char* line;
};

class LibrarianFailure : public MainView, public ::testing::WithParamInterface<FailureCase> {};

// On the app's status line with the error table's text for the code.
TEST_P(LibrarianFailure, ShowsItsTextWithTheCode) {
  ASSERT_TRUE(Build());
  rig.Post(5, Result(GetParam().operation, -5));
  ASSERT_EQ(statusLine.messages.size(), 1u);
  EXPECT_EQ(statusLine.messages[0], GetParam().line);
}

// The code stays at -5, so the text in brackets is the same throughout and the operation alone
// picks the opening: 4 is a save, 5 a load, and 3 gets the general wording.
INSTANTIATE_TEST_SUITE_P(
    Operations, LibrarianFailure,
    ::testing::Values(FailureCase{4, "Failed to save preset (The sound engine reported an error. [code -5])"},
                      FailureCase{5, "Failed to load preset (The sound engine reported an error. [code -5])"},
                      FailureCase{3, "Library operation failed (The sound engine reported an error. [code -5])"}));

TEST_F(MainView, TheHelpMenuListsItsFourCommandsInOrder) {
  ASSERT_TRUE(Build());
  rig.Click("hlpb");
  ZqPopupMenuWidget* menu = view->GetHelpMenu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->GetMenuWidth(), 150);
  EXPECT_EQ(ItemIds(menu),
            (std::vector<uint32_t>{ZqFourCC("abot"), ZqFourCC("phlo"), ZqFourCC("qkst"), ZqFourCC("cfup")}));
  EXPECT_STREQ(menu->GetItem(2)->text, "Ironwake Quick Start Guide");
}

TEST_F(MainView, CheckForUpdatesAsksForAUserCheck) {
  ASSERT_TRUE(Build());
  view->RunHelpCommand(static_cast<int32_t>(ZqFourCC("cfup")));
  rig.Step();
  const auto checks = rig.EventsOf(40);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_TRUE(checks[0].payload.ToBool());
}

TEST_F(MainView, TheGuideOpensFromTheResourceFolderAndARefusalIsShown) {
  ASSERT_TRUE(Build());
  view->RunHelpCommand(static_cast<int32_t>(ZqFourCC("qkst")));
  ASSERT_EQ(view->guides.size(), 1u);
  EXPECT_EQ(view->guides[0], std::string(rig.App().GetResourceFolder().CStr()) + "/IronwakeQuickStart.pdf");
  EXPECT_TRUE(statusLine.messages.empty());
  // OpenGuide in the recording view now returns false, though it still writes the path down. The
  // message names the file without its folder; the empty status line above shows that success adds
  // nothing.
  view->guideOpens = false;
  view->RunHelpCommand(static_cast<int32_t>(ZqFourCC("qkst")));
  ASSERT_EQ(statusLine.messages.size(), 1u);
  EXPECT_EQ(statusLine.messages[0], "The user guide IronwakeQuickStart.pdf could not be opened.");
}

TEST_F(MainView, TheOverwriteQuestionSavesOnlyAFileItNames) {
  ASSERT_TRUE(Build());
  QvVariant named;
  named.MakeDictionary();
  named.Member("path") = QvVariant::FromCString("/u/Same.vorn");
  named.Member("name") = QvVariant::FromCString("Same");
  view->HandleUIEvent(QvUIEvent(15, named));
  // This dictionary has the same path and name as the question's but is a different object, so the
  // view must go by the context's identity and not its contents.
  view->MsgBoxCompleted(0, 2, false, &named);
  EXPECT_TRUE(host.saves.empty()) << "only the box's own context counts";

  // Asked again, so that the second answer has a question of its own. The payload holds no
  // category; the save is still expected with 2.
  view->HandleUIEvent(QvUIEvent(15, named));
  view->MsgBoxCompleted(0, 2, false, view->GetOverwriteContext());
  ASSERT_EQ(host.saves.size(), 1u);
  EXPECT_EQ(host.saves[0].path, "/u/Same.vorn");
  EXPECT_EQ(host.saves[0].name, "Same");
  EXPECT_EQ(host.saves[0].category, 2);
}

TEST_F(MainView, AnOverwriteQuestionWithoutAFileSavesNothingOnYes) {
  ASSERT_TRUE(Build());
  view->HandleUIEvent(QvUIEvent(15, QvVariant::FromCString("Same")));
  // Null is tried besides the view's own context, because with no file named a bare pointer match
  // must not lead to a save.
  view->MsgBoxCompleted(0, 2, false, nullptr);
  view->MsgBoxCompleted(0, 2, false, view->GetOverwriteContext());
  EXPECT_TRUE(host.saves.empty());
}

}  // namespace
