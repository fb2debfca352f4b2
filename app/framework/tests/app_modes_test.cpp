// Window modes, the process-wide start and stop, names and strings.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/tests/app_fixture.h"
#include "app/utilities/module_version_info.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"

namespace {

class AppModesTest : public AppTest {
 protected:
  // Built from the company set in Params and the product name in kTestModule, the latter used for
  // both folder and file; a change to either must be repeated here.
  std::string PrefsPath() const { return folder_ + "/config/IronwakeTest/Ironwake Test/Ironwake Test.prefs"; }
};

TEST_F(AppModesTest, ModesOutsideOneToSevenFailAndStartNothing) {
  // The values next to both ends of the range, and a negative one.
  for (int32_t mode : {0, 8, -1}) {
    TestApp app;
    EXPECT_FALSE(app.Init(Params(mode))) << mode;
    EXPECT_EQ(app.GetWindowMode(), 0);
    EXPECT_FALSE(app.IsQueueOpen());
    EXPECT_FALSE(app.PostUIEvent(QvUIEvent(1, QvVariant())));
    EXPECT_EQ(QvApp::GetInstanceCount(), 0);
    EXPECT_EQ(ZqToolkitStartCount(), 0);
  }
}

TEST_F(AppModesTest, AChildModeWithoutAParentFailsAndUndoesItsStart) {
  TestApp app;
  QvAppInitParams params = Params(5);
  params.parentWindow = nullptr;
  EXPECT_FALSE(app.Init(params));
  EXPECT_FALSE(app.IsQueueOpen());
  // Both counts are process-wide, so a start that is not undone here would also upset the tests
  // that run after this one.
  EXPECT_EQ(QvApp::GetInstanceCount(), 0);
  EXPECT_EQ(ZqToolkitStartCount(), 0);
  app.Shutdown();  // harmless after a failed Init
  EXPECT_EQ(ZqToolkitStartCount(), 0);
}

// One window mode with the behaviour expected of it, from Init to the file left on disk.
struct ModeCase {
  const char* name;
  int32_t mode;
  bool child;
  // Whether Shutdown removes the child window from the parent; mode 1 alone leaves it there.
  bool childDestroyed;
  // Whether the preferences file exists after Shutdown.
  bool savesPreferences;
  // The toolkit options this mode sets when its app is the first instance in the process.
  uint32_t options;
};

class AppModeTable : public AppModesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AppModeTable, WindowChildAndPreferencesByMode) {
  const ModeCase& c = GetParam();
  {
    TestApp app;
    ASSERT_TRUE(app.Init(Params(c.mode)));
    EXPECT_EQ(app.GetWindowMode(), c.mode);
    EXPECT_TRUE(app.IsInitialised());
    EXPECT_EQ(ZqGetToolkitOptions(), c.options);
    EXPECT_EQ(QvApp::IsChildWindowMode(c.mode), c.child);
    ASSERT_NE(app.GetRootWidget(), nullptr);
    const std::vector<ZqNativeWindow> children = ZqHeadlessChildren(parent_);
    if (c.child) {
      ASSERT_EQ(children.size(), 1u);
      EXPECT_EQ(children[0], app.GetChildWindow());
      ZqHeadlessWindowInfo info;
      ASSERT_TRUE(ZqHeadlessGetWindow(app.GetChildWindow(), &info));
      // The child starts at one by one, whatever the size of the parent, which is 640 by 480 here.
      EXPECT_EQ(info.size, ZqPoint(1, 1));
    } else {
      EXPECT_TRUE(children.empty());
      EXPECT_EQ(app.GetChildWindow(), nullptr);
      // An attaching mode puts the root's port straight on the given window and creates nothing
      // under the parent.
      EXPECT_EQ(app.GetRootWidget()->GetWindowPort()->GetNativeWindow(), attachable_);
    }
    // Gives every mode a change worth saving, so a missing file is due to the mode and not to a
    // lack of data.
    app.SetPreference("Colour", QvVariant::FromCString("green"));
    app.Shutdown();
    // For mode 1 this is true && !false, so one child remains; for mode 5 it is true && !true, so
    // none does.
    EXPECT_EQ(ZqHeadlessChildren(parent_).size(), c.child && !c.childDestroyed ? 1u : 0u);
    EXPECT_EQ(app.GetWindowMode(), 0);
    EXPECT_EQ(app.GetRootWidget(), nullptr);
  }
  // Checked after the app's scope has closed, so a file written by the destructor would be noticed
  // too.
  EXPECT_EQ(std::filesystem::exists(PrefsPath()), c.savesPreferences);
  EXPECT_EQ(ZqToolkitStartCount(), 0);
}

