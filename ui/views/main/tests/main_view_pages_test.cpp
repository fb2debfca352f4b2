// The window's assembly, the pages and their bypasses.
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"
#include "ui/views/presets/k47_preset_view_controller.h"
#include "ui/widgets/k47_meter_element.h"
#include "ui/widgets/k47_meter_well.h"
#include "ui/widgets/k47_meter_widget.h"
#include "ui/views/main/tests/main_view_fixture.h"

// Null when the page selector is not found; the two look checks below turn a null button into
// false.
ZqRadioButtonWidget* MainView::PageButton(int32_t index) {
  auto* selector = rig.Find<ZqRadioWidget>("nvrd");
  return selector ? selector->GetButton(index) : nullptr;
}

// All four colours must match: fill, active fill, active text and label. A button styled halfway
// fails this and LooksOn alike, so neither is the negation of the other.
bool MainView::LooksBypassed(int32_t page) {
  ZqRadioButtonWidget* b = PageButton(page);
  return b && b->GetFillColor() == ZqColor(48, 48, 48) && b->GetActiveState().fill.colors[0] == ZqColor(64, 64, 64) &&
         b->GetActiveState().textColor == ZqColor(170, 170, 170) && b->Label().GetColor() == ZqColor(102, 102, 102);
}

bool MainView::LooksOn(int32_t page) {
  ZqRadioButtonWidget* b = PageButton(page);
  return b && b->GetFillColor() == ZqColor(61, 51, 47) && b->GetActiveState().fill.colors[0] == ZqColor(89, 75, 68) &&
         b->GetActiveState().textColor == ZqColor(255, 255, 255) && b->Label().GetColor() == ZqColor(158, 133, 120);
}

// Sends press and release straight to the view's message handler with one click record, so hit
// testing plays no part. Needs Build first, since view is null until then; the step at the end
// comes before a test reads the events.
void MainView::AltClick(ZqWidget* widget) {
  ZqClickData click;
  click.modifiers = kZqModAlt;
  view->HandleWidgetMessage(kZqNotifyLeftPress, widget, &click, nullptr);
  view->HandleWidgetMessage(kZqNotifyLeftRelease, widget, &click, nullptr);
  rig.Step();
}

namespace {

// A page that counts its appearances.
struct CountingPage : QvViewController {
  CountingPage(QvApp* app, ZqWidget* panel) : QvViewController(app, panel, false) {}
  void ViewWillAppear() override { ++appears; }
  void ViewWillDisappear() override { ++disappears; }
  int appears = 0;
  int disappears = 0;
};

QvViewController* MakeCounting(QvVarnholtApp* app, ZqWidget* panel, uint32_t) { return new CountingPage(app, panel); }
// The first slot alone is filled; pages 1 and 3 are both made through it, which is why the test
// below may cast them statically to CountingPage.
const K47MainViewChildren kCounting{MakeCounting, nullptr, nullptr, nullptr};

TEST_F(MainView, ConstructionPlacesTheBarsAndShowsTheAmpPage) {
  ASSERT_TRUE(Build());
  for (const char* id : {"mbar", "iobp", "tool", "psnm", "UNDO", "abab", "mlrn"}) {
    EXPECT_TRUE(ById(id)) << id;
  }
  EXPECT_EQ(view->GetCurrentPage(), 1);
  EXPECT_TRUE(view->GetPage(1));
  // Page 1 is built at the start; the rest stay null until ShowPage or the selector asks for them.
  EXPECT_FALSE(view->GetPage(0));
  EXPECT_FALSE(view->GetPage(2));
  EXPECT_FALSE(view->GetPage(3));
  EXPECT_TRUE(view->GetIOBar());
  EXPECT_TRUE(view->GetToolbar());
  EXPECT_FALSE(rig.Find("tool")->IsVisibleInTree(true));
  for (const char* id : {"SETT", "hlpb", "psnm"}) {
    EXPECT_FALSE(ById(id)->HasFlags(kZqFlagFocusable)) << id;
  }
  EXPECT_FALSE(view->GetBlinkTimer()->IsRunning());
  EXPECT_FALSE(view->GetActivityTimer()->IsRunning());
  EXPECT_FALSE(view->GetPollTimer()->IsStopped());
  EXPECT_FALSE(view->GetNameTimer()->IsStopped());
  EXPECT_EQ(view->GetPollTimer()->Interval(), 1000u);
  EXPECT_EQ(view->GetNameTimer()->Interval(), 100u);
  // The buttons of pages 0, 2 and 3 have their looks already, though those pages are not built.
  for (int32_t page = 0; page < 4; ++page) EXPECT_TRUE(LooksOn(page)) << page;
}

// The later pages' placeholders lie over the amp page until they are
// loaded: they must not take its clicks.
TEST_F(MainView, TheFirstPageTakesClicksBeforeTheOthersWereShown) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(0xB00, K47Int(8));
  auto* amps = rig.Find<ZqRadioWidget>("amsl");
  ASSERT_TRUE(amps && amps->GetButtonCount() > 2);
  rig.Click(amps->GetButton(2));
  EXPECT_FALSE(SetsOf(0xB00).empty()) << "the amp selector's third model";
}

