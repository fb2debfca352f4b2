// The plug-in editor opens the product's application: app-main in a root
// of the smallest size, its status bar driven by the app's events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/framework/qv_zq_dialog.h"
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/font_face_table.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_text_widget.h"
#include "plugin/core/params/variant_data.h"
#include "ui/testing/k47_recording_bridge.h"
#include "ui/testing/k47_recording_editor.h"
#include "ui/testing/k47_rig_folders.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/about/k47_about_dialog_controller.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/views/update/k47_update_template.h"
#include "ui/widgets/k47_status_bar.h"

namespace {

class ProductEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folders_.IsReady());
    setenv("FONTCONFIG_FILE", IW_PRODUCT_FONTS_CONF, 1);
    // The resources where an installed module finds them.
    const std::filesystem::path data = folders_.InstallRoot() + "/share/Vantrel/Vorn";
    std::filesystem::create_directories(data / "data");
    std::filesystem::create_directory_symlink(IW_PRODUCT_RES_DIR, data / "res");
    parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 600), true);
    auto bridge = std::make_unique<K47RecordingBridge>();
    bridge_ = bridge.get();
    editor_ = std::make_unique<K47RecordingEditor>(std::move(bridge));
    product_ = std::string("Ironwake: ") + QvVariantRecord().productName;
    module_ = QvModuleRecord{
        QvVariantRecord().productName, {1, 2, 3, 0}, product_.c_str(), nullptr, nullptr, nullptr};
  }
  void TearDown() override {
    editor_.reset();
    if (parent_) ZqHeadlessDestroyWindow(parent_);
  }
  void Deliver() {
    ZqRootWidget* root = editor_->GetApp() ? editor_->GetApp()->GetRootWidget() : nullptr;
    if (auto* port = root ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr)
      port->RunPending();
  }
  void Post(uint32_t code, const QvVariant& payload) {
    editor_->GetApp()->PostUIEvent(QvUIEvent(code, payload));
    Deliver();
  }

  K47RigFolders folders_;
  ZqNativeWindow parent_ = nullptr;
  K47RecordingBridge* bridge_ = nullptr;
  std::unique_ptr<K47RecordingEditor> editor_;
  std::string product_;
  QvModuleRecord module_{};
};

TEST_F(ProductEditorTest, TheEditorOpensTheProductAppOnItsMainPanel) {
  ZqResetFaceTable();
  ASSERT_TRUE(editor_->Open(5, &module_, parent_));
  // The panels' faces this system lacks are drawn with the ones it has.
  const auto menuFace = ZqLookUpFaceAlias("Verdana");
  ASSERT_TRUE(menuFace.has_value());
  EXPECT_EQ(menuFace->family, "DejaVu Sans");
  auto* app = dynamic_cast<QvVarnholtApp*>(editor_->GetApp());
  ASSERT_NE(app, nullptr);
  ZqRootWidget* root = app->GetRootWidget();
  EXPECT_EQ(root->GetBounds(), ZqRect(0, 0, 1200, 600));
  // The host's view follows the root.
  ASSERT_FALSE(editor_->resizes.empty());
  EXPECT_EQ(editor_->resizes.back(), ZqRect(0, 0, 1200, 600));
  auto* bar = dynamic_cast<K47StatusBar*>(root->FindWidgetById(static_cast<int32_t>(ZqFourCC("stsb"))));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(app->GetStatusBar(), nullptr);
  EXPECT_EQ(bar->GetPromptText().rfind("MIDI LEARN MODE: Select a control", 0), 0u);
  ASSERT_NE(bar->GetTextWidget(), nullptr);

  QvVariant message;
  message.MakeDictionary();
  message.Member("text") = QvVariant::FromCString("Failed to set parameter.");
  message.Member("error") = QvVariant(int32_t{-400});
  Post(kQvEventStatusMessage, message);
  EXPECT_TRUE(bar->IsMessageShown());
  EXPECT_EQ(std::string(bar->GetTextWidget()->GetText()).rfind("Failed to set parameter. (", 0), 0u);

  // Learn mode ends the message; an armed parameter is named in red.
  Post(kQvEventLearnMode, QvVariant(true));
  EXPECT_FALSE(bar->IsMessageShown());
  EXPECT_EQ(bar->GetState(), K47StatusBar::kLearn);
  const QvParamDef& row = QvVariantRecord().rows[0];
  Post(kQvEventLearnArmed, QvVariant(row.id));
  EXPECT_EQ(bar->GetTextWidget()->TextItem().GetColor(), (ZqColor{0xFF, 0x00, 0x00, 0xFF}));
  EXPECT_NE(std::string(bar->GetTextWidget()->GetText()).find(row.name), std::string::npos);
  Post(kQvEventLearnMode, QvVariant(false));
  EXPECT_EQ(bar->GetState(), K47StatusBar::kNormal);
}

