// The about box's controllers over hand-built panels: the tab container it
// needs, the version line and the legal text from the resource folder.
#include "ui/views/about/k47_about_dialog_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/framework/qv_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

// The version bytes 1, 2, 3 come out as "1.02.3" in the version line: the second part is padded to
// two digits. The name "Ironwake Test" serves both the dialog title and the first text.
const QvModuleRecord kModule{"Tmod", {1, 2, 3, 0}, "Ironwake Test", nullptr, nullptr, nullptr};

class WindowlessApp : public QvApp {
 public:
  WindowlessApp() : QvApp(true) {}
};

// Returns a bare pointer that the caller must hand to a parent with AddChild.
ZqTextWidget* Text(const char (&id)[5]) {
  return new ZqTextWidget(static_cast<int32_t>(ZqFourCC(id)), ZqRect(0, 0, 200, 20), ZqFont("Sans"), 12,
                          ZqColor(0, 0, 0), ZqColor(255, 255, 255));
}

class AboutDialog : public ::testing::Test {
 protected:
  // The folder, the config directory and the legal file are all in place before Init, which is
  // given the folder as its resource folder. XDG_CONFIG_HOME points into the same folder, so
  // settings stored under it stay out of the user's own.
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/about-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/config");
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it. No line feed is written here; the three that a later test expects come
    // from the reader.
    std::ofstream(folder_ + "/legal.txt") << "Copyright (c) Vantrel Audio Works.";
    ZqUseTestFonts();
    QvAppInitParams params;
    params.windowMode = QvApp::kWindowlessMode;
    params.moduleHandle = &kModule;
    // The pointer goes into folder_, which is not changed after this and is declared before app_,
    // so it is destroyed after the application.
    params.resourceFolder = folder_.c_str();
    ASSERT_TRUE(app_.Init(params));
  }
  void TearDown() override {
    // The application shuts down first, while its resource and config folders still exist.
    app_.Shutdown();
    std::filesystem::remove_all(folder_);
  }
  // The plug-in's about panel: 'abtc' with the selector 'abtb' and both pages.
  std::unique_ptr<ZqPanelWidget> Panel(bool withContainer) {
    auto panel = std::make_unique<ZqPanelWidget>(static_cast<int32_t>(ZqFourCC("abdp")),
                                                 ZqRect(0, 0, 400, 300), ZqColor(0, 0, 0, 0));
    // Without the container the selector and both pages hang directly from the root panel. The
    // refused panel therefore differs from the accepted one in the missing 'abtc' alone.
    ZqWidget* parent = panel.get();
    if (withContainer) {
      parent = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("abtc")), ZqRect(0, 0, 400, 300),
                                 ZqColor(0, 0, 0, 0));
      panel->AddChild(parent, false);
    }
    auto* selector = new ZqRadioWidget(static_cast<int32_t>(ZqFourCC("abtb")));
    selector->AddButton(
        new ZqRadioButtonWidget(static_cast<int32_t>(ZqFourCC("abt0")), ZqRect(0, 0, 96, 26), nullptr));
    selector->AddButton(
        new ZqRadioButtonWidget(static_cast<int32_t>(ZqFourCC("abt1")), ZqRect(100, 0, 196, 26), nullptr));
    parent->AddChild(selector, false);
    auto* about = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("atvA")), ZqRect(0, 40, 400, 300),
                                    ZqColor(0, 0, 0, 0));
    about->AddChild(Text("appv"), false);
    parent->AddChild(about, false);
    auto* legal = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("atvL")), ZqRect(0, 40, 400, 300),
                                    ZqColor(0, 0, 0, 0));
    legal->AddChild(Text("lgtx"), false);
    parent->AddChild(legal, false);
    return panel;
  }
  static std::string TextOf(ZqWidget* panel, const char (&id)[5]) {
    auto* text = dynamic_cast<ZqTextWidget*>(panel->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))));
    return text && text->GetText() ? text->GetText() : "";
  }

  std::string folder_;
  WindowlessApp app_;
};

TEST_F(AboutDialog, APanelWithoutItsTabContainerIsRefused) {
  K47AboutDialogController controller(&app_);
  auto panel = Panel(false);
  EXPECT_FALSE(controller.AttachDialogWidget(panel.get()));
  EXPECT_FALSE(controller.IsAttached());
  EXPECT_EQ(controller.GetTabController(), nullptr);
  // Detaching after a refused attach must do no harm, since there is no tab controller to take
  // down.
  controller.DetachDialogWidget();
}

