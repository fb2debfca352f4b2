// The channel strips and the page view over the cabinet/mixer page.
#include <condition_variable>
#include <mutex>

#include "gui/widgets/zq_grid_widget.h"
#include "mixer_fixture.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_render_disable_view.h"

namespace {

using Strip = K47CabMixerChannelViewController;

bool SameColor(ZqColor a, ZqColor b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A null widget counts as not visible, so a true result also proves that the widget was found.
bool Visible(ZqWidget* w) {
  return w && w->IsVisibleInTree(false);
}

// Looks through the reads the bridge has recorded so far, so a test calls Forget before the step
// whose reads it wants to see.
bool ReadOf(K47ViewRig& rig, int32_t id) {
  for (int32_t read : rig.Bridge().Reads()) {
    if (read == id) return true;
  }
  return false;
}

TEST_F(MixerPage, OnAppearanceEachStripNamesItsMicrophone) {
  for (int32_t channel = 0; channel < 2; ++channel) {
    const int32_t mic = rig.Bridge().Value(channel == 0 ? 0x401 : 0x501).value.i;
    EXPECT_STREQ(Name(channel)->GetText(), K47CabViewController::GetMicName(mic)) << channel;
    // Both strips come up with the microphone as their source, which shows ANGL and hides HPFB.
    EXPECT_TRUE(Visible(InStrip(channel, "ANGL")));
    EXPECT_FALSE(Visible(InStrip(channel, "HPFB")));
  }
}

TEST_F(MixerPage, SwitchingToTheIRAndBackSwapsTheSourceControls) {
  // The record is in place before the switch, because the strip takes its name from it on turning
  // to the IR: "sub/c.wav" is shown as "c".
  SetRecord(0, "sub/c.wav", 0);
  // The microphone picker is open while the switch goes to the IR.
  rig.Click("IRSL");
  ASSERT_TRUE(Strip(0)->GetMicPicker()->IsShowing());
  Forget();
  ZqWidget* source = InStrip(0, "MODT");
  ASSERT_NE(source, nullptr);
  // Moves the clock on so that this press does not pair with the earlier click into a double
  // click.
  rig.Tick(1000);
  rig.PressAt(K47ViewRig::CentreOf(source));
  rig.ReleaseAt(K47ViewRig::CentreOf(source));
  ASSERT_EQ(source->GetValue(), 1);
  EXPECT_FALSE(Visible(InStrip(0, "ANGL")));
  EXPECT_TRUE(Visible(InStrip(0, "HPFB")));
  // The filter's learn slot, shown in learn mode.
  K47MidiLearnViewController* learn = Strip(0)->GetLearnController();
  ASSERT_NE(learn, nullptr);
  ASSERT_NE(learn->GetLearnWidget(0x601), nullptr);
  EXPECT_TRUE(learn->GetLearnWidget(0x601)->IsVisibleInTree(false));
  // The microphone picker belongs to the source just left, so the switch has to close it.
  EXPECT_FALSE(Strip(0)->GetMicPicker()->IsShowing());
  EXPECT_STREQ(Name(0)->GetText(), "c");

  // Clears the records so that the read of 0xB01 checked at the end can only come from switching
  // back.
  Forget();
  rig.Tick(1000);
  rig.PressAt(K47ViewRig::CentreOf(source));
  rig.ReleaseAt(K47ViewRig::CentreOf(source));
  ASSERT_EQ(source->GetValue(), 0);
  EXPECT_TRUE(Visible(InStrip(0, "ANGL")));
  EXPECT_FALSE(Visible(InStrip(0, "HPFB")));
  EXPECT_FALSE(learn->GetLearnWidget(0x601)->IsVisibleInTree(false));
  EXPECT_STREQ(Name(0)->GetText(), K47CabViewController::GetMicName(rig.Bridge().Value(0x401).value.i));
  // The cabinet view read its cabinet again.
  EXPECT_TRUE(ReadOf(rig, 0xB01));
}

TEST_F(MixerPage, AltClickOnTheNameRestoresTheMicrophoneOnlyInMicrophoneMode) {
  for (int32_t channel = 0; channel < 2; ++channel) {
    const int32_t mic = channel == 0 ? 0x401 : 0x501;
    // 5 is neither channel's default (9 and 2), so restoring the default shows up as a real
    // change.
    rig.Bridge().SetValue(mic, K47Int(5));
    Strip(channel)->RefreshSource();
    Forget();
    // A press without click data is a plain click and must write nothing. The single write found
    // below therefore comes from the Alt press that follows.
    Strip(channel)->HandleWidgetMessage(kZqNotifyLeftPress, Name(channel), nullptr, nullptr);
    ZqClickData alt;
    alt.modifiers = kZqModAlt;
    Strip(channel)->HandleWidgetMessage(kZqNotifyLeftPress, Name(channel), &alt, nullptr);
    const auto sets = rig.Bridge().SetsOf(mic);
    ASSERT_EQ(sets.size(), 1u) << channel;
    EXPECT_EQ(sets[0].value.value.i, channel == 0 ? 9 : 2);
    EXPECT_EQ(sets[0].gesture, 0);
  }
  // In IR mode any click opens the IR picker and writes nothing.
  SetSource(0, 1);
  // The plain press in the loop may have left the microphone picker open; closing it leaves only
  // the IR picker to be opened by the click.
  Strip(0)->GetMicPicker()->Dismiss();
  Forget();
  ZqClickData alt;
  alt.modifiers = kZqModAlt;
  Strip(0)->HandleWidgetMessage(kZqNotifyLeftPress, Name(0), &alt, nullptr);
  EXPECT_TRUE(Picker(0)->IsShowing());
  EXPECT_TRUE(rig.Bridge().SetsOf(0x401).empty());
}

struct ColorCase {
  const char* path;
  int32_t result;
  uint32_t premium;
  const char* text;
  ZqColor color;
};

class MixerNameColour : public MixerPage, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(MixerNameColour, FollowsTheRecord) {
  const ColorCase& c = GetParam();
  // The record has to come first, since SetSource refreshes the strip, which then reads path,
  // result and premium mark together.
  SetRecord(0, c.path, c.result, c.premium);
  SetSource(0, 1);
  EXPECT_STREQ(Name(0)->GetText(), c.text);
  EXPECT_TRUE(SameColor(Name(0)->TextItem().GetColor(), c.color));
}

// A failed load keeps its file name and takes the error colour. An empty path shows "(No IR)"
// whether the result is 1 or 0, so the path decides there and not the result.
INSTANTIATE_TEST_SUITE_P(Cases, MixerNameColour,
                         ::testing::Values(ColorCase{"gone.wav", -103, 0, "gone", Strip::kErrorColor},
                                           ColorCase{"p64.yir", 0, 1, "p64", Strip::kPremiumColor},
                                           ColorCase{"a.wav", 0, 0, "a", Strip::kNormalColor},
                                           ColorCase{"", 1, 0, "(No IR)", Strip::kNoIRColor},
                                           ColorCase{"", 0, 0, "(No IR)", Strip::kNoIRColor}));

TEST_F(MixerPage, BothIRsOfALoadedPresetMissingAreReportedOnceByChannelTwo) {
  SetRecord(0, "sub/gone1.wav", -103);
  SetRecord(1, "gone2.wav", -103);
  // Strip 0 is refreshed while both records are already missing, yet it posts nothing of its own:
  // the one report found below has index 2.
  SetSource(0, 1);
  SetSource(1, 1);
  rig.Step();
  auto reports = rig.EventsOf(kQvEventIRMissing);
  ASSERT_EQ(reports.size(), 1u);
  const QvVariant& r = reports[0].payload;
  // Index 2 marks the report for both channels. "name" and "result" are then channel 1's, "name2"
  // and "result2" channel 0's, and the names lose their folder: "sub/gone1.wav" arrives as
  // "gone1.wav".
  EXPECT_EQ(r.MemberConst("index").ToInt32(), 2);
  EXPECT_STREQ(r.MemberConst("name").GetString().CStr(), "gone2.wav");
  EXPECT_EQ(r.MemberConst("result").ToInt32(), -103);
  EXPECT_STREQ(r.MemberConst("name2").GetString().CStr(), "gone1.wav");
  EXPECT_EQ(r.MemberConst("result2").ToInt32(), -103);
  // Disarmed until the next preset load starts.
  Forget();
  Strip(1)->RefreshSource();
  rig.Step();
  EXPECT_TRUE(rig.EventsOf(kQvEventIRMissing).empty());
  QvVariant started;
  started.MakeDictionary();
  // The start of a preset load arms the report again, so the unchanged records are reported a
  // second time.
  started.Member("operation") = QvVariant(int32_t{kQvLibrarianLoadPreset});
  rig.Post(kQvEventLibraryStarted, started);
  Strip(1)->RefreshSource();
  rig.Step();
  EXPECT_EQ(rig.EventsOf(kQvEventIRMissing).size(), 1u);
}

TEST_F(MixerPage, OneMissingIRIsReportedByItsOwnStrip) {
  SetRecord(0, "gone1.wav", -103);
  SetRecord(1, "a.wav", 0);
  // Channel 1 has a loaded file, so strip 0 cannot leave the report to it and posts its own, with
  // index 0 and no second name.
  SetSource(1, 1);
  SetSource(0, 1);
  rig.Step();
  const auto reports = rig.EventsOf(kQvEventIRMissing);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].payload.MemberConst("index").ToInt32(), 0);
  EXPECT_TRUE(reports[0].payload.MemberConst("name2").IsEmpty());
}

