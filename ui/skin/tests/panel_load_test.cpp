// Every shared panel of the built Vorn resource folder loads through the
// product's widget factory, the product widgets land where their rows want
// them, and the editor window, put together from its panels, lies inside
// 1200 x 600 (the drawer below) with click points taken from the skin.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/skin/testing/product_skin_session.h"
#include "ui/widgets/k47_animation_widget.h"
#include "ui/widgets/k47_cab_widget.h"
#include "ui/widgets/k47_fill_slider_widget.h"
#include "ui/widgets/k47_meter_widget.h"
#include "ui/widgets/k47_midi_learn_toggle.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_radio_button_widget.h"
#include "ui/widgets/k47_render_disable_view.h"
#include "ui/widgets/k47_status_bar.h"
#include "ui/widgets/k47_tap_tempo_button.h"
#include "ui/widgets/k47_tree_widget.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_note.h"
#include "ui/widgets/k47_tuner_note_deviation.h"
#include "ui/widgets/k47_tuner_strobe.h"
#include "ui/widgets/k47_view_selector.h"

namespace {

int32_t Id(const char* text) { return QvTestFourCC(text); }

// Turns an id back into its four characters, high byte first, for the fault messages: 0x746F6F6C
// gives "tool".
std::string Text(int32_t id) {
  const auto v = static_cast<uint32_t>(id);
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Starts the product skin afresh for each test and gives it a factory on the skin folder. The
// ASSERT in SetUp ends the test before a factory is built when the resources are missing, and
// names the folder.
class ProductSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(K47StartProductSkin()) << K47TestResourceFolder();
    factory_ = std::make_unique<VarnholtWidgetFactory>(QvString(K47TestSkinFolder().c_str()));
    factory_->SetSkinLoader(K47PanelLoader());
  }
  void TearDown() override {
    // The factory goes while the toolkit still runs; the other order would destroy it after the
    // toolkit's shutdown.
    factory_.reset();
    K47StopProductSkin();
  }

  // Loads a panel without a parent, so the caller owns the whole tree. A bad code is only an
  // EXPECT here; callers still have to check the pointer before they use it.
  std::unique_ptr<ZqWidget> Load(const char* panel) {
    // Starts at 1, not 0, so that a load which never writes its code fails the check below.
    int32_t error = 1;
    std::unique_ptr<ZqWidget> root(factory_->LoadPanel(panel, nullptr, &error));
    EXPECT_EQ(error, 0) << panel;
    return root;
  }

  std::unique_ptr<VarnholtWidgetFactory> factory_;
};

// One panel file and the four-character id its root widget must carry.
struct PanelCase {
  const char* file;
  const char* root;
};

class ProductSkinPanel : public ProductSkin, public ::testing::WithParamInterface<PanelCase> {};

