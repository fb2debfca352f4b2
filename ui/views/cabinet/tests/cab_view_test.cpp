// The cabinet view over the real cabinet/mixer page: what a refresh shows,
// pad drags and typed readouts as edits, the stands, the readout pair on
// hover, resets, and stepping through the cabinets.
#include <cmath>

#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/tests/cab_view_fixture.h"

namespace {

// The expected name and marker come from the default cabinet's own record, so the test holds for
// whichever cabinet is the default.
TEST_F(CabView, ARefreshShowsTheCabinetAndBothMicrophones) {
  const int32_t cab = Default(kCab).value.i;
  const K47CabRecord* row = K47FindCabRecord(cab);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), row->name);
  for (const char* id : {"CLAB", "MNCC", "STNL", "STNR", "MICL", "MICR"}) {
    EXPECT_TRUE(ById(id)->IsVisibleInTree(false)) << id;
  }
  // The left pad travels inside its marker; the right one in the mirror.
  const ZqRect marker = rig.Find(static_cast<int32_t>(row->marker))->GetBounds();
  // The marker's bounds are moved by the pad's origin, because the travel rectangle is in the
  // pad's own coordinates.
  const ZqRect left = Pad(0)->GetBounds();
  EXPECT_EQ(Pad(0)->GetPadRect(), ZqRect(marker.left - left.left, marker.top - left.top,
                                         marker.right - left.left, marker.bottom - left.top));
  const int32_t w = Pad(1)->GetBounds().Width();
  // Mirroring turns x into width minus x, which also swaps left and right: in a pad 200 wide, a
  // span from 30 to 90 becomes 110 to 170.
  EXPECT_EQ(Pad(1)->GetPadRect(), ZqRect(w - (marker.right - left.left), marker.top - left.top,
                                         w - (marker.left - left.left), marker.bottom - left.top));
  // The stored placements are on the pads (position 0 is the centre: the
  // left pad's right end).
  EXPECT_EQ(Pad(0)->GetXValueWidget()->GetValue(), 100);
  EXPECT_EQ(Pad(1)->GetXValueWidget()->GetValue(), 0);
  EXPECT_FLOAT_EQ(Pad(0)->GetYValueWidget()->GetNormalizedValue(), Default(0x403).value.f);
}

// The cabinet label and the picker serve both channels, so they go only when neither channel uses
// a microphone. The stand and microphone go with their own channel.
TEST_F(CabView, BothChannelsOnImpulseResponsesHideTheMicrophonesAndClosePicker) {
  rig.Click("MNUC");
  ASSERT_TRUE(view->GetPicker().IsShowing());
  Change(0x400, K47Int(1));
  // Channel 2 still needs the cabinet, so the open picker must survive this refresh.
  EXPECT_TRUE(view->GetPicker().IsShowing());
  EXPECT_FALSE(Shown("STNL"));
  EXPECT_FALSE(Shown("MICL"));
  EXPECT_TRUE(Shown("CLAB"));
  EXPECT_TRUE(rig.Find<K47CabWidget>("CABI")->channel1UsesIR);
  Change(0x500, K47Int(1));
  for (const char* id : {"CLAB", "MNCC", "STNL", "STNR", "MICL", "MICR"}) {
    EXPECT_FALSE(ById(id)->IsVisibleInTree(false)) << id;
  }
  EXPECT_FALSE(view->GetPicker().IsShowing());
  // One channel back on its microphone is enough to bring back the shared label.
  Change(0x500, K47Int(0));
  EXPECT_TRUE(Shown("MICR"));
  EXPECT_TRUE(Shown("STNR"));
  EXPECT_TRUE(Shown("CLAB"));
}

// A label expected close to a cabinet's dustcap edge. The offset is in display units, ten times
// the engine's 0 to 1 position.
struct PositionCase {
  int32_t cab;
  float offset;  // from the dustcap's display value
  const char* text;
};

class CabViewPosition : public CabView, public ::testing::WithParamInterface<PositionCase> {};

