// The cabinet and microphone pickers: disabled cabinets, choices as edits,
// refusals, and the two channels' microphone pickers apart.
#include <string>

#include "plugin/core/params/param_models.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_mic_select_view_controller.h"
#include "ui/views/cabinet/tests/cab_view_fixture.h"
#include "ui/widgets/k47_popup_panel_widget.h"

namespace {

// A picker panel with an id the engine has no cabinet for between two
// cabinets, and one at the end.
const char* const kPanelWithUnknown =
    "<zq><panel_widget id=\"cbsp\" left=\"0\" top=\"0\" width=\"560\" height=\"300\">"
    "<grid_widget id=\"grid\" left=\"0\" top=\"0\" width=\"560\" height=\"300\">"
    "<item_size width=\"124\" height=\"130\"/>"
    "<grid_item id=\"0\"><label>A</label></grid_item><grid_item id=\"12\"><label>X</label></grid_item>"
    "<grid_item id=\"1\"><label>B</label></grid_item><grid_item id=\"13\"><label>Y</label></grid_item>"
    "</grid_widget></panel_widget></zq>";

// The middle of an item in window coordinates. Item rectangles are relative to the grid, so the
// grid's origin is added: an item from 124 to 248 in a grid at 10 gives 10 + 186 = 196.
ZqPoint ItemPoint(ZqGridWidget* grid, int32_t index) {
  const ZqRect r = grid->GetItemRect(index);
  const ZqPoint origin = grid->GetRectRelativeTo(nullptr).TopLeft();
  return ZqPoint(origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2);
}

TEST_F(CabView, ChoosingACabinetWritesItAndRefreshesTheView) {
  rig.Click("MNUC");
  ZqGridWidget* grid = view->GetPicker().GetGrid();
  ASSERT_NE(grid, nullptr);
  // Items are looked up by id, because an item's index need not equal the cabinet it stands for.
  const int32_t index = grid->FindItemIndexById(3);
  rig.PressAt(ItemPoint(grid, index));
  rig.ReleaseAt(ItemPoint(grid, index));
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(kCab);
  // Exactly one write: selecting the current cabinet again during the refresh must not notify, or
  // a second edit would follow.
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
  EXPECT_EQ(sets[0].value.type, 2);
  EXPECT_EQ(sets[0].value.value.i, 3);
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(3)->name);
  // A single click chooses; the popup stays until an activation or 'clos'.
  EXPECT_TRUE(view->GetPicker().IsShowing());
  rig.Click("clos");
  EXPECT_FALSE(view->GetPicker().IsShowing());
}

// The picker's grid decodes every cabinet picture: it is built on first
// use, the cabinet chosen since the view showed already selected.
TEST_F(CabView, ThePickerIsBuiltWhenFirstOpenedOnTheCurrentCabinet) {
  // HasPicker only asks. GetPicker builds the picker when there is none, so calling it here would
  // spoil the check.
  EXPECT_FALSE(view->HasPicker());
  Change(kCab, K47Int(3));
  EXPECT_FALSE(view->HasPicker());
  rig.Click("MNUC");
  ASSERT_TRUE(view->HasPicker());
  EXPECT_TRUE(view->GetPicker().IsShowing());
  ZqGridWidget* grid = view->GetPicker().GetGrid();
  ASSERT_NE(grid, nullptr);
  // The cabinet was changed before the grid existed, so this selection has to come from reading
  // the parameter on opening.
  EXPECT_EQ(grid->GetSelectedIndex(), grid->FindItemIndexById(3));
}

// The grid is the list of values to step through, so a step has to build the picker, but it must
// not show it.
TEST_F(CabView, AStepBuildsThePickerAndMovesFromTheCurrentCabinet) {
  Change(kCab, K47Int(3));
  Forget();
  rig.Click("NCAB");
  EXPECT_TRUE(view->HasPicker());
  EXPECT_FALSE(view->GetPicker().IsShowing());
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(kCab);
  ASSERT_EQ(sets.size(), 1u);
  ZqGridWidget* grid = view->GetPicker().GetGrid();
  // 'NCAB' steps back.
  EXPECT_EQ(sets[0].value.value.i, grid->GetItem(grid->FindItemIndexById(3) - 1)->id);
}

// A refusal does not roll the grid back. The grid holds the refused choice while the name still
// shows the engine's cabinet, so the two differ until a sync reads the parameter again.
TEST_F(CabView, ARefusedCabinetChoiceIsReportedAndTheGridKeepsIt) {
  rig.Bridge().Refuse(kCab);
  rig.Click("MNUC");
  ZqGridWidget* grid = view->GetPicker().GetGrid();
  const int32_t index = grid->FindItemIndexById(5);
  rig.PressAt(ItemPoint(grid, index));
  rig.ReleaseAt(ItemPoint(grid, index));
  EXPECT_EQ(StatusTexts(), std::vector<std::string>({"Failed to perform cabinet model change."}));
  EXPECT_EQ(grid->GetSelectedIndex(), index);
  EXPECT_STRNE(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(5)->name);
}