TEST_F(MixerPage, StepBackFromTheFirstMicrophoneWrapsToTheLast) {
  ZqGridWidget* grid = Strip(0)->GetMicPicker()->GetGrid();
  ASSERT_NE(grid, nullptr);
  // With a single microphone the first and the last would be the same, and the wrap could not be
  // seen.
  ASSERT_GT(grid->GetItemCount(), 1);
  // The parameter holds an item's id, not its place in the grid, while stepping follows the grid's
  // order; the test therefore goes through GetItem at both ends.
  rig.Bridge().SetValue(0x401, K47Int(grid->GetItem(0)->id));
  Strip(0)->RefreshSource();
  Forget();
  rig.Click("PMIC");
  const auto sets = rig.Bridge().SetsOf(0x401);
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back().value.value.i, grid->GetItem(grid->GetItemCount() - 1)->id);
}

TEST_F(MixerPage, AScanNoNewerThanTheAdoptedOneIsIgnored) {
  FileNode* tree = mixer->GetIRTree();
  ASSERT_NE(tree, nullptr);
  const uint32_t stamp = mixer->GetAdoptedStamp();
  ASSERT_NE(stamp, 0u);
  QvVariant finished;
  finished.MakeDictionary();
  finished.Member("operation") = QvVariant(int32_t{kQvLibrarianScanFolder});
  // The stamp equals the adopted one, which already counts as not newer.
  finished.Member("time") = QvVariant(stamp);
  rig.Post(kQvEventLibraryFinished, finished);
  EXPECT_EQ(mixer->GetIRTree(), tree);
  // Items keep pointers to the scanned nodes as their userData. Finding the first child by its
  // pointer shows that the widget still holds the items made from this same tree.
  EXPECT_EQ(Tree()->FindItemByUserData(tree->children[0])->userData, tree->children[0]);
}