// The IO bar was made before the window joined its root: its meters run,
// showing the processor's levels, once the main view appeared there.
TEST_F(MainView, TheIOBarMetersShowTheProcessorsLevelsOnceTheWindowIsUp) {
  ASSERT_TRUE(Build());
  // The flag picks the side: false feeds the input meter, true the output meter. -12 and -14 land
  // in the input's wells 0 and 1, and -9 in the output's well 0.
  rig.Bridge().SetMeterLevels(false, -12.0f, -14.0f);
  rig.Bridge().SetMeterLevels(true, -9.0f, -10.0f);
  rig.Tick(100);
  EXPECT_GE(rig.Bridge().StatusReads(), 5);
  auto* input = rig.Find<K47MeterWidget>("imtr");
  auto* output = rig.Find<K47MeterWidget>("omtr");
  ASSERT_TRUE(input && input->GetWell(1) && output && output->GetWell(1));
  EXPECT_FLOAT_EQ(input->GetWell(0)->GetElement()->GetLevel(), -12.0f);
  EXPECT_FLOAT_EQ(input->GetWell(1)->GetElement()->GetLevel(), -14.0f);
  EXPECT_FLOAT_EQ(output->GetWell(0)->GetElement()->GetLevel(), -9.0f);
}

TEST_F(MainView, TheCabinetPageIsTheMixerOnTheAppsLibrarian) {
  ASSERT_TRUE(Build());
  view->ShowPage(2);
  auto* mixer = dynamic_cast<K47MixerViewController*>(view->GetPage(2));
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->GetLibrarian(), rig.App().GetLibrarian());
  EXPECT_TRUE(mixer->IsVisible());
  EXPECT_TRUE(dynamic_cast<K47PresetViewController*>(view->GetBrowser()));
}

class TempoByHost : public MainView, public ::testing::WithParamInterface<std::pair<int32_t, bool>> {};

TEST_P(TempoByHost, TheTempoShowsOnlyInTheOwnStandaloneHosts) {
  ASSERT_TRUE(Build(GetParam().first));
  EXPECT_EQ(rig.Find("BPMW")->IsVisibleInTree(false), GetParam().second);
}

// 12 and 16 sit just outside the range 13 to 15 that shows the tempo, so a bound off by one fails
// a case.
INSTANTIATE_TEST_SUITE_P(Hosts, TempoByHost,
                         ::testing::Values(std::make_pair(0, false), std::make_pair(12, false),
                                           std::make_pair(13, true), std::make_pair(14, true),
                                           std::make_pair(15, true), std::make_pair(16, false)));

TEST_F(MainView, SelectingAPageLoadsItOnceAndSwitchesAppearances) {
  ASSERT_TRUE(Build(0, kCounting));
  auto* amp = static_cast<CountingPage*>(view->GetPage(1));
  ASSERT_TRUE(amp);
  EXPECT_EQ(amp->appears, 1);
  view->ShowPage(1);
  EXPECT_EQ(amp->appears, 1);
  EXPECT_EQ(amp->disappears, 0);

  // Goes in through the selector with the user-change code, as a user's choice would, and not
  // through ShowPage.
  rig.Find<ZqRadioWidget>("nvrd")->SetValue(3, kZqNotifyUserValueChange, true);
  rig.Step();
  auto* post = static_cast<CountingPage*>(view->GetPage(3));
  ASSERT_TRUE(post);
  EXPECT_EQ(view->GetCurrentPage(), 3);
  EXPECT_EQ(post->appears, 1);
  EXPECT_EQ(amp->disappears, 1);
  EXPECT_FALSE(amp->GetWidget()->IsVisibleInTree(false));
  EXPECT_TRUE(post->GetWidget()->IsVisibleInTree(true));
  // Build cleared the bridge's records, so the single write to 0x1F200 is this switch, carrying
  // the page index 3. The repeated ShowPage(1) above wrote nothing.
  ASSERT_EQ(SetsOf(0x1F200).size(), 1u);
  EXPECT_EQ(SetsOf(0x1F200)[0].value.value.i, 3);

  // Pages run from 0 to 3; the indices just beyond both ends are ignored and page 3 stays.
  view->ShowPage(4);
  view->ShowPage(-1);
  EXPECT_EQ(view->GetCurrentPage(), 3);
}