// The view keeps the current cabinet's dustcap on each readout as kDustProperty, so the cabinet
// has to be changed before the text is formatted with that readout.
TEST_P(CabViewPosition, TheDustcapEdgeIsNamedOnBothPads) {
  const PositionCase c = GetParam();
  Change(kCab, K47Int(c.cab));
  const float dust = K47FindCabRecord(c.cab)->dustcap;
  for (const char* id : {"PPSL", "PPSR"}) {
    char text[32] = {};
    K47CabViewController::FormatMicPosition(10.0f * dust + c.offset, true, text, ById(id), nullptr);
    EXPECT_STREQ(text, c.text) << id;
  }
}

// An offset of 0.049 to either side still reads as the edge and 0.06 does not, so the tolerance
// lies between them. Beyond it the number returns with one decimal: cabinet 8 reads 2.4 just above
// its edge, cabinet 3 reads 3.1 just below.
INSTANTIATE_TEST_SUITE_P(Edges, CabViewPosition,
                         ::testing::Values(PositionCase{8, 0.049f, "Dustcap Edge"},
                                           PositionCase{8, -0.049f, "Dustcap Edge"},
                                           PositionCase{3, 0.049f, "Dustcap Edge"},
                                           PositionCase{5, -0.049f, "Dustcap Edge"},
                                           PositionCase{8, 0.06f, "2.4"}, PositionCase{3, -0.06f, "3.1"}));

TEST_F(CabView, CentreAndEdgeReadTheSameOnBothPadsAlthoughTheAxesRunApart) {
  // Left pad: value 100 is the centre; right pad: value 0 is.
  struct {
    const char* id;
    int32_t centre, edge;
  } const readouts[] = {{"PPSL", 100, 0}, {"PPSR", 0, 100}};
  for (const auto& r : readouts) {
    ZqWidget* w = ById(r.id);
    w->SetValue(r.centre, 0, false);
    EXPECT_EQ(Text(w), "Center") << r.id;
    w->SetValue(r.edge, 0, false);
    EXPECT_EQ(Text(w), "Edge") << r.id;
  }
  // Distance falls as the value rises: 0 is the farthest placement at 12 inches, kDistanceSteps
  // the nearest at 1 inch.
  ZqWidget* distance = rig.Find("PDSL");
  distance->SetValue(0, 0, false);
  EXPECT_EQ(Text(distance), "12.00 \"");
  distance->SetValue(K47CabViewController::kDistanceSteps, 0, false);
  EXPECT_EQ(Text(distance), "1.00 \"");
}

// A drag changes two parameters but has to reach the host as one edit, with a single begin and a
// single end across both. The picture's overlay fades out while the drag lasts and returns after
// the release.
TEST_F(CabView, DraggingAPadIsOnePairGestureAndFadesTheMicrophones) {
  const ZqPoint start = ThumbPoint(0);
  auto* picture = rig.Find<K47CabWidget>("CABI");
  rig.PressAt(start);
  // Each move changes both axes. The last one is 40 left of and 24 above the press, and the
  // release comes at that same point.
  for (int k = 1; k <= 4; ++k) rig.MoveTo(ZqPoint(start.x - 10 * k, start.y - 6 * k));
  EXPECT_TRUE(picture->IsMicDragActive());
  // Two readings are needed to tell a fade from a jump: partly transparent after 120, fully gone
  // after 200 more.
  rig.Tick(120);
  EXPECT_GT(picture->GetOverlayOpacity(), 0.0f);
  EXPECT_LT(picture->GetOverlayOpacity(), 1.0f);
  rig.Tick(200);
  EXPECT_EQ(picture->GetOverlayOpacity(), 0.0f);
  rig.ReleaseAt(ZqPoint(start.x - 40, start.y - 24));

  const std::vector<int32_t> position = Gestures(0x402);
  const std::vector<int32_t> distance = Gestures(0x403);
  // Each placement sends position, then distance, so the two lists are equally long. With three
  // placements position gets begin, perform, perform and distance gets perform, perform, end.
  ASSERT_GE(position.size(), 3u);
  ASSERT_EQ(position.size(), distance.size());
  EXPECT_EQ(position.front(), K47CabViewController::kPairBegin);
  EXPECT_EQ(distance.back(), K47CabViewController::kPairEnd);
  for (size_t k = 1; k < position.size(); ++k)
    EXPECT_EQ(position[k], K47CabViewController::kPairPerform) << k;
  for (size_t k = 0; k + 1 < distance.size(); ++k)
    EXPECT_EQ(distance[k], K47CabViewController::kPairPerform) << k;
  EXPECT_TRUE(Gestures(0x502).empty());
  // The engine has what the pad shows.
  ZqXYWidget* pad = Pad(0);
  EXPECT_FLOAT_EQ(rig.Bridge().Value(0x402).value.f, pad->GetXValueWidget()->GetNormalizedValue());
  EXPECT_FLOAT_EQ(rig.Bridge().Value(0x403).value.f, pad->GetYValueWidget()->GetNormalizedValue());
  // Position starts at 0, so a value above it proves that the drag reached the engine and the
  // equalities did not hold for an unmoved pad.
  EXPECT_GT(rig.Bridge().Value(0x402).value.f, 0.0f);
  EXPECT_TRUE(rig.Bridge().Faults().empty());
  EXPECT_FALSE(picture->IsMicDragActive());
  rig.Tick(300);
  EXPECT_EQ(picture->GetOverlayOpacity(), 1.0f);
}