TEST_F(CabView, TheCabinetPickerIsTitledAndEveryCabinetIsEnabled) {
  ZqGridWidget* grid = view->GetPicker().GetGrid();
  // The count is asserted first, because the loop below would pass on an empty grid.
  ASSERT_EQ(grid->GetItemCount(), 12);
  for (int32_t i = 0; i < grid->GetItemCount(); ++i) EXPECT_TRUE(grid->IsItemEnabled(i)) << i;
  auto* title = dynamic_cast<ZqTextWidget*>(
      view->GetPicker().GetWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC("titl"))));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetText(), "Select Cabinet:");
}

class CabViewUnknownItem : public CabView {
 protected:
  // Runs before the page is loaded and the view created, so the picker finds this panel whenever
  // it is built.
  void BeforeLoad() override { rig.WritePanel("panel-cab-selector.xml", kPanelWithUnknown); }
};

// The grid holds ids 0, 12, 1 and 13 at indexes 0 to 3. Ids 12 and 13 have no engine cabinet, so
// indexes 1 and 3 are disabled, and neither a click nor a step may select or write them.
TEST_F(CabViewUnknownItem, AnItemWithoutAnEngineCabinetIsNeitherClickedNorSteppedOnto) {
  ASSERT_EQ(QvCabTypeToModelId(12), -1);
  ZqGridWidget* grid = view->GetPicker().GetGrid();
  ASSERT_EQ(grid->GetItemCount(), 4);
  EXPECT_TRUE(grid->IsItemDisabled(1));
  EXPECT_TRUE(grid->IsItemDisabled(3));
  EXPECT_TRUE(grid->IsItemEnabled(2));
  Change(kCab, K47Int(0));
  Forget();
  rig.Click("MNUC");
  rig.PressAt(ItemPoint(grid, 1));
  rig.ReleaseAt(ItemPoint(grid, 1));
  EXPECT_NE(grid->GetSelectedIndex(), 1);
  // Forwards from cabinet 0 the next slot is the disabled one: no step.
  rig.Click("PCAB");
  // Index 1 exists, so the step does not wrap; the disabled item is simply not selected, and
  // without a selection there is no notification and no write.
  EXPECT_NE(grid->GetSelectedIndex(), 1);
  // Backwards from the first wraps to the last item, which is disabled.
  rig.Click("NCAB");
  // The wrap goes to index 3 and does not search further back for an enabled item.
  EXPECT_NE(grid->GetSelectedIndex(), 3);
  EXPECT_TRUE(rig.Bridge().SetsOf(kCab).empty());
  // From cabinet 1 backwards meets the disabled one too.
  Change(kCab, K47Int(1));
  rig.Click("NCAB");
  EXPECT_TRUE(rig.Bridge().SetsOf(kCab).empty());
  // Cabinet 1 is at index 2. The sync before the step selects it, and the step onto index 1 leaves
  // it selected.
  EXPECT_EQ(grid->GetSelectedIndex(), 2);
}

// What a channel strip hears from its picker.
class RecordingOwner : public K47MicSelectViewController::IOwner {
 public:
  void UpdateSourceDisplay(int32_t source) override { sources.push_back(source); }
  std::vector<int32_t> sources;
};

// Holds both channels' pickers at once, each with its own recording owner, so an edit or a message
// that reaches the wrong channel shows up.
class MicPicker : public CabView {
 protected:
  void SetUp() override {
    CabView::SetUp();
    // The base set-up has to run first, because the pickers are built on the rig's app.
    for (int32_t c = 0; c < 2; ++c) pickers[c] = new K47MicSelectViewController(&rig.App(), &owners[c], c);
  }
  void TearDown() override {
    // Deleted here, while the rig and the owners they point to still exist.
    for (K47MicSelectViewController* p : pickers) delete p;
  }
  std::string Title(int32_t channel) {
    auto* title = dynamic_cast<ZqTextWidget*>(
        pickers[channel]->GetWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC("titl"))));
    return title ? title->GetText() : "";
  }
  RecordingOwner owners[2];
  K47MicSelectViewController* pickers[2] = {};
};