// The editor opens on the main view at the page the processor keeps, in
// a 1200 x 600 window with the drawer closed; the drawer grows the window
// and the host's view by the toolbar's height.
TEST_F(ProductEditorTest, TheMainViewOpensAtTheStoredPageAndTheDrawerGrowsTheHostView) {
  bridge_->SetValue(0x1F200, K47Int(3));
  bridge_->SetValue(0x1F201, K47Int(1));
  ASSERT_TRUE(editor_->Open(5, &module_, parent_));
  Deliver();
  auto* app = dynamic_cast<QvVarnholtApp*>(editor_->GetApp());
  ASSERT_NE(app, nullptr);
  auto* main = dynamic_cast<K47MainViewController*>(app->GetRootViewController());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetCurrentPage(), 3);
  ZqRootWidget* root = app->GetRootWidget();
  const auto* tool = root->FindWidgetById(static_cast<int32_t>(ZqFourCC("tool")));
  ASSERT_NE(tool, nullptr);
  EXPECT_FALSE(tool->IsVisibleInTree(false));
  EXPECT_EQ(root->GetBounds(), ZqRect(0, 0, 1200, 600));
  EXPECT_EQ(editor_->resizes.back(), ZqRect(0, 0, 1200, 600));

  Post(kQvEventToggleUtilityDrawer, QvVariant(int32_t{0}));
  EXPECT_TRUE(tool->IsVisibleInTree(false));
  EXPECT_EQ(root->GetBounds(), ZqRect(0, 0, 1200, 680));
  EXPECT_EQ(editor_->resizes.back(), ZqRect(0, 0, 1200, 680));
  EXPECT_EQ(bridge_->Value(0x1F201).value.i, 2);
  Post(kQvEventToggleUtilityDrawer, QvVariant(int32_t{0}));
  EXPECT_EQ(editor_->resizes.back(), ZqRect(0, 0, 1200, 600));
}

// Before the drawer state was ever stored the drawer follows the
// preference, open when it is absent: the first events open it.
TEST_F(ProductEditorTest, AFirstEditorOpensItsDrawer) {
  bridge_->SetValue(0x1F201, K47Int(0));
  ASSERT_TRUE(editor_->Open(5, &module_, parent_));
  Deliver();
  EXPECT_EQ(editor_->GetApp()->GetRootWidget()->GetBounds(), ZqRect(0, 0, 1200, 680));
  EXPECT_EQ(editor_->resizes.back(), ZqRect(0, 0, 1200, 680));
  EXPECT_EQ(bridge_->Value(0x1F201).value.i, 2);
}

// The about dialog the product app registered, in the editor a host
// opened: in the family's own standalones a click on the version line shows
// the program's version, in any other host it keeps the module's.
struct AboutHostCase {
  const char* name;
  int32_t hostId;
  const char* hostVersion;
  const char* afterClick;
};

void PrintTo(const AboutHostCase& c, std::ostream* os) {
  *os << c.name;
}

class ProductEditorAboutTest : public ProductEditorTest, public ::testing::WithParamInterface<AboutHostCase> {
 protected:
  static std::string VersionLine(const QvZqDialogController& about) {
    auto* line = dynamic_cast<ZqTextWidget*>(
        about.GetDialog()->GetRootWidget()->FindWidgetById(K47AboutViewController::kVersionId));
    return line && line->GetText() ? line->GetText() : "";
  }
  static void ClickVersionLine(const QvZqDialogController& about) {
    ZqRootWidget* root = about.GetDialog()->GetRootWidget();
    const ZqRect r = root->FindWidgetById(K47AboutViewController::kVersionId)->GetRectInRoot();
    const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    auto* port = dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort());
    ASSERT_NE(port, nullptr);
    ZqHeadlessAdvanceClock(1000);
    port->InjectButton(true, 1, at);
    port->InjectButton(false, 1, at);
  }
};

TEST_P(ProductEditorAboutTest, AClickOnTheVersionLineShowsTheOwnProgramsVersion) {
  const AboutHostCase& c = GetParam();
  bridge_->SetHost(c.hostId, c.hostVersion);
  // The product's dialog templates, as the built module carries them.
  module_.templates = kK47ProductDialogTemplates;
  ASSERT_TRUE(editor_->Open(5, &module_, parent_));
  auto* app = dynamic_cast<QvVarnholtApp*>(editor_->GetApp());
  ASSERT_NE(app, nullptr);
  QvZqDialogController* about = app->GetDialogController(K47ViewRig::kAboutDialogId);
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(about->Show(nullptr));
  ASSERT_NE(about->GetDialog(), nullptr);
  const std::string own = product_ + ": 1.02.3";
  EXPECT_EQ(VersionLine(*about), own);
  ClickVersionLine(*about);
  EXPECT_EQ(VersionLine(*about), c.afterClick ? std::string(c.afterClick) : own);
  ClickVersionLine(*about);
  EXPECT_EQ(VersionLine(*about), own);
  about->Abort();
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ProductEditorAboutTest,
    ::testing::Values(AboutHostCase{"OwnStandalone", 15, "1.00", "Ironwake: Vorn Application: 1.00"},
                      AboutHostCase{"OtherHost", 0, "", nullptr}, AboutHostCase{"Cubase", 5, "", nullptr}),
    [](const ::testing::TestParamInfo<AboutHostCase>& info) { return std::string(info.param.name); });

}  // namespace