// Refusing either half of the pair has to produce the message, so each parameter is refused in
// turn. One drag may send several refused edits, which is why the texts are compared one by one
// and not counted.
TEST_F(CabView, ARefusedPlacementIsReported) {
  for (int32_t refused : {0x402, 0x403}) {
    rig.Bridge().Refuse(refused);
    rig.ClearEvents();
    const ZqPoint start = ThumbPoint(0);
    rig.PressAt(start);
    rig.MoveTo(ZqPoint(start.x - 12, start.y - 8));
    rig.ReleaseAt(ZqPoint(start.x - 12, start.y - 8));
    const std::vector<std::string> texts = StatusTexts();
    ASSERT_FALSE(texts.empty()) << refused;
    for (const std::string& t : texts) EXPECT_EQ(t, "Failed to set mic position and/or distance.");
    // Accepted again, so that the second round fails on its own parameter alone.
    rig.Bridge().Refuse(refused, false);
  }
}

// Only the left pad is dragged, but the position formula is checked for both channels, so the
// right stand is covered at its stored placement.
TEST_F(CabView, TheStandFollowsThePad) {
  const ZqPoint start = ThumbPoint(0);
  rig.PressAt(start);
  rig.MoveTo(ZqPoint(start.x - 30, start.y - 40));
  rig.ReleaseAt(ZqPoint(start.x - 30, start.y - 40));
  for (int32_t channel : {0, 1}) {
    ZqXYWidget* pad = Pad(channel);
    auto* stand = rig.Find<ZqImageWidget>(channel == 0 ? "STNL" : "STNR");
    const int32_t x = pad->GetXValueWidget()->GetValue();
    const int32_t y = pad->GetYValueWidget()->GetValue();
    // The stand's picture value counts down as the distance value goes up: a y of 0 gives 44, a y
    // of 10 gives 34.
    EXPECT_EQ(stand->GetValue(), 44 - y) << channel;
    const ZqRect padAt = pad->GetBounds();
    const ZqRect travel = pad->GetPadRect();
    const int32_t* stands = view->GetStandOffsets();
    const int32_t* angles = view->GetAngleOffsets();
    // Sideways the stand sits at the pad's origin plus the travel's left edge, the pixel of x and
    // two corrections. Both offset arrays hold x, y pairs by channel, so channel 1 uses entries 2
    // and 3.
    EXPECT_EQ(stand->GetBounds().left,
              padAt.left + travel.left + pad->XValueToPixel(x) + angles[2 * channel] + stands[2 * channel])
        << channel;
    // No pixel of y enters here: distance changes which picture the stand shows, not how high it
    // is placed.
    EXPECT_EQ(stand->GetBounds().top,
              padAt.top + travel.top + angles[2 * channel + 1] + stands[2 * channel + 1])
        << channel;
  }
  // The readouts follow too.
  EXPECT_EQ(rig.Find("PPSL")->GetValue(), Pad(0)->GetXValueWidget()->GetValue());
  EXPECT_EQ(rig.Find("PDSL")->GetValue(), Pad(0)->GetYValueWidget()->GetValue());
  // Had the drag moved nothing, the equalities above would still hold; this rules that out.
  EXPECT_NE(Pad(0)->GetXValueWidget()->GetValue(), 100);
}