TEST_F(MicPicker, EachChannelsPickerWritesItsOwnMicrophone) {
  EXPECT_EQ(pickers[0]->GetParamId(), 0x401u);
  EXPECT_EQ(pickers[1]->GetParamId(), 0x501u);
  EXPECT_EQ(Title(0), "Channel 1 Cabinet Mic:");
  EXPECT_EQ(Title(1), "Channel 2 Cabinet Mic:");
  // The source is set to impulse response before the choice, so the 1 the owner receives shows
  // that the value was read and not assumed to be microphone.
  rig.Bridge().SetValue(0x500, K47Int(1));
  ZqGridWidget* grid = pickers[1]->GetGrid();
  ASSERT_NE(grid, nullptr);
  // Selecting with notification takes the same path as a click, without the popup being open.
  grid->SelectItem(0, grid->FindItemIndexById(6), true);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(0x501);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].value.value.i, 6);
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
  EXPECT_TRUE(rig.Bridge().SetsOf(0x401).empty());
  EXPECT_EQ(owners[1].sources, std::vector<int32_t>({1}));
  EXPECT_TRUE(owners[0].sources.empty());
}

// Both parameters change in the store but only 0x401 is announced. The second picker gets the same
// event and must keep its old item, although a sync would now find a new value.
TEST_F(MicPicker, AnEventForTheOtherChannelLeavesTheGridAlone) {
  pickers[0]->SyncSelection();
  pickers[1]->SyncSelection();
  const int32_t second = pickers[1]->GetGrid()->GetSelectedIndex();
  ASSERT_GE(second, 0);
  rig.Bridge().SetValue(0x401, K47Int(3));
  rig.Bridge().SetValue(0x501, K47Int(4));
  const QvUIEvent event(kQvEventParameterSelected, QvVariant(static_cast<uint32_t>(0x401)));
  pickers[0]->HandleUIEvent(event);
  pickers[1]->HandleUIEvent(event);
  EXPECT_EQ(pickers[0]->GetGrid()->GetSelectedItem()->id, 3);
  EXPECT_EQ(pickers[1]->GetGrid()->GetSelectedIndex(), second);
}

TEST_F(MicPicker, SteppingWrapsAsTheCabinetPickersDoes) {
  K47MicSelectViewController* p = pickers[0];
  ZqGridWidget* grid = p->GetGrid();
  const int32_t last = grid->GetItemCount() - 1;
  // Nothing selected (a model no item carries): backwards takes the last.
  rig.Bridge().SetValue(0x401, K47Int(77));
  // The grid is still cleared from construction and 77 matches no item, so the step starts from -1
  // and backwards gives -2, past every count.
  p->StepSelection(true);
  EXPECT_EQ(grid->GetSelectedIndex(), last);
  // The write matters for the next step, which starts by reading the parameter: only with the last
  // item's id stored does forwards wrap.
  EXPECT_EQ(rig.Bridge().Value(0x401).value.i, grid->GetItem(last)->id);
  // Forwards from the last: the first selectable one.
  p->StepSelection(false);
  EXPECT_EQ(grid->GetSelectedIndex(), 0);
  EXPECT_EQ(rig.Bridge().Value(0x401).value.i, grid->GetItem(0)->id);
  p->StepSelection(false);
  EXPECT_EQ(grid->GetSelectedIndex(), 1);
}

TEST_F(MicPicker, ARefusedMicrophoneIsReported) {
  rig.Bridge().Refuse(0x401);
  ZqGridWidget* grid = pickers[0]->GetGrid();
  grid->SelectItem(0, grid->FindItemIndexById(2), true);
  // The failure text is posted to the app's queue, so a step of the rig has to deliver it before
  // it can be read.
  rig.Step();
  EXPECT_EQ(StatusTexts(), std::vector<std::string>({"Failed to change cabinet mic."}));
  // The owner hears only of accepted writes, so a refusal must leave its record empty.
  EXPECT_TRUE(owners[0].sources.empty());
}

TEST_F(MicPicker, ShowAtPutsTheFrameAtThePointWithTheCurrentMicrophone) {
  // Set without an event, so the picker can learn of model 8 only from the sync it makes when it
  // appears.
  rig.Bridge().SetValue(0x501, K47Int(8));
  pickers[1]->ShowAt(ZqPoint(900, 0));
  rig.Step();
  ASSERT_TRUE(pickers[1]->IsShowing());
  const ZqRect r = pickers[1]->GetWidget()->GetBounds();
  EXPECT_EQ(r.TopLeft(), ZqPoint(900, 0));
  EXPECT_EQ(pickers[1]->GetGrid()->GetSelectedItem()->id, 8);
  // The other channel's picker replaces it.
  pickers[0]->ShowAt(ZqPoint(600, 0));
  rig.Step();
  EXPECT_FALSE(pickers[1]->IsShowing());
  EXPECT_TRUE(pickers[0]->IsShowing());
}

}  // namespace
