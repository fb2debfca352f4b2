// The product app's start: the main panel with its status bar and first
// page, the root size, the folders and the due update check.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/product/qv_product_clock.h"
#include "app/product/qv_product_events.h"
#include "app/product/tests/product_app_fixture.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/vst3/shell/le_fields.h"

namespace {

// A global, because the product clock is set as a plain function pointer, which cannot carry a
// test object.
uint32_t g_now = 0;
uint32_t TestNow() {
  return g_now;
}

// The slots are raw bytes in the stored layout, so the result is written in little-endian form at
// its offset.
void SetIRResult(QvIRInfo& ir, int32_t slot, int32_t result) {
  QvLe::PutI32(ir.slots[slot] + QvPresetImageLayout::kIrResultAt, result);
}

size_t CountOf(const LoggingApp& app, uint32_t code) {
  size_t n = 0;
  for (const QvUIEvent& e : app.events) n += e.code == code ? 1 : 0;
  return n;
}

// Fixes the time at 1800000000, so that check times one second to either side can be written into
// the preferences file.
class ProductAppStartTest : public ProductAppTest {
 protected:
  void SetUp() override {
    ProductAppTest::SetUp();
    g_now = 1'800'000'000;
    QvSetProductClock(&TestNow);
  }
  void TearDown() override {
    // Takes the test's clock out again, so that later tests in the same process do not run on the
    // frozen time.
    QvSetProductClock(nullptr);
    ProductAppTest::TearDown();
  }
};

// slot0 and slot1 are load results: 0 for loaded, 1 for never loaded and a negative code for a
// failure. stored is the page the bridge reports, and expected the page shown first.
struct PageCase {
  const char* name;
  int32_t slot0;
  int32_t slot1;
  int32_t stored;
  int32_t expected;
};

class ProductAppPage : public ProductAppStartTest, public ::testing::WithParamInterface<PageCase> {};

// The bridge's answers are set before Init, because the first page is chosen while the app starts.
TEST_P(ProductAppPage, AFailedImpulseResponseOpensTheCabinetPageElseTheStoredOne) {
  SetIRResult(bridge_.ir, 0, GetParam().slot0);
  SetIRResult(bridge_.ir, 1, GetParam().slot1);
  bridge_.page = GetParam().stored;
  WriteMainPanel(MainPanel(800, 400));
  LoggingApp app;
  WithUi(app);
  ASSERT_TRUE(app.Init(Params("Vorn")));
  EXPECT_EQ(ui_.pages, std::vector<int32_t>{GetParam().expected});
  app.Shutdown();
}

// Only a negative result counts as a failure. 1 and 1 keep stored page 3, while 1 and -5 open page
// 2 in place of page 0; one failed slot is enough, whichever it is.
INSTANTIATE_TEST_SUITE_P(All, ProductAppPage,
                         ::testing::Values(PageCase{"BothLoaded", 0, 0, 4, 4},
                                           PageCase{"NeverLoaded", 1, 1, 3, 3},
                                           PageCase{"FirstFailed", -400, 0, 4, 2},
                                           PageCase{"SecondFailed", 1, -5, 0, 2}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// The panel measures 800 by 400, yet the root comes out at 1200 by 600: a smaller panel does not
// shrink it.
TEST_F(ProductAppStartTest, TheMainPanelShowsInARootOfAtLeastTheSmallestSize) {
  WriteMainPanel(MainPanel(800, 400));
  LoggingApp app;
  WithUi(app);
  ASSERT_TRUE(app.Init(Params("Vorn")));
  ZqRootWidget* root = app.GetRootWidget();
  ASSERT_NE(root->FindWidgetById(static_cast<int32_t>(ZqFourCC("main"))), nullptr);
  EXPECT_EQ(root->GetBounds(), ZqRect(0, 0, 1200, 600));
  EXPECT_TRUE(root->IsVisibleInTree(false));
  ASSERT_NE(app.GetStatusBar(), nullptr);
  ASSERT_FALSE(ui_.lines.empty());
  // rfind with position 0 tests the beginning of the line only, so the rest of the prompt may
  // change freely.
  EXPECT_EQ(ui_.lines[0].rfind("prompt:MIDI LEARN MODE: Select a control", 0), 0u) << ui_.lines[0];
  // The host hears the root's size.
  app.Shutdown();
}

// With no controller from the product, the app still ends up with a root view controller and the
// panel. Only the first page is left out, as there is no product view to show it in.
TEST_F(ProductAppStartTest, WithoutAProductControllerThePanelStillShows) {
  ui_.createController = false;
  WriteMainPanel(MainPanel(1300, 700));
  LoggingApp app;
  WithUi(app);
  ASSERT_TRUE(app.Init(Params("Vorn")));
  ASSERT_NE(app.GetRootViewController(), nullptr);
  EXPECT_NE(app.GetRootWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC("main"))), nullptr);
  EXPECT_TRUE(ui_.pages.empty());
  app.Shutdown();
}

class ProductAppBadPanel : public ProductAppStartTest, public ::testing::WithParamInterface<const char*> {};

// A panel file that is absent or cannot be parsed does not make Init fail. The root keeps its
// smallest size, and a status message sent without a bar must be handled without a crash.
TEST_P(ProductAppBadPanel, LeavesAnEmptyWindow) {
  if (*GetParam() != 0) WriteMainPanel(GetParam());
  LoggingApp app;
  WithUi(app);
  ASSERT_TRUE(app.Init(Params("Vorn")));
  EXPECT_EQ(app.GetRootViewController(), nullptr);
  EXPECT_EQ(app.GetStatusBar(), nullptr);
  EXPECT_TRUE(ui_.pages.empty());
  EXPECT_EQ(app.GetRootWidget()->GetBounds(), ZqRect(0, 0, 1200, 600));
  // Events still reach the app without a bar.
  app.PostUIEvent(QvUIEvent(kQvEventStatusMessage, QvVariant()));
  Deliver(app);
  app.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(All, ProductAppBadPanel, ::testing::Values("", "<zq><panel_widget id=\"main\""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names cannot hold the parameter itself: the empty string would
                           // give no name, and the XML has characters that are not allowed.
                           return *info.param == 0 ? std::string("Missing") : std::string("Broken");
                         });

// 1799999999 lies one second before the fixed time, so the check is due. The payload must be a
// real boolean false, not merely empty, since it tells an automatic check from one the user asked
// for.
TEST_F(ProductAppStartTest, APastCheckTimeAsksForAnAutomaticCheck) {
  WriteFile("config/Vantrel/Ironwake/Ironwake.prefs", "{\"NextUpdateCheckTime\": 1799999999}");
  LoggingApp app;
  // No product interface is set here: the check is posted at the start even without one.
  ASSERT_TRUE(app.Init(Params("Vorn")));
  Deliver(app);
  ASSERT_EQ(CountOf(app, kQvEventCheckForUpdates), 1u);
  for (const QvUIEvent& e : app.events) {
    if (e.code == kQvEventCheckForUpdates) {
      EXPECT_EQ(e.payload.GetType(), kQvVariantBool);
      EXPECT_FALSE(e.payload.ToBool());
    }
  }
  app.Shutdown();
}

// One second ahead of the fixed time is enough to hold the check back.
TEST_F(ProductAppStartTest, AFutureCheckTimeAsksForNothing) {
  WriteFile("config/Vantrel/Ironwake/Ironwake.prefs", "{\"NextUpdateCheckTime\": 1800000001}");
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  Deliver(app);
  EXPECT_EQ(CountOf(app, kQvEventCheckForUpdates), 0u);
  app.Shutdown();
}

// Both stored paths are unusable, one because the folder does not exist and the other because it
// is relative. Each is replaced by a default under the documents folder, and the replacement is
// stored.
TEST_F(ProductAppStartTest, TheFoldersAreMadeAndAStaleImpulseResponseFolderReplaced) {
  WriteFile("config/Vantrel/Ironwake/Ironwake.prefs",
            "{\"UserIRPath\": \"" + folder_ + "/gone\", \"Vorn\": {\"LastFileDir\": \"relative/presets\"}}");
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  const std::string documents = folder_ + "/documents/Vantrel";
  EXPECT_STREQ(app.GetUserPresetFolder().CStr(), (documents + "/Ironwake: Vorn/Presets").c_str());
  EXPECT_TRUE(std::filesystem::is_directory(documents + "/Ironwake: Vorn/Presets"));
  // This path has no variant in its name, unlike the preset folder, so the variants share one
  // impulse response folder.
  EXPECT_TRUE(std::filesystem::is_directory(documents + "/Ironwake/Impulse Responses"));
  EXPECT_STREQ(app.GetUserIRPath().CStr(), (documents + "/Ironwake/Impulse Responses").c_str());
  QvVariant last;
  app.GetPreference(last, "LastFileDir", QvVariant());
  EXPECT_STREQ(last.GetString().CStr(), app.GetUserPresetFolder().CStr());
  // The other instances hear of the new folder.
  ASSERT_EQ(bridge_.broadcasts.size(), 1u);
  // 1 is the same value that makes a receiving app read the folder from the preferences file
  // again.
  EXPECT_EQ(bridge_.broadcasts[0].what, 1);
  app.Shutdown();
}

// The counterpart of the stale folder: a stored path that exists is used unchanged, and with
// nothing changed there is nothing to broadcast.
TEST_F(ProductAppStartTest, AnExistingImpulseResponseFolderIsKept) {
  const std::string mine = folder_ + "/my irs";
  std::filesystem::create_directories(mine);
  WriteFile("config/Vantrel/Ironwake/Ironwake.prefs", "{\"UserIRPath\": \"" + mine + "\"}");
  LoggingApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  EXPECT_STREQ(app.GetUserIRPath().CStr(), mine.c_str());
  EXPECT_TRUE(bridge_.broadcasts.empty());
  app.Shutdown();
}

}  // namespace