TEST_F(CabView, AValueTypedIntoAReadoutMovesThePadAndTheStand) {
  // A readout is hidden until its pad is hovered, so the pointer has to pass over the pad before
  // the readout can be clicked.
  rig.Hover("MICL");
  ASSERT_EQ(view->GetShownChannel(), 0);
  const int32_t standBefore = rig.Find("STNL")->GetBounds().left;
  rig.Hover("PPSL");
  rig.Click("PPSL");
  // The test does not depend on whether one click or two open the text field: the double click
  // follows only if no editing has begun.
  if (!rig.IsTextEditing()) rig.DoubleClick("PPSL");
  ASSERT_TRUE(rig.IsTextEditing());
  ASSERT_TRUE(rig.TypeText("5.5"));
  // Display 5.5 on the left pad is value 45, the engine's 0.55.
  EXPECT_EQ(Pad(0)->GetXValueWidget()->GetValue(), 45);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(0x402);
  ASSERT_FALSE(sets.empty());
  // Typing sends a single gesture, not the begin, perform and end of a drag.
  EXPECT_EQ(sets.back().gesture, kQvGestureSingle);
  EXPECT_NEAR(sets.back().value.value.f, 0.55f, 1e-6);
  EXPECT_NE(rig.Find("STNL")->GetBounds().left, standBefore);
  // The angle offset is left out of this sum, so the test relies on the left microphone standing
  // straight by default.
  EXPECT_EQ(rig.Find("STNL")->GetBounds().left, Pad(0)->GetBounds().left + Pad(0)->GetPadRect().left +
                                                    Pad(0)->XValueToPixel(45) + view->GetStandOffsets()[0]);
}

// Leaving a pad hides its readouts only after a delay, which gives the pointer time to reach them.
// Resting on a readout keeps the pair up, here for 700, longer than the delay.
TEST_F(CabView, TheReadoutPairStaysWhileThePointerGoesOntoItAndHidesLaterElsewhere) {
  rig.Hover("MICL");
  ASSERT_EQ(view->GetShownChannel(), 0);
  EXPECT_TRUE(Shown("PPSL"));
  EXPECT_TRUE(Shown("PDSL"));
  EXPECT_FALSE(Shown("PPSR"));
  rig.Hover("PDSL");
  rig.Tick(700);
  EXPECT_EQ(view->GetShownChannel(), 0);
  EXPECT_TRUE(Shown("PDSL"));

  rig.Hover("MICL");
  rig.Hover("CLAB");
  // Still shown after 400 and gone after 200 more: the hide delay lies between 400 and 600.
  rig.Tick(400);
  EXPECT_TRUE(Shown("PPSL"));
  rig.Tick(200);
  EXPECT_EQ(view->GetShownChannel(), -1);
  EXPECT_FALSE(Shown("PPSL"));
  EXPECT_FALSE(Shown("PDSL"));

  // The other pad's pair replaces the shown one at once.
  rig.Hover("MICL");
  rig.Hover("MICR");
  EXPECT_EQ(view->GetShownChannel(), 1);
  EXPECT_FALSE(Shown("PPSL"));
  EXPECT_TRUE(Shown("PPSR"));
}

// Picture, frame and hot spot have to switch together, because the hot spot is a point within one
// particular picture. Under another picture the thumb would be drawn away from its placement.
TEST_F(CabView, AnAngledMicrophoneTakesItsAngledThumb) {
  const int32_t model = Default(0x401).value.i;
  const K47MicRecord* mic = K47FindMicRecord(model);
  ASSERT_NE(mic, nullptr);
  Change(0x404, K47Int(1));
  ZqXYWidget* pad = Pad(0);
  EXPECT_EQ(pad->GetThumbImage(), ZqImageDB::Instance()->GetImage(642));
  EXPECT_EQ(pad->GetThumbFrame(), mic->angledFrame);
  EXPECT_EQ(pad->GetThumbHotSpot(), ZqPoint(mic->angledLeftSpot.x, mic->angledLeftSpot.y));
  // These offsets also enter the stand's position: an angled left microphone moves its stand 24 to
  // the left and 5 down.
  EXPECT_EQ(view->GetAngleOffsets()[0], -24);
  EXPECT_EQ(view->GetAngleOffsets()[1], 5);
  Change(0x404, K47Int(0));
  EXPECT_EQ(pad->GetThumbImage(), ZqImageDB::Instance()->GetImage(641));
  EXPECT_EQ(pad->GetThumbFrame(), mic->straightFrame);
  EXPECT_EQ(pad->GetThumbHotSpot(), ZqPoint(mic->straightSpot.x, mic->straightSpot.y));
  EXPECT_EQ(view->GetAngleOffsets()[0], 0);
}

