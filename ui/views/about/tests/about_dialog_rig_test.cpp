// The shipped about panel in a skinned dialog on the view rig: the
// registry's dialog, the legal page, and a real click on the version line.
#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_zq_dialog.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/about/k47_about_dialog_controller.h"

namespace {

// Each test builds its own K47ViewRig, so the dialog, the registry and the text toggled by a click
// start fresh.
class AboutDialogRig : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig_.IsReady()); }
  static std::string TextOf(const QvZqDialogController& c, const char (&id)[5]) {
    // A missing widget, a widget of another type and a null text all read as "", so a failed
    // lookup shows up as a text mismatch and not as a crash.
    auto* text = dynamic_cast<ZqTextWidget*>(
        c.GetDialog()->GetRootWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))));
    return text && text->GetText() ? text->GetText() : "";
  }
  // Presses and releases at the centre of the widget's rectangle in root coordinates, through the
  // window port like real input. The dialog must be showing and must hold the id, since the lookup
  // result is used unchecked.
  static void Click(const QvZqDialogController& c, const char (&id)[5]) {
    ZqRootWidget* root = c.GetDialog()->GetRootWidget();
    const ZqRect r = root->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)))->GetRectInRoot();
    const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    auto* port = dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort());
    // The clock moves on before each press, which keeps two clicks on the same spot apart in time.
    ZqHeadlessAdvanceClock(1000);
    port->InjectButton(true, 1, at);
    port->InjectButton(false, 1, at);
  }

  K47ViewRig rig_;
};

TEST_F(AboutDialogRig, TheRegisteredDialogShowsTheVersionAndTheLegalText) {
  auto* about =
      dynamic_cast<K47AboutDialogController*>(rig_.App().GetDialogController(K47ViewRig::kAboutDialogId));
  ASSERT_NE(about, nullptr);
  EXPECT_STREQ(about->GetTitle().CStr(), "About Ironwake: Vorn");
  ASSERT_TRUE(about->Show(nullptr));
  ASSERT_TRUE(about->IsAttached());
  EXPECT_EQ(TextOf(*about, "appv"), "Ironwake: Vorn: 1.02.3");
  const std::string legal = TextOf(*about, "lgtx");
  EXPECT_EQ(legal, K47ReadLegalText(&rig_.App()));
  // The reader appends three line feeds, so a length above 3 shows that the shipped file was found
  // and has text of its own.
  EXPECT_GT(legal.size(), 3u);
  // A DAW's editor (the rig's host id 0): the click keeps text 1.
  Click(*about, "appv");
  EXPECT_EQ(TextOf(*about, "appv"), "Ironwake: Vorn: 1.02.3");
  about->Abort();
}

TEST_F(AboutDialogRig, InTheOwnStandaloneAClickAlternatesTheTwoVersions) {
  // A second controller with host id 15 is used here, because the registered one has the rig's
  // host id 0.
  K47AboutDialogController about(&rig_.App(), K47AboutHost{15, "1.1.0"});
  ASSERT_TRUE(about.Show(nullptr));
  Click(about, "appv");
  EXPECT_EQ(TextOf(about, "appv"), "Ironwake: Vorn Application: 1.1.0");
  Click(about, "appv");
  EXPECT_EQ(TextOf(about, "appv"), "Ironwake: Vorn: 1.02.3");
  about.Abort();
}

}  // namespace