TEST_F(AboutDialog, ThePagesShowTheVersionAndTheLegalText) {
  K47AboutDialogController controller(&app_);
  EXPECT_STREQ(controller.GetTitle().CStr(), "About Ironwake Test");
  auto panel = Panel(true);
  ASSERT_TRUE(controller.AttachDialogWidget(panel.get()));
  ASSERT_NE(controller.GetTabController(), nullptr);
  // Both page widgets exist in this panel, so both become pages.
  EXPECT_EQ(controller.GetTabController()->GetPageCount(), 2u);
  EXPECT_EQ(TextOf(panel.get(), "appv"), "Ironwake Test: 1.02.3");
  EXPECT_EQ(TextOf(panel.get(), "lgtx"), "Copyright (c) Vantrel Audio Works.\n\n\n");
  // Detaching drops the controllers but not the widgets: the panel still belongs to the test's
  // unique_ptr and can be attached again.
  controller.DetachDialogWidget();
  EXPECT_EQ(controller.GetTabController(), nullptr);
  // A second showing builds its tabs afresh.
  ASSERT_TRUE(controller.AttachDialogWidget(panel.get()));
  controller.DetachDialogWidget();
}

struct HostCase {
  const char* name;
  int32_t id;
  const char* version;
  const char* second;  // "" : the click shows text 1 again
};

// WithParamInterface adds the parameter to the existing fixture, so the cases share the folder,
// application and panel of AboutDialog.
class AboutDialogHost : public AboutDialog, public ::testing::WithParamInterface<HostCase> {};

TEST_P(AboutDialogHost, AClickOnTheVersionLineShowsWhatTheHostIs) {
  const HostCase& c = GetParam();
  K47AboutDialogController controller(&app_, K47AboutHost{c.id, c.version});
  auto panel = Panel(true);
  ASSERT_TRUE(controller.AttachDialogWidget(panel.get()));
  // Pages are added as children in order, the about page before the legal page, so child 0 is the
  // one with the version line.
  auto* page = dynamic_cast<K47AboutViewController*>(controller.GetTabController()->GetChild(0));
  ASSERT_NE(page, nullptr);
  ZqWidget* line = panel->FindWidgetById(K47AboutViewController::kVersionId);
  const std::string first = "Ironwake Test: 1.02.3";
  // For a host outside 13 to 15 both texts are the same, and the loop below then checks that three
  // presses change nothing.
  const std::string second = *c.second ? c.second : first;
  EXPECT_EQ(TextOf(panel.get(), "appv"), first);
  // For host 15 with "1.1.0" the presses give "Ironwake: Vorn Application: 1.1.0", then "Ironwake
  // Test: 1.02.3", then the first of these again. Ending on the second text lets the last check
  // notice an unwanted toggle.
  for (const std::string& expected : {second, first, second}) {
    // The message goes straight to the page controller, so no window or pointer position is
    // involved.
    page->HandleWidgetMessage(kZqNotifyLeftPress, line, nullptr, nullptr);
    EXPECT_EQ(TextOf(panel.get(), "appv"), expected);
  }
  // Other widgets' clicks change nothing.
  page->HandleWidgetMessage(kZqNotifyLeftPress, panel.get(), nullptr, nullptr);
  EXPECT_EQ(TextOf(panel.get(), "appv"), second);
  controller.DetachDialogWidget();
}

// An empty host version still leaves the name and "Application: " with nothing after it. Ids 3 and
// 0 lie outside the range of standalones. The lambda supplies the test name suffix, which
// googletest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Hosts, AboutDialogHost,
                         ::testing::Values(HostCase{"Vorn", 15, "1.1.0", "Ironwake: Vorn Application: 1.1.0"},
                                           HostCase{"Kesh", 13, "2.0", "Ironwake: Kesh Application: 2.0"},
                                           HostCase{"Ulvo", 14, "2.0", "Ironwake: Ulvo Application: 2.0"},
                                           HostCase{"EmptyVersion", 15, "", "Ironwake: Vorn Application: "},
                                           HostCase{"Daw", 3, "11.0", ""}, HostCase{"Unknown", 0, "", ""}),
                         [](const ::testing::TestParamInfo<HostCase>& info) { return info.param.name; });

TEST_F(AboutDialog, WithoutALegalFileTheTextIsEmpty) {
  // The file goes after Init has run, so the reader has to look at the disk when called. On
  // failure it returns "" without the three line feeds.
  std::filesystem::remove(folder_ + "/legal.txt");
  EXPECT_EQ(K47ReadLegalText(&app_), "");
}

}  // namespace