// The angle is switched on under a known model and off under an unknown one. A known model would
// go back to its straight thumb at that point, so an unchanged frame shows that the refresh passed
// over this pad.
TEST_F(CabView, AMicrophoneOutsideTheTableLeavesItsPadAlone) {
  Change(0x504, K47Int(1));
  ZqXYWidget* pad = Pad(1);
  const int32_t frame = pad->GetThumbFrame();
  const int32_t x = pad->GetXValueWidget()->GetValue();
  Change(0x501, K47Int(77));
  Change(0x504, K47Int(0));
  EXPECT_EQ(pad->GetThumbFrame(), frame);
  EXPECT_EQ(pad->GetXValueWidget()->GetValue(), x);
}

// Cabinet 12 has no record. The name falls back to a fixed text and the travel stays that of the
// previous cabinet, but the dustcap drops to 0, so no edge from the old cabinet remains on the
// readout.
TEST_F(CabView, ACabinetOutsideTheTableKeepsThePadsTravel) {
  const ZqRect before = Pad(0)->GetPadRect();
  Change(kCab, K47Int(12));
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), "(Unknown cab)");
  EXPECT_EQ(Pad(0)->GetPadRect(), before);
  ZqWidget* readout = rig.Find("PPSL");
  EXPECT_EQ(readout->GetProperty(K47CabViewController::kDustProperty).Float(), 0.0f);
}

TEST_F(CabView, StepButtonsWrapThroughTheGrid) {
  // Nothing selected (a cabinet no item carries): 'NCAB' takes the last.
  Change(kCab, K47Int(12));
  // A sync leaves the selection alone when no item carries the value, so the old item has to be
  // cleared here or the step would start from it.
  view->GetPicker().GetGrid()->ClearSelection();
  Forget();
  rig.Click("NCAB");
  std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(kCab);
  ASSERT_EQ(sets.size(), 1u);
  // One before none is -2, which as unsigned is past the count, so the step takes the last item,
  // whose id is 11.
  EXPECT_EQ(sets[0].value.value.i, 11);
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
  // At the last item 'PCAB' wraps to the first selectable one.
  Forget();
  rig.Click("PCAB");
  sets = rig.Bridge().SetsOf(kCab);
  ASSERT_EQ(sets.size(), 1u);
  // From index 11 the next is 12, equal to the item count, so the step wraps to the first
  // selectable item, id 0.
  EXPECT_EQ(sets[0].value.value.i, 0);
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(0)->name);
  // And back.
  Forget();
  rig.Click("NCAB");
  sets = rig.Bridge().SetsOf(kCab);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].value.value.i, 11);
}

// Without a cabinet record there is no dustcap to go to, so position resets to 0, the centre,
// which is value 100 on the left pad. It is first moved to 0.6 so that the reset shows.
TEST_F(CabView, AltClickOnAPadResetsItsPlacement) {
  Change(kCab, K47Int(12));
  Change(0x402, K47Float(0.6f));
  Forget();
  rig.PressAt(ThumbPoint(0), kZqModAlt);
  rig.ReleaseAt(ThumbPoint(0), kZqModAlt);
  const std::vector<K47BridgeSet> position = rig.Bridge().SetsOf(0x402);
  const std::vector<K47BridgeSet> distance = rig.Bridge().SetsOf(0x403);
  ASSERT_GE(position.size(), 2u);
  ASSERT_GE(distance.size(), 2u);
  // The reset is one bracketed pair, as a drag is: 7 opens it on position, 8 carries values on
  // both parameters and 9 closes it on distance.
  EXPECT_EQ(position[0].gesture, 7);
  EXPECT_EQ(position[1].gesture, 8);
  EXPECT_EQ(position.back().value.value.f, 0.0f);
  EXPECT_EQ(distance[distance.size() - 2].gesture, 8);
  EXPECT_EQ(distance.back().gesture, 9);
  EXPECT_EQ(distance.back().value.value.f, Default(0x403).value.f);
  EXPECT_TRUE(Gestures(0x502).empty());
  EXPECT_EQ(Pad(0)->GetXValueWidget()->GetValue(), 100);
}