TEST_F(MixerPage, ANewerScanRefillsBothTreesFromItsOwnTree) {
  std::ofstream(irs + "/new.wav") << "x";
  rig.Tick(20);  // a later stamp
  librarian->ScanFolder(QvString(irs.c_str()));
  // SetUp ended with Forget, which set the scan count to 0, so the first scan counted here is the
  // new one.
  ASSERT_TRUE(WaitForScan(1));
  rig.Step();
  EXPECT_GT(mixer->GetAdoptedStamp(), 0u);
  for (int32_t channel = 0; channel < 2; ++channel) {
    ZqTreeWidget::TREEITEM* item = ItemNamed("new", channel);
    ASSERT_NE(item, nullptr) << channel;
    // The right text is not enough: the item has to point at the node in the tree adopted now, and
    // an item left over from the earlier tree would fail here.
    EXPECT_EQ(static_cast<FileNode*>(item->userData),
              mixer->GetIRTree()->FindByPath(QvString((irs + "/new.wav").c_str())));
  }
}

// A host that holds the librarian inside a preset scan until opened, so
// that a folder scan queued behind it holds the results.
class GateHost : public MixerLibrarianHost {
 public:
  using MixerLibrarianHost::MixerLibrarianHost;
  // Runs on the librarian's thread when a preset scan asks for its folder. It reports that it has
  // arrived and then blocks until the test sets "open"; the wait releases the mutex meanwhile, so
  // the test can take it. "open" stays set, so later calls pass straight through.
  QvString GetFactoryPresetFolder() override {
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
    return QvString();
  }
  std::mutex mutex;
  std::condition_variable changed;
  // Both flags are shared by the test's thread and the librarian's, so they are read and written
  // under the mutex.
  bool entered = false;
  bool open = false;
};