// Switching to a page already built paints that page and the page buttons
// alone: the bars and the rest of the window are left as they were.
TEST_F(MainView, SwitchingToALoadedPageRepaintsOnlyThatPage) {
  ASSERT_TRUE(Build());
  // Page 3 is built here first, so that going back to page 1 switches between two loaded pages and
  // the paint count starts after the building.
  view->ShowPage(3);
  rig.Step();
  const int32_t paints = rig.Port()->Painter().PaintCount();
  view->ShowPage(1);
  rig.Step();
  // Without a fresh paint LastCopies would still hold the copies of an earlier one.
  ASSERT_GT(rig.Port()->Painter().PaintCount(), paints);
  const ZqRect page = view->GetPage(1)->GetWidget()->GetRectRelativeTo(nullptr);
  const ZqRect buttons = rig.Find("nvrd")->GetRectRelativeTo(nullptr);
  const auto inside = [](const ZqRect& r, const ZqRect& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
  };
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(rig.Port()->Painter().LastCopies().empty());
  for (const ZqRect& copy : rig.Port()->Painter().LastCopies()) {
    EXPECT_TRUE(inside(copy, page) || inside(copy, buttons))
        << copy.left << "," << copy.top << " " << copy.right << "," << copy.bottom;
  }
}

TEST_F(MainView, AltClickOnAPageButtonTogglesItsBypassWithoutSwitching) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(0xC00, K47Bool(false));
  // Page 0's button, while page 1 is current: the value goes from false to true and the page must
  // not change.
  AltClick(PageButton(0));
  ASSERT_EQ(SetsOf(0xC00).size(), 1u);
  EXPECT_EQ(SetsOf(0xC00)[0].value.value.b, 1);
  EXPECT_EQ(view->GetCurrentPage(), 1);
  EXPECT_TRUE(LooksBypassed(0));
  EXPECT_TRUE(LooksOn(1)) << "only the clicked page changes";
  const auto told = rig.EventsOf(24);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].payload.MemberConst("paramID").ToUInt32(), 0xC00u);
  // Source 0 goes with a change made in the view; a change from the host carries 2, as the last
  // test checks.
  EXPECT_EQ(told[0].payload.MemberConst("source").ToInt32(), 0);

  AltClick(PageButton(0));
  EXPECT_EQ(rig.Bridge().Value(0xC00).value.b, 0);
  EXPECT_TRUE(LooksOn(0));
}

TEST_F(MainView, APlainClickOnTheSelectorSetsNoBypass) {
  ASSERT_TRUE(Build());
  ZqClickData click;
  view->HandleWidgetMessage(kZqNotifyLeftPress, PageButton(0), &click, nullptr);
  view->HandleWidgetMessage(kZqNotifyLeftRelease, PageButton(0), &click, nullptr);
  EXPECT_TRUE(SetsOf(0xC00).empty());
}

TEST_F(MainView, ARefusedBypassIsReported) {
  ASSERT_TRUE(Build());
  rig.Bridge().Refuse(0xC00);
  view->SetPageBypass(0, 0, true);
  rig.Step();
  const auto status = rig.EventsOf(26);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_STREQ(status[0].payload.MemberConst("text").GetString().CStr(), "Failed to bypass view.");
}

TEST_F(MainView, AHostBypassChangeRestylesAndTellsEveryViewAtOnce) {
  ASSERT_TRUE(Build());
  // The bypass ids are 0xC00 plus the page, so 0xC02 is page 2. Its look is checked before any
  // step, as the restyling must be immediate.
  rig.HostChange(0xC02, K47Bool(true));
  EXPECT_TRUE(LooksBypassed(2));
  // Other events with code 24 may come as well, so one match on both id and source is enough.
  bool heard = false;
  for (const QvUIEvent& e : rig.EventsOf(24)) {
    heard |= e.payload.MemberConst("paramID").ToUInt32() == 0xC02u && e.payload.MemberConst("source").ToInt32() == 2;
  }
  EXPECT_TRUE(heard);
  rig.HostChange(0xC01, K47Bool(true));
  // Page 1 is loaded, and its change reaches the button through that page's own report, hence the
  // step first.
  rig.Step();
  EXPECT_TRUE(LooksBypassed(1)) << "through the amp view's own report";
}

}  // namespace