// With a known cabinet the reset goes to the dustcap edge instead of the centre. The second pad is
// used, so the mirrored channel is covered too.
TEST_F(CabView, AltClickOnAPadInACabinetGoesToItsDustcap) {
  Change(kCab, K47Int(3));
  Forget();
  rig.PressAt(ThumbPoint(1), kZqModAlt);
  rig.ReleaseAt(ThumbPoint(1), kZqModAlt);
  EXPECT_FLOAT_EQ(rig.Bridge().Value(0x502).value.f, K47FindCabRecord(3)->dustcap);
  EXPECT_EQ(Text(rig.Find("PPSR")), "Dustcap Edge");
}

TEST_F(CabView, AltClickOnTheNameResetsTheCabinetAndRefreshesEvenWhenRefused) {
  Change(kCab, K47Int(3));
  Forget();
  // With Alt the click resets the cabinet and must not open the picker as a plain click does.
  rig.Click("MNUC", kZqModAlt);
  EXPECT_FALSE(view->GetPicker().IsShowing());
  std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(kCab);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
  EXPECT_EQ(sets[0].value.value.i, Default(kCab).value.i);
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(Default(kCab).value.i)->name);

  rig.Bridge().Refuse(kCab);
  // The store is changed without telling the view, which still shows the default's name. Cabinet
  // 5's name can then come only from a refresh after the refused reset.
  rig.Bridge().SetValue(kCab, K47Int(5));
  Forget();
  rig.Click("MNUC", kZqModAlt);
  EXPECT_EQ(StatusTexts(), std::vector<std::string>({"Failed to set cabinet model."}));
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(5)->name);
}

// The popup is centred sideways only; its top is fixed. A width of 560 would put the left edge 280
// before kCentreX.
TEST_F(CabView, TheNameOpensThePickerCentredUnderIt) {
  rig.Click("MNUC");
  K47CabSelectViewController& picker = view->GetPicker();
  ASSERT_TRUE(picker.IsShowing());
  const ZqRect r = picker.GetWidget()->GetBounds();
  EXPECT_EQ(r.left, K47CabSelectViewController::kCentreX - r.Width() / 2);
  EXPECT_EQ(r.top, K47CabSelectViewController::kTop);
  // The current cabinet is selected in it.
  EXPECT_EQ(picker.GetGrid()->GetSelectedItem()->id, Default(kCab).value.i);
}

TEST_F(CabView, EngineEventsRefreshTheView) {
  rig.Bridge().SetValue(kCab, K47Int(4));
  rig.Post(kQvEventParameterSelected, QvVariant(static_cast<uint32_t>(0xB01)));
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(4)->name);
  rig.Bridge().SetValue(0x402, K47Float(1.0f));
  rig.Post(kQvEventParameterSelected, QvVariant(static_cast<uint32_t>(0x402)));
  // Position 1.0 is the end away from the centre, which is value 0 on the left pad.
  EXPECT_EQ(Pad(0)->GetXValueWidget()->GetValue(), 0);
  rig.Bridge().SetValue(kCab, K47Int(6));
  // This event names a parameter the view does not follow. The store already holds cabinet 6, so
  // the name staying at 4 proves that no refresh took place.
  rig.Post(kQvEventParameterSelected, QvVariant(static_cast<uint32_t>(0x1101)));
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(4)->name);
  rig.Hover("MICL");
  // A preset change refreshes the view without naming a parameter, and also puts away the readouts
  // the hover had brought up.
  rig.PresetChanged();
  EXPECT_EQ(view->GetShownChannel(), -1);
  EXPECT_STREQ(rig.Find<ZqTextWidget>("MNUC")->GetText(), K47FindCabRecord(6)->name);
}

}  // namespace