// All options contain the 0x40001 of the attaching modes 4 and 7. Mode 1 adds 0x4000, modes 2 and
// 5 add 0x8000, and modes 3 and 6 add 0x2000. Only the two attaching modes save preferences.
INSTANTIATE_TEST_SUITE_P(Modes, AppModeTable,
                         ::testing::Values(ModeCase{"Child", 1, true, false, false, 0x44001},
                                           ModeCase{"Vst3OtherView", 2, true, true, false, 0x48001},
                                           ModeCase{"Aax", 3, true, true, false, 0x42001},
                                           ModeCase{"Attach", 4, false, false, true, 0x40001},
                                           ModeCase{"Vst3Window", 5, true, true, false, 0x48001},
                                           ModeCase{"AaxOtherView", 6, true, true, false, 0x42001},
                                           ModeCase{"AttachToo", 7, false, false, true, 0x40001}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(AppModesTest, ASecondInstanceKeepsTheFirstsOptionsAndClosingTheFirstKeepsTheImages) {
  TestApp first;
  TestApp second;
  ASSERT_TRUE(first.Init(Params(5)));
  ZqImageDB* images = ZqImageDB::Instance();
  ASSERT_NE(images, nullptr);
  // A different mode from the first on purpose: with equal modes the options could not show which
  // instance had set them.
  ASSERT_TRUE(second.Init(Params(4)));
  EXPECT_EQ(ZqGetToolkitOptions(), 0x48001u);  // mode 4 would have been 0x40001
  EXPECT_EQ(QvApp::GetInstanceCount(), 2);
  first.Shutdown();
  EXPECT_EQ(QvApp::GetInstanceCount(), 1);
  EXPECT_EQ(ZqToolkitStartCount(), 1);
  EXPECT_EQ(ZqGetToolkitOptions(), 0x48001u);
  // The same pointer as before shows that the shared images were neither released nor rebuilt when
  // the first instance closed.
  EXPECT_EQ(ZqImageDB::Instance(), images);
  // True means that the second app's port could be woken, so its delivery does not depend on the
  // first app.
  EXPECT_TRUE(second.PostUIEvent(QvUIEvent(3, QvVariant())));
  Deliver(second);
  EXPECT_EQ(second.handled, (std::vector<uint32_t>{3}));
  second.Shutdown();
  EXPECT_EQ(ZqToolkitStartCount(), 0);
}

TEST_F(AppModesTest, NamesAndVersionComeFromTheModule) {
  TestApp app;
  QvAppInitParams params = Params(5);
  params.productCode = 0x7D018016;
  // An empty language selects "eng".
  params.language = "";
  ASSERT_TRUE(app.Init(params));
  EXPECT_STREQ(app.GetProductName().CStr(), "Ironwake Test");
  EXPECT_FALSE(app.GetInternalName().IsEmpty());
  EXPECT_EQ(app.GetPackedVersion(), QvGetModuleVersion(&kTestModule));
  EXPECT_NE(app.GetPackedVersion(), 0u);
  EXPECT_EQ(app.GetProductCode(), 0x7D018016u);
  EXPECT_STREQ(app.GetLanguage().CStr(), "eng");
  app.Shutdown();
  // Shutdown clears what Init took from the module.
  EXPECT_TRUE(app.GetProductName().IsEmpty());
  EXPECT_EQ(app.GetPackedVersion(), 0u);
}

// Where a string table is written, the language asked for and the text that must come out.
struct StringsCase {
  const char* name;
  bool inFolder;
  bool inStrings;
  const char* language;
  const char* expected;
};

class AppStringsTable : public AppModesTest, public ::testing::WithParamInterface<StringsCase> {};

TEST_P(AppStringsTable, StringTableIsFoundWhereTheRulesSay) {
  const StringsCase& c = GetParam();
  // Repeats the app's own fallback, so an empty language gives appStrings_eng.json and "deu" gives
  // appStrings_deu.json.
  const std::string file = std::string("appStrings_") + (c.language[0] ? c.language : "eng") + ".json";
  if (c.inFolder) WriteFile("res/" + file, R"({"menu": {"open": "from the folder"}})");
  if (c.inStrings) WriteFile("res/strings/" + file, R"({"menu": {"open": "from strings"}})");
  TestApp app;
  QvAppInitParams params = Params(5);
  params.language = c.language;
  ASSERT_TRUE(app.Init(params));
  QvString text;
  // The dotted key descends into nested objects, here "open" inside "menu"; the last argument is
  // returned when nothing is found.
  app.GetLocalizedString(text, "menu.open", "default");
  EXPECT_STREQ(text.CStr(), c.expected);
  app.Shutdown();
}

// The first case writes both files with different texts, so it alone proves which place has
// precedence; the second shows that the strings folder is searched at all.
INSTANTIATE_TEST_SUITE_P(
    Strings, AppStringsTable,
    ::testing::Values(StringsCase{"ResourceFolderFirst", true, true, "", "from the folder"},
                      StringsCase{"ThenStrings", false, true, "", "from strings"},
                      StringsCase{"ElseDefaults", false, false, "", "default"},
                      StringsCase{"ByLanguage", true, false, "deu", "from the folder"}),
    [](const ::testing::TestParamInfo<StringsCase>& info) { return std::string(info.param.name); });

TEST_F(AppModesTest, AStringTableThatIsNotJsonLeavesDefaults) {
  WriteFile("res/appStrings_eng.json", "not json {");
  TestApp app;
  // A broken table does not make Init fail; the caller's own format is then used, and "%d items"
  // with 3 gives "3 items".
  ASSERT_TRUE(app.Init(Params(5)));
  QvString text;
  app.FormatLocalizedString(text, "count", "%d items", 3);
  EXPECT_STREQ(text.CStr(), "3 items");
  app.Shutdown();
}

TEST_F(AppModesTest, PreferencesNotJsonLeaveDefaultsAndAnAttachedAppSavesOverThem) {
  // The same place as PrefsPath, so the app meets this text when it loads its preferences.
  const std::string path = WriteFile("config/IronwakeTest/Ironwake Test/Ironwake Test.prefs", "]]not json");
  TestApp app;
  ASSERT_TRUE(app.Init(Params(4)));
  QvVariant value;
  app.GetPreference(value, "Colour", QvVariant(7));
  // 7 is the caller's default, so nothing was taken from the unreadable file.
  EXPECT_EQ(value.ToInt32(), 7);
  app.SetPreference("Colour", QvVariant(9));
  ASSERT_EQ(app.GetQueue().GetCount(), 1);  // the change goes out as event 0x10001
  // The change event is still in the queue, never handled; saving does not depend on its delivery.
  app.Shutdown();
  TestApp again;
  ASSERT_TRUE(again.Init(Params(4)));
  again.GetPreference(value, "Colour", QvVariant(7));
  // A new app can know 9 only from the file; the default of 7 would mean that it was not saved.
  EXPECT_EQ(value.ToInt32(), 9);
  again.Shutdown();
}

TEST_F(AppModesTest, RootBoundsWithoutARoot) {
  TestApp app;
  // Seeded with a value that is not expected, to show that the call fills in all four even though
  // it returns false.
  int32_t l = -5, t = -5, r = -5, b = -5;
  EXPECT_FALSE(app.GetRootBounds(&l, &t, &r, &b));
  EXPECT_EQ(ZqRect(l, t, r, b), ZqRect(0, 0, 1, 1));
}

}  // namespace

namespace {

TEST_F(AppModesTest, ASecondInitOfARunningAppChangesNothing) {
  TestApp app;
  ASSERT_TRUE(app.Init(Params(5)));
  const ZqNativeWindow child = app.GetChildWindow();
  // Asks for another mode, so a partial second start would show in the mode or the child window.
  // Unlike a failed first Init, this refusal must leave the running app's start in place.
  EXPECT_FALSE(app.Init(Params(4)));
  EXPECT_EQ(app.GetWindowMode(), 5);
  EXPECT_EQ(app.GetChildWindow(), child);
  EXPECT_TRUE(app.IsQueueOpen());
  EXPECT_EQ(QvApp::GetInstanceCount(), 1);
  app.Shutdown();
  EXPECT_EQ(QvApp::GetInstanceCount(), 0);
}

}  // namespace

namespace {

// Records handled events like TestApp, but passes true to the base constructor, as it is meant for
// kWindowlessMode.
class WindowlessApp : public QvApp {
 public:
  WindowlessApp() : QvApp(true) {}
  std::vector<uint32_t> handled;
  bool HandleUIEvent(const QvUIEvent& event) override {
    handled.push_back(event.code);
    return QvApp::HandleUIEvent(event);
  }
};

// The context is the caller's counter, so it has to stay alive as long as a quit can be requested.
void CountQuit(void* context) { ++*static_cast<int32_t*>(context); }

// The standalone program's mode: no window, no root; the queue drains by
// the program's hand and Shutdown writes the preferences.
TEST_F(AppModesTest, AWindowlessAppRunsTheQueueAndSavesItsPreferences) {
  WindowlessApp app;
  QvAppInitParams params = Params(QvApp::kWindowlessMode);
  int32_t quits = 0;
  params.quitCallback = &CountQuit;
  params.quitContext = &quits;
  params.productId = 0x5644;
  ASSERT_TRUE(app.Init(params));
  EXPECT_EQ(app.GetWindowMode(), 0);
  EXPECT_EQ(app.GetRootWidget(), nullptr);
  EXPECT_EQ(app.GetChildWindow(), nullptr);
  EXPECT_EQ(app.GetProductId(), 0x5644u);
  EXPECT_EQ(QvApp::GetInstanceCount(), 1);
  ASSERT_TRUE(app.IsQueueOpen());
  // No port to wake: the event waits for the program's drain.
  EXPECT_FALSE(app.PostUIEvent(QvUIEvent(7, QvVariant())));
  // The false result only says that there was nothing to wake; the event is in the queue.
  EXPECT_EQ(app.GetQueue().GetCount(), 1);
  // Takes the place of the port's wake-up, which Deliver would run for an app with a window.
  app.ProcessUIEvents();
  EXPECT_EQ(app.handled, std::vector<uint32_t>{7});
  app.RequestQuit();
  // The callback has already run, with no further drain of the queue.
  EXPECT_EQ(quits, 1);
  app.SetPreference("HWBufferSize", QvVariant(static_cast<uint32_t>(128)));
  app.Shutdown();
  EXPECT_EQ(QvApp::GetInstanceCount(), 0);
  ASSERT_TRUE(std::filesystem::exists(PrefsPath()));
  WindowlessApp again;
  ASSERT_TRUE(again.Init(Params(QvApp::kWindowlessMode)));
  QvVariant value;
  again.GetPreference(value, "HWBufferSize", QvVariant(0));
  // Stored as unsigned and read back as signed by a new app; the default of 0 would show that the
  // file had not been read.
  EXPECT_EQ(value.ToInt32(), 128);
  again.Shutdown();
}

}  // namespace