// Checks the root's id and that it has children, so a file which loads as a bare or wrong root
// fails too.
TEST_P(ProductSkinPanel, LoadsWithoutError) {
  std::unique_ptr<ZqWidget> root = Load(GetParam().file);
  ASSERT_NE(root, nullptr) << GetParam().file;
  EXPECT_EQ(root->GetId(), Id(GetParam().root));
  EXPECT_GT(root->GetChildCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ProductSkinPanel,
    ::testing::Values(PanelCase{"app-main.xml", "main"}, PanelCase{"app-mainbar.xml", "mbar"},
                      PanelCase{"app-iobar.xml", "iobp"}, PanelCase{"app-view-toolbar.xml", "tool"},
                      PanelCase{"app-view-stompboxes.xml", "vwsb"}, PanelCase{"app-view-amp.xml", "amvw"},
                      PanelCase{"app-view-cabir-mixer.xml", "vwmx"}, PanelCase{"app-view-postfx.xml", "vwpf"},
                      PanelCase{"popup-panel.xml", "popu"}, PanelCase{"panel-cab-selector.xml", "cbsp"},
                      PanelCase{"panel-mic-selector.xml", "mcsp"}, PanelCase{"panel-ir.xml", "irsp"},
                      PanelCase{"panel-tuner-popup.xml", "tnpp"}, PanelCase{"panel-preset.xml", "prsp"},
                      PanelCase{"plugin-settings-view.xml", "pfdp"}, PanelCase{"plugin_about.xml", "abdp"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, and they must
      // differ. The name stops at the first dot and other characters turn into underscores:
      // "app-view-amp.xml" gives "app_view_amp".
      std::string name;
      for (const char* c = info.param.file; *c && *c != '.'; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });

// Finds the widgets by id and casts them to the product's classes. A cast that gives null means
// that the id is missing or that the factory built some other class for that row.
TEST_F(ProductSkin, ProductWidgetsStandWhereTheirRowsWantThem) {
  std::unique_ptr<ZqWidget> main = Load("app-main.xml");
  ASSERT_NE(main, nullptr);
  auto* selector = dynamic_cast<K47ViewSelector*>(main->FindWidgetById(Id("nvrd")));
  ASSERT_NE(selector, nullptr);
  // The page buttons 'nrt1'..'nrt4' become the selector's buttons, which
  // carry index ids from then on.
  ASSERT_EQ(selector->GetButtonCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_NE(dynamic_cast<K47RadioButtonWidget*>(selector->GetButton(i)), nullptr) << i;
  }
  // The status strip, put in its normal look by the skin's loaded event.
  auto* status = dynamic_cast<K47StatusBar*>(main->FindWidgetById(Id("stsb")));
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->GetTextWidget(), nullptr);
  ASSERT_NE(status->GetCloseButton(), nullptr);
  EXPECT_FALSE(status->GetCloseButton()->IsVisibleInTree(false));
  EXPECT_EQ(status->GetFillColor(), K47StatusBar::kNormalBackground);
  std::unique_ptr<ZqWidget> io = Load("app-iobar.xml");
  ASSERT_NE(io, nullptr);
  for (const char* meter : {"imtr", "omtr"}) {
    // FindWidgetById's result goes straight into the cast, which gives null for a null pointer, so
    // one check covers both a missing and a wrong widget.
    auto* widget = dynamic_cast<K47MeterWidget*>(io->FindWidgetById(Id(meter)));
    ASSERT_NE(widget, nullptr) << meter;
    // The skin's size holds the two wells and the whole label strip.
    EXPECT_GE(widget->GetBounds().Height(), 25) << meter;
  }
  std::unique_ptr<ZqWidget> tool = Load("app-view-toolbar.xml");
  ASSERT_NE(tool, nullptr);
  for (const char* slider : {"cpin", "thsl", "dcsl"}) {
    EXPECT_NE(dynamic_cast<K47FillSliderWidget*>(tool->FindWidgetById(Id(slider))), nullptr) << slider;
  }
  std::unique_ptr<ZqWidget> mixer = Load("app-view-cabir-mixer.xml");
  ASSERT_NE(mixer, nullptr);
  // The mixer panel's root itself has to be this class, not a widget inside it.
  EXPECT_NE(dynamic_cast<K47RenderDisableView*>(mixer.get()), nullptr);
  EXPECT_NE(dynamic_cast<K47CabWidget*>(mixer->FindWidgetById(Id("CABI"))), nullptr);
  std::unique_ptr<ZqWidget> popup = Load("popup-panel.xml");
  // A popup that failed to load casts to null as well, so the check below also stands for the
  // load.
  auto* frame = dynamic_cast<K47PopupPanelWidget*>(popup.get());
  ASSERT_NE(frame, nullptr);
  // The frame looks up its parts before its content is asked for.
  frame->FindParts();
  EXPECT_NE(frame->GetContent(), nullptr);

  // The learn slots over the IO bar's knobs, the learn-mode switch and the
  // amp page's animation.
  for (const char* slot : {"ML01", "ML02"}) {
    auto* learn = dynamic_cast<K47MidiLearnWidget*>(io->FindWidgetById(Id(slot)));
    ASSERT_NE(learn, nullptr) << slot;
    // The label has to hold an empty text; a null pointer would fail this comparison.
    EXPECT_STREQ(learn->Label().GetText(), "") << slot;
  }
  std::unique_ptr<ZqWidget> bar = Load("app-mainbar.xml");
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(dynamic_cast<K47MidiLearnToggle*>(bar->FindWidgetById(Id("mlrn"))), nullptr);
  std::unique_ptr<ZqWidget> amp = Load("app-view-amp.xml");
  ASSERT_NE(amp, nullptr);
  auto* animation = dynamic_cast<K47AnimationWidget*>(amp->FindWidgetById(Id("thrb")));
  ASSERT_NE(animation, nullptr);
  EXPECT_GT(animation->GetMaximum(), 0);
}

// Covers the widgets of the tuner popup and the preset panel, and the tempo button of the main
// window, with the same lookup and cast as the test above.
TEST_F(ProductSkin, TheTunerTempoAndPresetWidgetsAreTheProducts) {
  std::unique_ptr<ZqWidget> tuner = Load("panel-tuner-popup.xml");
  ASSERT_NE(tuner, nullptr);
  // Tells the whole tree that the skin is built before any of the tuner's parts are read.
  tuner->BroadcastWindowEvent(kZqWindowEventSkinBuilt);
  auto* note = dynamic_cast<K47TunerNote*>(tuner->FindWidgetById(Id("NOTE")));
  ASSERT_NE(note, nullptr);
  EXPECT_NE(note->GetText(), nullptr);
  EXPECT_NE(note->GetFlatSign(), nullptr);
  ASSERT_NE(note->GetFlat(), nullptr);
  ASSERT_NE(note->GetSharp(), nullptr);
  // The two signs share a class, so the flag is what shows that they weren't swapped.
  EXPECT_TRUE(note->GetFlat()->IsFlat());
  EXPECT_FALSE(note->GetSharp()->IsFlat());
  auto* needle = dynamic_cast<K47TunerNeedle*>(tuner->FindWidgetById(Id("NEDL")));
  ASSERT_NE(needle, nullptr);
  EXPECT_NE(needle->GetPointer(), nullptr);
  ASSERT_NE(needle->GetMiddle(), nullptr);
  EXPECT_FALSE(needle->GetMiddle()->IsVisibleInTree(false));
  // In tune the pointer stands in the middle of the needle panel.
  needle->SetValue(0, ZqFourCC("!pvc"), false);
  const ZqRect pointer = needle->GetPointer()->GetBounds();
  // The pointer's left counts from the panel's own edge, so only the panel's width enters. An odd
  // width rounds up: in a panel 101 wide the middle is 51, which a pointer 3 wide reaches with its
  // left at 50.
  EXPECT_EQ(pointer.left + pointer.Width() / 2, (needle->GetBounds().Width() + 1) / 2);
  auto* strobe = dynamic_cast<K47TunerStrobe*>(tuner->FindWidgetById(Id("STRB")));
  ASSERT_NE(strobe, nullptr);
  for (int32_t i = 0; i < K47TunerStrobe::kBandCount; ++i) EXPECT_NE(strobe->GetBand(i), nullptr) << i;

  std::unique_ptr<ZqWidget> presets = Load("panel-preset.xml");
  ASSERT_NE(presets, nullptr);
  EXPECT_NE(dynamic_cast<K47TreeWidget*>(presets->FindWidgetById(Id("pstr"))), nullptr);
  std::unique_ptr<ZqWidget> main = Load("app-main.xml");
  ASSERT_NE(main, nullptr);
  EXPECT_NE(dynamic_cast<K47TapTempoButton*>(main->FindWidgetById(Id("TAPB"))), nullptr);
}

// Every widget, shown or not, lies inside the window: the closed window's
// 1200 x 600, or for the utility drawer and what it holds the 80 pixels the
// open drawer adds below.
void CheckPlaces(const ZqWidget* widget, bool inDrawer, std::vector<std::string>* faults) {
  for (int32_t i = 0; i < widget->GetChildCount(); ++i) {
    const ZqWidget* child = widget->GetChild(i);
    // Once below 'tool' the flag stays set for the whole branch, so the drawer's descendants get
    // the 680 limit without carrying that id themselves.
    const bool drawer = inDrawer || child->GetId() == Id("tool");
    const ZqRect r = child->GetRectInRoot();
    // Right and bottom are limits, not the last pixel, so a child ending exactly at 1200 or 600
    // still fits.
    if (r.left < 0 || r.top < 0 || r.right > 1200 || r.bottom > (drawer ? 680 : 600)) {
      faults->push_back(Text(child->GetId()) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " to " +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    // Goes on below a faulty child too, so one run lists the faults at each depth.
    CheckPlaces(child, drawer, faults);
  }
}

// Puts the whole window together in a headless port, checks each widget's place, then a click
// point, and last writes the picture. The window hangs under the port's root, so the test holds no
// owner for it.
TEST_F(ProductSkin, TheWindowWithItsBarsFitsItsSize) {
  ZqHeadlessSetClock(1000);
  std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(1200, 600);
  ASSERT_NE(port, nullptr);
  ZqRootWidget* root = port->GetRootWidget();
  root->SetVisible(true, false);
  int32_t error = 1;
  ZqWidget* window = K47LoadMainWindow(*factory_, root, &error);
  ASSERT_NE(window, nullptr) << error;
  // The amp page in its place, as the editor opens.
  ZqWidget* placeholder = window->FindWidgetById(Id("v2vp"));
  ASSERT_NE(placeholder, nullptr);
  ZqWidget* amp = factory_->LoadPanel("app-view-amp.xml", nullptr, &error);
  ASSERT_NE(amp, nullptr);
  // The swap is asked of the window itself, so 'v2vp' is taken to be its direct child; the bars'
  // placeholders are replaced through their own parent instead.
  window->ReplaceChild(placeholder, amp, false);
  delete placeholder;

  std::vector<std::string> faults;
  CheckPlaces(window, false, &faults);
  EXPECT_TRUE(faults.empty()) << faults.size() << " outside the window, the first: " << (faults.empty() ? "" : faults[0]);

  // Click points come from the skin's own rectangles: the presets button's
  // centre lies inside the window and hits that button.
  ZqWidget* presets = window->FindWidgetById(Id("psbt"));
  ASSERT_NE(presets, nullptr);
  const ZqRect r = presets->GetRectInRoot();
  EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 1200 && r.bottom <= 600);
  const ZqPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The lookup starts at the root, so a widget lying over the button's centre would be found
  // instead and fail this check.
  EXPECT_EQ(root->FindWidgetAtPoint(centre, kZqMousePress), presets);

  // The picture is drawn afresh before it is written. The place and click checks above are
  // EXPECTs, so a window with misplaced widgets still gets its picture to look at.
  root->Invalidate();
  port->RunPending();
  const std::string png = std::string(IW_SKIN_TEST_OUT) + "/app-main.png";
  EXPECT_TRUE(port->DumpPng(png.c_str())) << png;
}

// Where the pickers open (their controllers' rules), with the size their
// frame takes around their panel: each must end inside the window.
struct PopupCase {
  const char* name;
  const char* panel;
  // Gives the popup's rectangle in window pixels from its full outer size, w by h. It is a plain
  // function pointer, so the lambdas in the table can't capture and get what they need from
  // window.
  ZqRect (*place)(ZqWidget* window, int32_t w, int32_t h);
};

// Centres a w by h popup under the widget named id, moved left by shift. For a button from 500 to
// 540 with its bottom at 40, a 300 by 200 popup and a shift of 20, left is 500 + 20 - 150 - 20 =
// 350, and the popup runs from 350,40 to 650,240.
ZqRect Below(ZqWidget* window, const char* id, int32_t w, int32_t h, int32_t shift) {
  const ZqRect b = window->FindWidgetById(Id(id))->GetRectInRoot();
  const int32_t left = b.left + (b.right - b.left) / 2 - w / 2 - shift;
  return ZqRect(left, b.bottom, left + w, b.bottom + h);
}

// Each right edge is the left edge plus w, never the centre plus w / 2, which would lose a pixel
// for odd widths: a cabinet popup 301 wide runs from 748 to 1049.
const PopupCase kPopups[] = {
    {"Cabinet", "panel-cab-selector.xml",
     [](ZqWidget*, int32_t w, int32_t h) { return ZqRect(898 - w / 2, 184, 898 - w / 2 + w, 184 + h); }},
    {"Microphone", "panel-mic-selector.xml",
     [](ZqWidget* window, int32_t w, int32_t h) {
       // Read from the skin on each call, so the popup follows 'rvbs' when the layout moves it.
       const int32_t left = window->FindWidgetById(Id("rvbs"))->GetRectInRoot().left;
       return ZqRect(left, 0, left + w, h);
     }},
    {"ImpulseResponse", "panel-ir.xml", [](ZqWidget*, int32_t w, int32_t h) { return ZqRect(840, 94, 840 + w, 94 + h); }},
    {"Tuner", "panel-tuner-popup.xml", [](ZqWidget* window, int32_t w, int32_t h) { return Below(window, "tunb", w, h, 20); }},
};

class ProductSkinPopup : public ProductSkin, public ::testing::WithParamInterface<PopupCase> {};

// Works out the size of the popup from its frame and content without showing it, then asks the
// case where it would open. The window carries its bars and the mixer page by then, since some
// cases measure widgets in it.
TEST_P(ProductSkinPopup, OpensInsideTheWindow) {
  ZqHeadlessSetClock(1000);
  std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(1200, 600);
  ASSERT_NE(port, nullptr);
  int32_t error = 1;
  ZqWidget* window = K47LoadMainWindow(*factory_, port->GetRootWidget(), &error);
  ASSERT_NE(window, nullptr) << error;
  ZqWidget* page = window->FindWidgetById(Id("v3vp"));
  ZqWidget* mixer = factory_->LoadPanel("app-view-cabir-mixer.xml", nullptr, &error);
  ASSERT_NE(mixer, nullptr);
  window->ReplaceChild(page, mixer, false);
  delete page;

  std::unique_ptr<ZqWidget> frame = Load("popup-panel.xml");
  std::unique_ptr<ZqWidget> content = Load(GetParam().panel);
  ASSERT_TRUE(frame && content);
  const ZqWidget* slot = frame->FindWidgetById(Id("cont"));
  ASSERT_NE(slot, nullptr);
  const ZqRect f = frame->GetBounds(), c = content->GetBounds(), s = slot->GetBounds();
  // The frame's border stays and the content takes the slot's place: a frame 220 wide with a slot
  // of 200 around a panel of 500 gives 520. The height is found the same way.
  const int32_t w = (f.right - f.left) + (c.right - c.left) - (s.right - s.left);
  const int32_t h = (f.bottom - f.top) + (c.bottom - c.top) - (s.bottom - s.top);
  const ZqRect r = GetParam().place(window, w, h);
  EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 1200 && r.bottom <= 600)
      << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
}

// The case names become test names, so each has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Pickers, ProductSkinPopup, ::testing::ValuesIn(kPopups),
                         [](const auto& info) { return std::string(info.param.name); });

// Measures the two panels apart, without a window. The browser must be exactly as wide as 'psnp',
// and hung from that widget's bottom edge it may end at 600 at the latest: a bottom of 40 leaves
// room for a height of 560.
TEST_F(ProductSkin, ThePresetBrowserFitsUnderThePresetName) {
  std::unique_ptr<ZqWidget> bar = Load("app-mainbar.xml");
  std::unique_ptr<ZqWidget> browser = Load("panel-preset.xml");
  ASSERT_TRUE(bar && browser);
  const ZqRect name = bar->FindWidgetById(Id("psnp"))->GetBounds();
  const ZqRect own = browser->GetBounds();
  EXPECT_EQ(own.right - own.left, name.right - name.left);
  EXPECT_LE(name.bottom + (own.bottom - own.top), 600);
}

}  // namespace