TEST_F(MixerPage, ABusyLibrarianAdoptsNothingUntilItsScanReports) {
  // The page's own librarian, held in a preset scan by its host.
  GateHost gate(rig);
  auto busy = std::make_unique<QvVarnholtLibrarianWorker>(&gate, QvLibrarianExtensions{".vorn"});
  ZqWidget* second = rig.LoadPanel("app-view-cabir-mixer.xml");
  ASSERT_NE(second, nullptr);
  {
    // The inner scope ends the controller first, because its destructor gives the tree back to the
    // librarian; the page and the librarian go only after it.
    K47MixerViewController other(&rig.App(), second, busy.get());
    ASSERT_TRUE(WaitForScan(1, &gate));
    rig.Step();
    other.ViewWillAppear();
    FileNode* tree = other.GetIRTree();
    ASSERT_NE(tree, nullptr);
    const uint32_t stamp = other.GetAdoptedStamp();
    busy->ScanPresetLibrary();
    {
      std::unique_lock<std::mutex> lock(gate.mutex);
      // Waits until the preset scan stands at the gate. The folder scan requested next then queues
      // behind it and cannot finish before the adoption is tried.
      gate.changed.wait(lock, [&] { return gate.entered; });
    }
    busy->ScanFolder(QvString(irs.c_str()));
    // The stamp is well above the adopted one, so being too old cannot be why nothing is adopted;
    // only the busy librarian can.
    other.AdoptIRScanResults(stamp + 1000);
    EXPECT_EQ(other.GetIRTree(), tree);
    EXPECT_EQ(other.GetAdoptedStamp(), stamp);
    {
      std::lock_guard<std::mutex> lock(gate.mutex);
      gate.open = true;
    }
    gate.changed.notify_all();
    // The scan's own report brings its tree.
    for (int i = 0; i < 500 && other.GetAdoptedStamp() == stamp; ++i) {
      rig.Step();
      // This second controller is not the rig's root, so the events are handed to it here.
      // Clearing them each round keeps it from getting the same event twice.
      for (const QvUIEvent& e : rig.Events()) other.HandleUIEvent(e);
      rig.ClearEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(other.GetAdoptedStamp(), stamp);
    EXPECT_NE(other.GetIRTree(), nullptr);
  }
  delete second;
  busy.reset();
}

TEST_F(MixerPage, ThePageVeilFollowsTheSectionSwitch) {
  auto* view = dynamic_cast<K47RenderDisableView*>(page);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->dimmed);
  // For 0xC02 true means switched off: true dims the page and false lifts the veil.
  rig.Bridge().SetValue(0xC02, K47Bool(true));
  mixer->ViewWillAppear();
  EXPECT_TRUE(view->dimmed);
  QvVariant change;
  change.MakeDictionary();
  change.Member("paramID") = QvVariant(int32_t{0xC02});
  change.Member("value") = QvVariant(false);
  change.Member("source") = QvVariant(int32_t{0});
  rig.Post(kQvEventParameterFromUI, change);
  // No step comes between, so the veil has to lift while the event is being posted.
  EXPECT_FALSE(view->dimmed);
}

TEST_F(MixerPage, TheSectionsAreBound) {
  ASSERT_NE(mixer->GetRoom(), nullptr);
  ASSERT_NE(mixer->GetEq(), nullptr);
  ASSERT_NE(mixer->GetMaster(), nullptr);
  // A control that is missing from the page or does not bind lowers its section's count, so
  // changes to these sections have to be matched here.
  EXPECT_EQ(mixer->GetRoom()->GetBoundCount(), 7u);
  EXPECT_EQ(mixer->GetEq()->GetBoundCount(), 13u);
  EXPECT_EQ(mixer->GetMaster()->GetBoundCount(), 1u);
  EXPECT_NE(mixer->GetCabView(), nullptr);
}

class MixerWithoutCabinet : public MixerPage {
 protected:
  // SetUp calls this after loading the page and before making the controller, so the controller
  // finds no "cabv" from the start.
  void BeforeMixer() override {
    ZqWidget* cabv = page->FindWidgetById(static_cast<int32_t>(ZqFourCC("cabv")));
    ASSERT_NE(cabv, nullptr);
    // False takes the widget off its parent without deleting it, which leaves the delete below as
    // the only one.
    cabv->GetParent()->RemoveChild(cabv, false);
    delete cabv;
  }
};

TEST_F(MixerWithoutCabinet, TheStripsStillWork) {
  EXPECT_EQ(mixer->GetCabView(), nullptr);
  SetRecord(0, "a.wav", 0);
  SetSource(0, 1);
  EXPECT_STREQ(Name(0)->GetText(), "a");
  EXPECT_FALSE(Visible(InStrip(0, "ANGL")));
  // Switching back to the microphone makes the cabinet view read its cabinet again when there is
  // one; here the strip has to manage without it.
  SetSource(0, 0);
  EXPECT_TRUE(Visible(InStrip(0, "ANGL")));
  rig.Click("PMIC");
  EXPECT_FALSE(rig.Bridge().SetsOf(0x401).empty());
}

}  // namespace
