// The standalone's about box over a hand-built panel: its own name and
// version, the wider button of the selected tab, and a long legal text
// fitted into its scroll panel.
#include "standalone/dialogs/about_dialog_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/framework/qv_app.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

// The tests read this name and version back as "About Vorn" and "Vorn: 1.00", so a change here has
// to be made there too.
const QvModuleRecord kVorn{"Vorn", {1, 0, 0, 0}, "Vorn", nullptr, nullptr, nullptr};
const ZqColor kClear(0, 0, 0, 0);

class WindowlessApp : public QvApp {
 public:
  WindowlessApp() : QvApp(true) {}
};

// The reference to an array of five takes exactly four characters and the terminator; an id of any
// other length does not compile.
int32_t Id(const char (&id)[5]) { return static_cast<int32_t>(ZqFourCC(id)); }

class StandaloneAbout : public ::testing::Test {
 protected:
  // The config folder, the environment variable and legal.txt are all in place before Init, which
  // is handed the folder. Preferences looked up under XDG_CONFIG_HOME thus stay inside the
  // temporary folder.
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/standalone-about-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    std::ofstream legal(folder_ + "/legal.txt");
    for (int i = 0; i < 80; ++i) legal << "Notice line " << i << "\n";
    ZqUseTestFonts();
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kVorn;
    params.resourceFolder = folder_.c_str();
    ASSERT_TRUE(app_.Init(params));
    BuildPanel();
  }
  void TearDown() override {
    // Members are destroyed only after TearDown, so without this reset the widgets would outlive
    // the application's Shutdown.
    panel_.reset();
    app_.Shutdown();
    std::filesystem::remove_all(folder_);
  }
  // Only the outer panel has an owning pointer here. The children are handed over through AddChild
  // and AddButton, and the members kept for them merely look into the tree, so they are not to be
  // used once panel_ is reset.
  void BuildPanel() {
    panel_ = std::make_unique<ZqPanelWidget>(Id("abdp"), ZqRect(0, 0, 400, 300), kClear);
    auto* container = new ZqPanelWidget(Id("abtb"), ZqRect(0, 0, 400, 300), kClear);
    panel_->AddChild(container, false);
    selector_ = new ZqRadioWidget(Id("tabs"), ZqRect(0, 0, 200, 26), kClear);
    // Both buttons start 100 wide at the same place, so the right edges of 200 and 198 that a test
    // expects later cannot be left over from here.
    selector_->AddButton(new ZqRadioButtonWidget(Id("tab0"), ZqRect(0, 0, 100, 26), nullptr));
    selector_->AddButton(new ZqRadioButtonWidget(Id("tab1"), ZqRect(0, 0, 100, 26), nullptr));
    container->AddChild(selector_, false);
    auto* about = new ZqPanelWidget(Id("atvA"), ZqRect(0, 40, 400, 300), kClear);
    version_ = new ZqTextWidget(Id("appv"), ZqRect(10, 10, 390, 30), ZqFont("Sans"), 12, ZqColor(0, 0, 0), kClear);
    about->AddChild(version_, false);
    container->AddChild(about, false);
    auto* legal = new ZqPanelWidget(Id("atvL"), ZqRect(0, 40, 400, 300), kClear);
    // Eight wider than the 380 the content is expected to have after the attach, and only 120
    // high, far too low for 80 lines.
    scroll_ = new ZqScrollablePanelWidget(Id("sv--"), ZqRect(0, 0, 388, 120), ZqPoint(388, 120));
    legal->AddChild(scroll_, false);
    legalText_ = new ZqTextWidget(Id("lgtx"), ZqRect(0, 0, 380, 120), ZqFont("Sans"), 12, ZqColor(0, 0, 0), kClear);
    legalText_->SetAlignment(kZqTextMultiLine);
    scroll_->GetContent()->AddChild(legalText_, false);
    container->AddChild(legal, false);
  }

  std::string folder_;
  WindowlessApp app_;
  std::unique_ptr<ZqPanelWidget> panel_;
  ZqRadioWidget* selector_ = nullptr;
  ZqTextWidget* version_ = nullptr;
  ZqScrollablePanelWidget* scroll_ = nullptr;
  ZqTextWidget* legalText_ = nullptr;
};

TEST_F(StandaloneAbout, TheAboutTabShowsTheProgramsOwnNameAndVersion) {
  AboutDialogController controller(&app_);
  EXPECT_STREQ(controller.GetTitle().CStr(), "About Vorn");
  EXPECT_STREQ(controller.GetPanelXml().CStr(), "dlg_about.xml");
  ASSERT_TRUE(controller.AttachDialogWidget(panel_.get()));
  ASSERT_NE(version_->GetText(), nullptr);
  // The record's {1, 0, 0, 0} is shown as "1.00", behind the program's name and a colon.
  EXPECT_STREQ(version_->GetText(), "Vorn: 1.00");
  controller.DetachDialogWidget();
}

TEST_F(StandaloneAbout, TheSelectedTabsButtonIsTheSelectorsWidthAndTheOtherTwoLess) {
  AboutDialogController controller(&app_);
  ASSERT_TRUE(controller.AttachDialogWidget(panel_.get()));
  // Going to tab 1 and back to tab 0 shows each button both selected and not selected. With 1
  // selected, child 1 ends at 200 and child 0 (1 - 1) at 198; the subtraction finds the other
  // button only because there are two.
  for (int32_t selected : {1, 0}) {
    selector_->ChangeValue(selected, false, true);
    EXPECT_EQ(selector_->GetChild(selected)->GetBounds().right, 200) << selected;
    EXPECT_EQ(selector_->GetChild(1 - selected)->GetBounds().right, 198) << selected;
    EXPECT_EQ(selector_->GetChild(selected)->GetBounds().left, 0);
    EXPECT_EQ(selector_->GetChild(selected)->GetBounds().bottom, 26);
  }
  // The controller is let go of the panel while both still exist; the panel itself lives until
  // TearDown.
  controller.DetachDialogWidget();
}

TEST_F(StandaloneAbout, ALongLegalTextScrollsByOneLineHeight) {
  AboutDialogController controller(&app_);
  ASSERT_TRUE(controller.AttachDialogWidget(panel_.get()));
  const ZqRect content = scroll_->GetContent()->GetBounds();
  EXPECT_EQ(content.Width(), 380);  // the panel's width less the scroll bar's room
  // A loose lower bound: 80 lines of at least 10 pixels give more than 800, whatever the exact
  // height of the font.
  EXPECT_GT(content.Height(), 80 * 10);
  const int32_t step = scroll_->GetVStep();
  EXPECT_GT(step, 1);
  EXPECT_LT(step, 40);
  // The content holds the 80 lines and the three line feeds, a step (the
  // line height, rounded) each.
  EXPECT_NEAR(content.Height() / 83.0, step, 1.0);
  EXPECT_EQ(scroll_->GetHStep(), 1);
  controller.DetachDialogWidget();
}

}  // namespace
